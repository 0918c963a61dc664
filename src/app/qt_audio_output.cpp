/*
 * Plays audio sources through a Qt sink, or silently on the scheduler's clock when there is no
 * usable device. The backend makes the outputs and logs the first reason for silence. Each output
 * owns a sink that pulls samples from a SourceDevice, and takes its position from what the sink
 * has processed; without a sink it counts from the time play() was called. Nothing announces the
 * end of a source: it is noticed when isPlaying() or time() is called, so a looping player has to
 * be polled to go round.
 */
#include "app/qt_audio_output.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/platform/diagnostic_log.h"
#include "core/runtime/scheduler.h"

namespace tolmo::app {

namespace {

// What the sink pulls: frames of the source, as floats or, where the device wants them, 16-bit.
class SourceDevice final : public QIODevice {
public:
    // Opened at once, because a sink can only pull from a device that is open for reading.
    SourceDevice(AudioSourcePtr source, bool asInt16) : source_(std::move(source)), int16_(asInt16) {
        open(QIODevice::ReadOnly);
    }
    void seek(std::int64_t frame) {
        std::lock_guard lock(mutex_);
        source_->seek(frame);
        atEnd_ = frame >= source_->frames();
    }
    bool finished() const {
        // The lock is needed because the sink may call readData() from an audio thread while the
        // output asks or seeks.
        std::lock_guard lock(mutex_);
        return atEnd_;
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        std::lock_guard lock(mutex_);
        const auto channels = std::size_t(source_->channels());
        // A frame is one sample per channel: for stereo 4 bytes as 16-bit and 8 as float, so a
        // 4096-byte request is 1024 or 512 frames.
        const std::size_t outFrameBytes = channels * (int16_ ? sizeof(std::int16_t) : sizeof(float));
        const std::size_t want = std::size_t(maxSize) / outFrameBytes;
        // Room for less than one frame is not the end of the source, so atEnd_ stays as it was.
        if (want == 0) return 0;
        std::size_t got = 0;
        if (!int16_) {
            got = source_->read(reinterpret_cast<float*>(data), want);
        } else {
            buffer_.resize(want * channels);
            got = source_->read(buffer_.data(), want);
            auto* out = reinterpret_cast<std::int16_t*>(data);
            // Clamping keeps loud samples in range: 1.5 becomes 32767 instead of overflowing the
            // 16 bits.
            for (std::size_t i = 0; i < got * channels; ++i)
                out[i] = std::int16_t(std::lround(std::clamp(buffer_[i], -1.0f, 1.0f) * 32767.0f));
        }
        if (got < want) atEnd_ = true;
        return qint64(got * outFrameBytes);
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    mutable std::mutex mutex_;
    AudioSourcePtr source_;
    bool int16_;
    bool atEnd_ = false;
    std::vector<float> buffer_;
};

class QtAudioOutput final : public AudioOutput {
public:
    QtAudioOutput(QtAudioBackend& backend, Scheduler& scheduler, bool device)
        : backend_(backend), scheduler_(scheduler), device_(device) {}
    ~QtAudioOutput() override { closeSink(); }

    void setSource(AudioSourcePtr source) override {
        // The old sink goes first, as it still pulls from the old source. Volume and loop carry
        // over to the new one.
        closeSink();
        source_ = std::move(source);
        playing_ = false;
        position_ = 0;
        if (source_ && device_) openSink();
    }

    void play() override {
        if (!source_) return;
        // Playing again from the end starts over.
        if (position_ >= length()) moveTo(0);
        playing_ = true;
        startedAt_ = now();
        if (!sink_) return;
        // A resumed sink keeps counting from its last start, so sinkBase_ must stay. A fresh start
        // counts from zero and needs the current position as its base.
        if (sink_->state() == QAudio::SuspendedState) {
            sink_->resume();
        } else {
            sinkBase_ = position_;
            sink_->start(device_io_.get());
            if (sink_->error() != QAudio::NoError) fallBackToClock("the sound device could not be opened");
        }
    }

    void pause() override {
        // Read while playing_ is still true; afterwards time() would return the old stored
        // position.
        position_ = time();
        playing_ = false;
        if (sink_ && sink_->state() == QAudio::ActiveState) sink_->suspend();
        if (sink_ && sink_->state() == QAudio::IdleState) sink_->suspend();
    }

    void stop() override {
        // Cleared first, or moveTo() would start the sink again.
        playing_ = false;
        moveTo(0);
    }

    bool isPlaying() const override {
        refresh();
        return playing_;
    }

    double time() const override {
        refresh();
        if (!playing_) return position_;
        return std::min(runningTime(), length());
    }

    void setTime(double seconds) override { moveTo(std::clamp(seconds, 0.0, length())); }

    void setVolume(double volume) override {
        volume_ = std::clamp(volume, 0.0, 1.0);
        if (sink_) sink_->setVolume(volume_);
    }

