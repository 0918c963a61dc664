#pragma once
// Free space on the storage that holds the persistent-data directory.
#include <cstdint>
#include <optional>
#include <string>

namespace tolmo {

class FreeSpace {
public:
    virtual ~FreeSpace() = default;
    // Bytes an ordinary writer may still use on the file system of a path of the data directory
    // ("/" is the directory itself; a missing folder is measured at its nearest existing parent).
    // Empty when it cannot be read.
    virtual std::optional<std::uint64_t> available(const std::string& path) const = 0;
};

}  // namespace tolmo
