#pragma once
#include <chrono>

namespace tolmo {

// Seconds as a double: the frame loop deals in short waits and animation lengths.
using Seconds = std::chrono::duration<double>;

class Clock {
public:
    virtual ~Clock() = default;
    // Time since an arbitrary, fixed origin.
    virtual Seconds now() const = 0;
};

class SteadyClock final : public Clock {
public:
    Seconds now() const override {
        return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch());
    }
};

// Virtual time for tests: nothing moves until advance() is called.
class ManualClock final : public Clock {
public:
    Seconds now() const override { return now_; }
    void advance(Seconds by) { now_ += by; }

private:
    Seconds now_{0.0};
};

}  // namespace tolmo
