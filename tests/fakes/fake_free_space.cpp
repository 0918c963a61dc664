/*
 * Records each path asked about; the answer ignores the path.
 */
#include "fakes/fake_free_space.h"

namespace tolmo::test {

std::optional<std::uint64_t> FakeFreeSpace::available(const std::string& path) const {
    asked_.push_back(path);
    return bytes;
}

}  // namespace tolmo::test
