#pragma once
// A source of microphone samples for the speech decoder: 16 kHz, mono, signed 16-bit. Samples
// arrive on a thread of the source's own; everything else belongs to the frame thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "core/runtime/result.h"

namespace tolmo {

class AudioInput {
public:
    using Samples = std::function<void(const std::int16_t* data, std::size_t count)>;
    using Failure = std::function<void(const std::string& message)>;

    virtual ~AudioInput() = default;

    // A capture device is there.
    virtual bool present() const = 0;
    // Called when present() may have changed (a device plugged in or out).
    virtual void onPresenceChanged(std::function<void()> fn) = 0;

    // Starts delivering samples; a later failure (the device went away) comes through `failed`,
    // from any thread.
    virtual Status start(Samples samples, Failure failed) = 0;
    // No callback runs once this returns.
    virtual void stop() = 0;
};

}  // namespace tolmo
