/*
 * Estimates the bytes a download's media may take, compares a need with the free space, and words
 * the message for a refusal. A caller passes its need without the margin to checkRoom, which adds
 * it; the RoomCheck that comes back then feeds lowStorageMessage. Only a known amount of free
 * space below the need turns a check into a refusal.
 */
#include "core/free_space/free_space_check.h"

#include <set>
#include <utility>

#include "core/records/record_json.h"
#include "core/records/steps_records.h"
#include "core/texts/storage_texts.h"

namespace tolmo {

namespace {

using namespace storage_texts;

const char* useName(StorageUse use) {
    switch (use) {
        case StorageUse::Photo:
            return "photo";
        case StorageUse::Video:
            return "video";
        case StorageUse::Download:
            return "download";
    }
    return "";
}

// Whole MB: the free space rounded down, the need rounded up, so "free" never reads as enough.
std::string megabytes(std::uint64_t bytes, bool up) {
    // A photo needs 10 + 50 = 60 MB. With one byte less than that free, the message shows 59 MB
    // free and 60 MB needed; rounding both the same way could show two equal numbers.
    return std::to_string((bytes + (up ? kMiB - 1 : 0)) / kMiB) + " MB";
}

// The kind of file the walk fetches for a help or a content of this type; null for a type it
// skips. Helps know only the plain types.
const char* kindOf(const std::string& type, bool content) {
    if (type == "I" || (content && type == "question-image")) return "image";
    if (type == "A" || (content && type == "question-audio")) return "audio";
    if (type == "V" || (content && type == "question-video")) return "video";
    return nullptr;
}

// Whatever is neither image nor audio is counted as video, so a kind added to kindOf needs its own
// size here.
std::uint64_t sizeOf(const std::string& kind) {
    if (kind == "image") return kImageNeed;
    if (kind == "audio") return kAudioNeed;
    return kMediaVideoNeed;
}

}  // namespace

std::uint64_t mediaNeed(const records::GetSteps& steps) {
    // The kind is part of the key: image "a" used in two steps plus audio "a" makes two files, 2 +
    // 10 = 12 MiB.
    std::set<std::pair<std::string, std::string>> files;  // (kind, medium id)
    bool pictograms = false;
    const std::size_t n = visitCount(steps.total_records, steps.steps.size());
    for (std::size_t i = 0; i < n; ++i) {
        const records::Steps& step = steps.steps[i];
        for (const records::Helps& h : step.helps)
            if (const char* kind = kindOf(h.type, false)) files.emplace(kind, h.id);
        for (const records::Contents& c : step.contents) {
            if (const char* kind = kindOf(c.type, true)) files.emplace(kind, c.id);
            // Added on top of the content's own type. If that type already gave an image, the pair
            // is the same and the set keeps one.
            if (isEpiTool(step.steps_type.kind())) files.emplace("image", c.id);
            // Tested per content, so an instruction step with pictograms but no contents does not
            // add the catalogue.
            if (step.steps_type.kind() == StepKind::Instruction && !step.pictograms.empty()) pictograms = true;
        }
    }
    std::uint64_t need = pictograms ? kPictogramsNeed : 0;
    for (const auto& [kind, id] : files) need += sizeOf(kind);
    return need;
}

RoomCheck checkRoom(const FreeSpace* freeSpace, DiagnosticLog* log, StorageUse use, const std::string& path,
                    std::uint64_t need) {
    RoomCheck check;
    check.need = need + kStorageMargin;
    // The result still carries the need, with `enough` left true and `available` empty.
    if (!freeSpace) return check;
    check.available = freeSpace->available(path);
    const std::string what =
        std::string("storage: ") + useName(use) + " needs " + std::to_string(check.need) + " bytes under " + path;
    if (!check.available) {
        if (log) log->log(what + "; free space unknown, going ahead");
        return check;
    }
    // Exactly the needed amount is enough, since the margin is already in it.
    check.enough = *check.available >= check.need;
    if (!check.enough && log) log->log(what + ", " + std::to_string(*check.available) + " free: not started");
    return check;
}

Message lowStorageMessage(StorageUse use, const RoomCheck& check, Language l) {
    const Texts3& reason = use == StorageUse::Photo   ? kNoRoomPhoto
                           : use == StorageUse::Video ? kNoRoomVideo
                                                      : kNoRoomDownload;
    std::string body = reason.in(l);
    body += "\n<b><#ac1e1e>";
    // A refused check has a value here; the 0 only covers a check whose free space is not known.
    body += kFree.in(l) + megabytes(check.available.value_or(0), false) + ". ";
    body += kNeeded.in(l) + megabytes(check.need, true) + ".</color></b>\n";
    body += kFreeSomeSpace.in(l);
    return Message{kLowStorageTitle.in(l), std::move(body)};
}

}  // namespace tolmo
