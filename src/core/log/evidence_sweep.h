#pragma once
// Evidence files that no stored record names: left by a run that ended (a crash, a quit) while
// the step holding their entries was still shown. They are of no use to anyone and a video may be
// large, so the module removes them at start.
#include <functional>
#include <string>
#include <vector>

#include "core/platform/files.h"

namespace tolmo {

struct EvidenceSweep {
    int removed = 0;
    std::vector<std::string> notes;  // lines for the diagnostic log
};

// Deletes every "/evidences/<GUID>.jpg" or ".mp4" whose GUID no record file of "/logs" holds, nor
// the bytes of a record set aside as damaged. A record file that cannot be read may name any of
// them: then nothing is deleted. Other files of
// the folder stay. Only safe while no other process writes the data folder.
EvidenceSweep removeUnnamedEvidence(Files& files);

// The names in "/evidences" that the sweep may delete (those of the form above).
std::vector<std::string> sweepCandidates(const Files& files);
// The same sweep over candidates listed earlier, while the module runs: only they can go, so a
// capture made since stays whatever names it. The records are read after the candidates were
// listed, "/logs" before the damaged ones (a record moved aside meanwhile is found in one or the
// other, or cannot be read). When `stop` says so between two files, nothing more is read or deleted.
EvidenceSweep removeUnnamedEvidence(Files& files, const std::vector<std::string>& candidates,
                                    const std::function<bool()>& stop);

}  // namespace tolmo
