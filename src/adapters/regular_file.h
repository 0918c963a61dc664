#pragma once
// Reading a whole file that must be a regular file. The file is opened without blocking, so a FIFO,
// a device or a socket in its place is refused at once instead of hanging the caller.
#include <cstdint>
#include <limits>
#include <string>

#include "core/platform/files.h"
#include "core/runtime/result.h"

namespace tolmo {

// Whether a link in place of the file itself is followed.
enum class FinalLink { Follow, Refuse };

// The bytes of the regular file at `path` (a real path). Fails with "not a regular file: PATH" for
// anything else (directory, FIFO, device, and with FinalLink::Refuse a link), and with "file too
// large" when it holds more than `maxBytes`, also when it grows past that while being read.
Result<Bytes> readRegularFile(const std::string& path,
                              std::uint64_t maxBytes = std::numeric_limits<std::uint64_t>::max(),
                              FinalLink link = FinalLink::Follow);

}  // namespace tolmo
