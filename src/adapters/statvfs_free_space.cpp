/*
 * Asks statvfs about a path under the root folder and climbs to the nearest existing parent when
 * the path is missing.
 */
#include "adapters/statvfs_free_space.h"

#include <sys/statvfs.h>

#include <cerrno>
#include <limits>
#include <utility>

#include "core/platform/files.h"

namespace tolmo {

// Paths are appended as plain text, so trailing slashes go: "/data//" becomes "/data", while a
// lone "/" stays.
StatvfsFreeSpace::StatvfsFreeSpace(std::string rootDir) : root_(std::move(rootDir)) {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

std::uint64_t StatvfsFreeSpace::usableBytes(const struct statvfs& s) {
    const std::uint64_t unit = s.f_frsize ? s.f_frsize : s.f_bsize;
    const std::uint64_t blocks = s.f_bavail;
    // Dividing the maximum tests the product before it can wrap.
    if (unit && blocks > std::numeric_limits<std::uint64_t>::max() / unit)
        return std::numeric_limits<std::uint64_t>::max();
    return blocks * unit;
}

std::optional<std::uint64_t> StatvfsFreeSpace::available(const std::string& path) const {
    if (!isSafeRelativePath(path)) return std::nullopt;
    // A folder not made yet lies on its parent's file system.
    std::string at = path;
    while (true) {
        struct statvfs s {};
        if (::statvfs((root_ + at).c_str(), &s) == 0) return usableBytes(s);
        // Only a missing path is worth climbing from; other errors, or failure at the root itself,
        // end the search.
        if ((errno != ENOENT && errno != ENOTDIR) || at == "/") return std::nullopt;
        while (at.size() > 1 && at.back() == '/') at.pop_back();
        const std::size_t slash = at.rfind('/');
        // "/a/b" becomes "/a", then "/".
        at = slash == 0 ? "/" : at.substr(0, slash);
    }
}

}  // namespace tolmo
