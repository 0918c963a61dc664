#pragma once
#include "core/platform/reachability.h"

namespace tolmo::test {

// Reachability the test sets; counts how often it was asked.
class FakeReachability : public Reachability {
public:
    explicit FakeReachability(NetworkReachability value = NetworkReachability::ViaLocalAreaNetwork) : value_(value) {}

    NetworkReachability reachability() const override;

    void set(NetworkReachability value) { value_ = value; }
    void setOnline(bool online);
    int queries() const { return queries_; }

private:
    NetworkReachability value_;
    mutable int queries_ = 0;
};

}  // namespace tolmo::test
