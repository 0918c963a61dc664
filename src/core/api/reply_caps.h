#pragma once
// How long a reply of the platform's API may be, by what it carries. The transport refuses a reply
// beyond its cap while it arrives, before anything parses it, and the call reads it as a failed
// transfer (empty text). The figures leave ample room over what the platform sends; they keep a
// hostile or broken platform from filling the device's memory.
#include <cstddef>

namespace tolmo {

// A revision's steps or diagram. The saved process holds both, and a record file may hold at most
// 64 MiB (kMaxRecordFileBytes); a revision of 2,000 steps is about 5 MB.
inline constexpr std::size_t kRevisionReplyBytes = std::size_t{24} << 20;
// A process list, one process's details, the equipment list: an entry with its revisions is a few
// kB, so this holds thousands.
inline constexpr std::size_t kListReplyBytes = std::size_t{8} << 20;
// The pictogram catalogue: a few hundred bytes a pictogram.
inline constexpr std::size_t kPictogramReplyBytes = std::size_t{4} << 20;
// The call poll, the record post, the evidence link, the upload's answer, the review checks: an
// envelope and a few members.
inline constexpr std::size_t kSmallReplyBytes = std::size_t{64} << 10;

// A reply at least this long is parsed away from the frame thread (where the module has a worker):
// parsing it takes longer than a frame can spare.
inline constexpr std::size_t kParseAwayBytes = std::size_t{256} << 10;

// What a diagnostic line quotes of a reply at most.
inline constexpr std::size_t kQuotedReplyBytes = 200;

}  // namespace tolmo
