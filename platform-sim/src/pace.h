#pragma once
// Keeps a transfer to a rate in bytes per second, counted from its first byte.
#include <algorithm>
#include <chrono>
#include <cstddef>

namespace tolmo::sim {

class Pace {
public:
    explicit Pace(long long rate) : rate_(rate), start_(std::chrono::steady_clock::now()) {}

    // The milliseconds to wait once n more bytes have moved, so the whole keeps to the rate.
    int after(size_t n) {
        if (rate_ <= 0) return 0;
        moved_ += n;
        auto due = start_ + std::chrono::microseconds(static_cast<long long>(moved_ * 1e6 / rate_));
        auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - std::chrono::steady_clock::now()).count();
        return static_cast<int>(std::max<long long>(wait, 0));
    }

    // A piece of about 20 ms at the rate, so that the bytes flow rather than leave in bursts.
    size_t piece() const {
        if (rate_ <= 0) return kLargest;
        return static_cast<size_t>(std::clamp<long long>(rate_ / 50, 1, kLargest));
    }

private:
    static constexpr size_t kLargest = 64 * 1024;
    long long rate_;
    std::chrono::steady_clock::time_point start_;
    double moved_ = 0;
};

}  // namespace tolmo::sim
