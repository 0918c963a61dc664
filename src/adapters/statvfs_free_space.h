#pragma once
// Free space of the data folder's file system, from statvfs: the blocks an unprivileged writer may
// still use (f_bavail) times the fragment size.
#include <cstdint>
#include <optional>
#include <string>

#include "core/platform/free_space.h"

struct statvfs;

namespace tolmo {

class StatvfsFreeSpace : public FreeSpace {
public:
    explicit StatvfsFreeSpace(std::string rootDir);

    // An unsafe path (see isSafeRelativePath) or a data folder that cannot be measured gives empty.
    std::optional<std::uint64_t> available(const std::string& path) const override;

    // f_bavail * f_frsize (f_bsize where f_frsize is 0), capped at the largest 64-bit value.
    static std::uint64_t usableBytes(const struct statvfs& s);

private:
    std::string root_;
};

}  // namespace tolmo
