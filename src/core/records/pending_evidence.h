#pragma once
// The url an evidence carries in its step record until its upload: the placeholder the capture
// writes, "photo?" or "video?" followed by the evidence id. Whatever else a url holds (a platform
// address, signed or not) is an evidence already on the platform.
#include <optional>
#include <string>

namespace tolmo {

struct PendingEvidence {
    std::string url;   // the placeholder itself, as the record holds it
    std::string type;  // "photo" or "video"
    std::string id;    // the evidence id, also the evidence file's name without extension
    std::string file;  // the data-folder path of its file: "/evidences/ID.jpg" or ".mp4"
};

// The evidence a placeholder url names: the type, "?", and an id of at most 64 ASCII letters,
// digits, "-" and "_" (the GUID the capture gives, in any case). Nothing for any other url.
std::optional<PendingEvidence> pendingEvidence(const std::string& url);

inline bool isPendingEvidenceUrl(const std::string& url) {
    return pendingEvidence(url).has_value();
}

}  // namespace tolmo
