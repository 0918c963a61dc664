#pragma once
// A token an object holds for as long as it lives. A callback that may come after its owner is
// gone (a port's result, a thread's post, a handler of a node that outlives its widget until the
// end of the frame) is wrapped by guard(), and then does nothing.
#include <memory>
#include <utility>

namespace tolmo {

class LifeToken {
public:
    // What a callback keeps of the token. Copied on any thread; asked on the owner's thread.
    class Watch {
    public:
        bool alive() const { return !token_.expired(); }
        template <class F>
        auto guard(F f) const {
            return [token = token_, f = std::move(f)](auto&&... args) {
                if (!token.expired()) f(std::forward<decltype(args)>(args)...);
            };
        }

    private:
        friend class LifeToken;
        explicit Watch(std::weak_ptr<const char> token) : token_(std::move(token)) {}
        std::weak_ptr<const char> token_;
    };

    LifeToken() = default;
    // A copy (or a move) is another object's token: the callbacks of this one stay with this one.
    LifeToken(const LifeToken&) : LifeToken() {}
    LifeToken& operator=(const LifeToken&) = delete;

    Watch watch() const { return Watch(token_); }
    template <class F>
    auto guard(F f) const {
        return watch().guard(std::move(f));
    }

private:
    std::shared_ptr<const char> token_ = std::make_shared<const char>(0);
};

}  // namespace tolmo