    void setLoop(bool loop) override { loop_ = loop; }

private:
    double length() const { return source_ ? source_->length() : 0; }
    double now() const { return scheduler_.now().count(); }

    double runningTime() const {
        // With a base of 10 s and 2,500,000 microseconds processed, the time is 12.5 s.
        if (sink_) return sinkBase_ + double(sink_->processedUSecs()) / 1e6;
        return position_ + (now() - startedAt_);
    }

    // The end of the source: loop, or stop there with the time at the length.
    void refresh() const {
        auto* self = const_cast<QtAudioOutput*>(this);
        if (!playing_ || !source_) return;
        // With a sink, both conditions count: the source may be read out while buffered sound
        // still plays, and an idle sink alone may just be short of data.
        const bool ended = sink_ ? io()->finished() && sink_->state() == QAudio::IdleState : runningTime() >= length();
        if (!ended) return;
        if (loop_ && !sink_) {
            // Keeps the overshoot: at 9.5 s in a 4 s source the position becomes 1.5 s.
            self->position_ = std::fmod(runningTime(), length());
            self->startedAt_ = now();
            return;
        }
        if (loop_) {
            // playing_ is still true here, so moveTo() restarts the sink.
            self->moveTo(0);  // plays on from the start
            return;
        }
        self->playing_ = false;
        self->position_ = length();
        if (sink_) sink_->stop();
    }

    void moveTo(double seconds) {
        const bool wasPlaying = playing_;
        position_ = seconds;
        startedAt_ = now();
        if (sink_) {
            // Stopping before the seek drops sound buffered from the old place and restarts the
            // sink's count, which sinkBase_ then offsets. At 44100 Hz, 1.5 s is frame 66150.
            sink_->stop();
            io()->seek(std::int64_t(std::llround(seconds * source_->sampleRate())));
            sinkBase_ = seconds;
            if (wasPlaying) sink_->start(device_io_.get());
        }
    }

    void openSink() {
        const QAudioDevice out = QMediaDevices::defaultAudioOutput();
        QAudioFormat format;
        format.setSampleRate(source_->sampleRate());
        format.setChannelCount(source_->channels());
        format.setSampleFormat(QAudioFormat::Float);
        bool int16 = false;
        // Float is preferred because the sources deliver floats; otherwise SourceDevice converts
        // to 16-bit. The sink is created here but not started.
        if (!out.isFormatSupported(format)) {
            format.setSampleFormat(QAudioFormat::Int16);
            int16 = true;
        }
        device_io_ = std::make_unique<SourceDevice>(source_, int16);
        sink_ = std::make_unique<QAudioSink>(out, format);
        sink_->setVolume(volume_);
    }

    void closeSink() {
        // The sink must be gone before the device it reads from.
        if (sink_) sink_->stop();
        sink_.reset();
        device_io_.reset();
    }

    void fallBackToClock(const char* why) {
        // playing_ stays true, so playback goes on by the clock from where the sink was to start.
        // Clearing device_ keeps later sources from opening a sink again.
        position_ = sinkBase_;
        closeSink();
        device_ = false;
        startedAt_ = now();
        backend_.reportSilent(why);
    }

    SourceDevice* io() const { return device_io_.get(); }

    QtAudioBackend& backend_;
    Scheduler& scheduler_;
    bool device_;
    AudioSourcePtr source_;
    std::unique_ptr<SourceDevice> device_io_;
    std::unique_ptr<QAudioSink> sink_;
    bool playing_ = false;
    bool loop_ = false;
    double volume_ = 1;
    double position_ = 0;   // seconds, while not playing (and where playing started without a sink)
    double startedAt_ = 0;  // frame-clock time of the last start, without a sink
    double sinkBase_ = 0;   // position where the sink last started
};

}  // namespace

QtAudioBackend::QtAudioBackend(Scheduler& scheduler, DiagnosticLog* log, Mode mode)
    : scheduler_(scheduler), log_(log), mode_(mode) {}

bool QtAudioBackend::hasDevice() const {
    return mode_ == Mode::Device && !QMediaDevices::audioOutputs().isEmpty();
}

void QtAudioBackend::reportSilent(const char* why) {
    // One report per backend, however many outputs fall silent.
    if (reported_) return;
    reported_ = true;
    if (log_) log_->log(std::string("Audio output: ") + why + "; audio players run silently on the frame clock");
}

std::unique_ptr<AudioOutput> QtAudioBackend::createOutput() {
    // Checked afresh for each output and fixed at its creation. The output keeps a reference to
    // this backend, which must outlive it.
    const bool device = hasDevice();
    if (!device) reportSilent("no sound device");
    return std::make_unique<QtAudioOutput>(*this, scheduler_, device);
}

}  // namespace tolmo::app
