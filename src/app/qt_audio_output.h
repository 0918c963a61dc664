#pragma once
// The audio output port on Qt Multimedia: one QAudioSink per player, pulling 32-bit floats from the
// player's source. On a machine without a sound device (or one the sink cannot open) an output
// runs on the frame clock alone: its time moves, it ends, nothing is heard, and one line in the
// diagnostic log says so.
#include <memory>

#include "core/platform/audio.h"

namespace tolmo {
class DiagnosticLog;
class Scheduler;
}  // namespace tolmo

namespace tolmo::app {

class QtAudioBackend final : public AudioBackend {
public:
    // Silent: never a sound device, for runs whose time must follow the frame clock alone.
    enum class Mode { Device, Silent };
    QtAudioBackend(Scheduler& scheduler, DiagnosticLog* log, Mode mode = Mode::Device);
    std::unique_ptr<AudioOutput> createOutput() override;

    // Whether outputs made now reach a sound device.
    bool hasDevice() const;
    // Tells the diagnostic log, once per run, that audio plays silently, and why.
    void reportSilent(const char* why);

private:
    Scheduler& scheduler_;
    DiagnosticLog* log_;
    Mode mode_;
    bool reported_ = false;
};

}  // namespace tolmo::app
