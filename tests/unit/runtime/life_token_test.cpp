// Callbacks guarded by an object's token run while it lives and not after; a copy of the object
// has a token of its own.
#include "core/runtime/life_token.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace tolmo {
namespace {

TEST(LifeToken, GuardedCallbacksEndWithTheirOwner) {
    std::string got;
    std::optional<LifeToken> owner(std::in_place);
    const std::function<void(const std::string&)> later = owner->guard([&](const std::string& s) { got += s; });
    const LifeToken::Watch watch = owner->watch();
    std::optional<LifeToken> copy(*owner);
    const std::function<void()> ofCopy = copy->guard([&] { got += "c"; });

    later("a");
    EXPECT_TRUE(watch.alive());
    owner.reset();
    later("b");
    ofCopy();
    EXPECT_FALSE(watch.alive());
    EXPECT_EQ(got, "ac");
    copy.reset();
    ofCopy();
    EXPECT_EQ(got, "ac");
}

}  // namespace
}  // namespace tolmo
