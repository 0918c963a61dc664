#pragma once
// The microphone through Qt Multimedia: a QAudioSource on a thread of its own, its sound turned
// into what the speech decoder takes (16 kHz, mono, signed 16-bit) whatever the device gives.
#include <QAudioDevice>
#include <QAudioFormat>
#include <QByteArray>
#include <QMediaDevices>
#include <QObject>
#include <QThread>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "adapters/audio_input.h"

namespace tolmo::app {

// Turns a device's sound into 16 kHz mono samples: channels averaged, each output sample the mean
// of the input frames it stands for. Keeps what it needs between blocks.
class DecoderFormat {
public:
    explicit DecoderFormat(const QAudioFormat& from);
    std::vector<std::int16_t> convert(const QByteArray& bytes);

private:
    QAudioFormat from_;
    double step_;          // input frames per output sample
    double position_ = 0;  // input frames since the last output sample
    double sum_ = 0;       // of the frames since the last output sample
    int count_ = 0;
    double last_ = 0;     // the last output, repeated when the device is slower than 16 kHz
    QByteArray partial_;  // an incomplete frame left over
};

class QtMicrophone : public QObject, public AudioInput {
    Q_OBJECT

public:
    explicit QtMicrophone(QObject* parent = nullptr);
    ~QtMicrophone() override;

    bool present() const override;
    void onPresenceChanged(std::function<void()> fn) override;
    Status start(Samples samples, Failure failed) override;
    void stop() override;

private:
    class Capture;

    // Made on the first question about microphones: it loads the media back end.
    mutable std::unique_ptr<QMediaDevices> devices_;
    std::function<void()> presence_;
    QThread thread_;
    Capture* capture_ = nullptr;
};

}  // namespace tolmo::app
