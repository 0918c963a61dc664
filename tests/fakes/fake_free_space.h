#pragma once
// Free space the test sets (empty: cannot be read); remembers the paths asked about.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/free_space.h"

namespace tolmo::test {

class FakeFreeSpace : public FreeSpace {
public:
    explicit FakeFreeSpace(std::optional<std::uint64_t> bytes = std::nullopt) : bytes(bytes) {}

    std::optional<std::uint64_t> available(const std::string& path) const override;

    std::optional<std::uint64_t> bytes;
    const std::vector<std::string>& asked() const { return asked_; }
    void clearAsked() { asked_.clear(); }

private:
    mutable std::vector<std::string> asked_;
};

}  // namespace tolmo::test
