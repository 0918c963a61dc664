/*
 * Recognises urls such as "photo?ab-1", splitting them at the first '?' into a type and an id, and
 * derives the evidence's file path from the id and the type's extension. Other urls give nullopt.
 */
#include "core/records/pending_evidence.h"

#include "core/records/record_files.h"

namespace tolmo {

namespace {

constexpr std::size_t kMaxIdLength = 64;

bool isIdCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
}

}  // namespace

std::optional<PendingEvidence> pendingEvidence(const std::string& url) {
    const std::size_t mark = url.find('?');
    if (mark == std::string::npos) return std::nullopt;
    const std::string type = url.substr(0, mark);
    const char* extension = type == "photo" ? ".jpg" : type == "video" ? ".mp4" : nullptr;
    if (!extension) return std::nullopt;
    std::string id = url.substr(mark + 1);
    if (id.empty() || id.size() > kMaxIdLength) return std::nullopt;
    // Dots, slashes and a second '?' are refused here, before the id goes into a path.
    for (char c : id)
        if (!isIdCharacter(c)) return std::nullopt;
    std::string file = evidencePath(id, extension);
    return PendingEvidence{url, type, std::move(id), std::move(file)};
}

}  // namespace tolmo
