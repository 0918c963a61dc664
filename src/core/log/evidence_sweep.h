#pragma once
// Evidence files that no stored record names: left by a run that ended (a crash, a quit) while
// the step holding their entries was still shown. They are of no use to anyone and a video may be
// large, so the module removes them at start.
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

}  // namespace tolmo
