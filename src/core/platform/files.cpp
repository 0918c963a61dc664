#include "core/platform/files.h"

namespace tolmo {

bool isSafeRelativePath(const std::string& path) {
    if (path.empty() || path[0] != '/') return false;
    if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
    std::size_t start = 1;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        // A trailing "/" (directory) is fine; empty inner parts and dot parts are not.
        if (part.empty() && end != path.size()) return false;
        if (part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace tolmo
