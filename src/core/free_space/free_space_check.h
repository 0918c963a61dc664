#pragma once
// Room on the device before an evidence capture or a download: what each needs, the check against
// the free-space port, and the message the technician sees when the room is not there.
#include <cstdint>
#include <optional>
#include <string>

#include "core/platform/diagnostic_log.h"
#include "core/platform/free_space.h"
#include "core/runtime/language.h"
#include "core/ui/message.h"

namespace tolmo {

namespace records {
struct GetSteps;
}

inline constexpr std::uint64_t kMiB = 1ull << 20;
// Kept free on top of every need, so the log records of the run still fit.
inline constexpr std::uint64_t kStorageMargin = 50 * kMiB;
// A camera photo; a recorded video (the recorder has no length limit: a few minutes of 1080p).
inline constexpr std::uint64_t kPhotoNeed = 10 * kMiB;
inline constexpr std::uint64_t kVideoNeed = 200 * kMiB;
// A download before its steps are known: the diagram, the steps and the saved record.
inline constexpr std::uint64_t kDocumentsNeed = 10 * kMiB;
// The platform's replies give no media sizes: each medium is counted at a typical size, and the
// pictogram catalogue once at a size for all its images.
inline constexpr std::uint64_t kImageNeed = 2 * kMiB;
inline constexpr std::uint64_t kAudioNeed = 10 * kMiB;
inline constexpr std::uint64_t kMediaVideoNeed = 50 * kMiB;
inline constexpr std::uint64_t kPictogramsNeed = 10 * kMiB;

enum class StorageUse { Photo, Video, Download };

// Bytes the media walk of these steps may write: every medium it fetches counted once per file
// (a PPE or tool picture fetched twice is one file), the pictograms once. Margin not included.
std::uint64_t mediaNeed(const records::GetSteps& steps);

struct RoomCheck {
    bool enough = true;
    std::uint64_t need = 0;                  // margin included
    std::optional<std::uint64_t> available;  // empty: not known
};

// Whether `need` bytes plus the margin are free under `path` of the data directory. Free space
// that cannot be read never holds anything back (a diagnostic line says so), nor does a build
// without the free-space port; a refusal is noted in the diagnostic log too.
RoomCheck checkRoom(const FreeSpace* freeSpace, DiagnosticLog* log, StorageUse use, const std::string& path,
                    std::uint64_t need);

// The modal message of a refused check, in the session's language.
Message lowStorageMessage(StorageUse use, const RoomCheck& check, Language language);

}  // namespace tolmo
