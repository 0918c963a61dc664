/*
 * Records from the default input on a thread of its own and delivers blocks of samples. start()
 * and stop() hand their work to Capture through blocking queued calls, so the caller waits while
 * the device is opened or closed. From then on bytes go from the audio source through
 * DecoderFormat to the samples callback, on the microphone thread. Neither callback may call
 * start() or stop() directly, as that thread would then wait for itself.
 */
#include "app/qt_microphone.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QIODevice>
#include <algorithm>
#include <cmath>
#include <memory>

namespace tolmo::app {

namespace {

constexpr int kRate = 16000;

QAudioFormat decoderFormat() {
    QAudioFormat f;
    f.setSampleRate(kRate);
    f.setChannelCount(1);
    f.setSampleFormat(QAudioFormat::Int16);
    return f;
}

}  // namespace

// The step is the ratio of the rates: 48000 Hz gives 3, 8000 Hz gives 0.5. An unset rate gives 1,
// since a step of 0 would keep the loop in convert() from ending.
DecoderFormat::DecoderFormat(const QAudioFormat& from)
    : from_(from), step_(from.sampleRate() > 0 ? static_cast<double>(from.sampleRate()) / kRate : 1.0) {}

std::vector<std::int16_t> DecoderFormat::convert(const QByteArray& bytes) {
    std::vector<std::int16_t> out;
    const int frameBytes = from_.bytesPerFrame();
    const int sampleBytes = from_.bytesPerSample();
    const int channels = from_.channelCount();
    if (frameBytes <= 0 || channels <= 0) return out;
    partial_.append(bytes);
    const qsizetype frames = partial_.size() / frameBytes;
    out.reserve(static_cast<std::size_t>(static_cast<double>(frames) / step_) + 2);
    const char* p = partial_.constData();
    for (qsizetype i = 0; i < frames; ++i, p += frameBytes) {
        double mono = 0;
        for (int c = 0; c < channels; ++c) mono += from_.normalizedSampleValue(p + c * sampleBytes);
        sum_ += mono / channels;
        ++count_;
        position_ += 1;
        // At 44100 Hz the step is 2.75625: the third frame brings the position to 3, one sample
        // goes out and 0.24375 carries over, so the rate does not drift. At 8000 Hz each frame
        // passes here twice, and the second pass, with no new frames, repeats last_.
        while (position_ >= step_) {
            if (count_ > 0) last_ = sum_ / count_;
            sum_ = 0;
            count_ = 0;
            position_ -= step_;
            out.push_back(static_cast<std::int16_t>(std::lround(std::clamp(last_, -1.0, 1.0) * 32767)));
        }
    }
    // Stereo 16-bit frames take 4 bytes, so of 10 bytes two frames are used and 2 bytes wait for
    // the next block.
    partial_.remove(0, frames * frameBytes);
    return out;
}

// Lives on the microphone's thread: the source, its device and the callbacks of one recording.
class QtMicrophone::Capture : public QObject {
public:
    Status open(const QAudioDevice& device, Samples samples, Failure failed) {
        close();
        QAudioFormat format = decoderFormat();
        if (!device.isFormatSupported(format)) format = device.preferredFormat();
        if (!format.isValid()) return fail("the microphone offers no usable sound format");
        convert_ = std::make_unique<DecoderFormat>(format);
        samples_ = std::move(samples);
        failed_ = std::move(failed);
        source_ = std::make_unique<QAudioSource>(device, format);
        QIODevice* io = source_->start();
        if (!io || source_->error() != QAudio::NoError) {
            // This also drops the callbacks: a failure to open is told by the returned status
            // alone.
            close();
            return fail("the microphone could not be opened");
        }
        connect(io, &QIODevice::readyRead, this, [this, io] {
            const QByteArray bytes = io->readAll();
            if (!convert_ || !samples_) return;
            const auto mono = convert_->convert(bytes);
            if (!mono.empty()) samples_(mono.data(), mono.size());
        });
        connect(source_.get(), &QAudioSource::stateChanged, this, [this] {
            if (!source_ || source_->error() == QAudio::NoError || !failed_) return;
            // Emptied before the call, so one recording reports at most one failure.
            auto failed = std::exchange(failed_, {});
            failed(source_->error() == QAudio::OpenError ? "the microphone could not be opened"
                                                         : "the microphone stopped delivering sound");
        });
        return Ok{};
    }

    void close() {
        if (source_) {
            // Disconnected first, so the state change that stop() causes does not reach the
            // handler set in open().
            source_->disconnect(this);
            source_->stop();
        }
        source_.reset();
        samples_ = {};
        failed_ = {};
        convert_.reset();
    }

private:
    std::unique_ptr<QAudioSource> source_;
    std::unique_ptr<DecoderFormat> convert_;
    Samples samples_;
    Failure failed_;
};

QtMicrophone::QtMicrophone(QObject* parent) : QObject(parent) {
    thread_.setObjectName(QStringLiteral("microphone"));
    capture_ = new Capture;
    capture_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, capture_, &QObject::deleteLater);
    thread_.start();
}

QtMicrophone::~QtMicrophone() {
    stop();
    thread_.quit();
    thread_.wait();
}

bool QtMicrophone::present() const {
    // The object is needed for its change signal; the list comes from a static call. Until
    // present() has been asked once, no change is reported.
    if (!devices_) {
        devices_ = std::make_unique<QMediaDevices>();
        connect(devices_.get(), &QMediaDevices::audioInputsChanged, const_cast<QtMicrophone*>(this), [this] {
            if (presence_) presence_();
        });
    }
    return !QMediaDevices::audioInputs().isEmpty();
}

void QtMicrophone::onPresenceChanged(std::function<void()> fn) {
    presence_ = std::move(fn);
}

Status QtMicrophone::start(Samples samples, Failure failed) {
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) return fail("no microphone");
    Status opened = fail("the microphone thread is not running");
    // The locals can be captured by reference because the call returns only after the lambda has
    // run.
    QMetaObject::invokeMethod(
        capture_, [&] { opened = capture_->open(device, std::move(samples), std::move(failed)); },
        Qt::BlockingQueuedConnection);
    return opened;
}

void QtMicrophone::stop() {
    if (!thread_.isRunning()) return;
    QMetaObject::invokeMethod(
        capture_, [this] { capture_->close(); }, Qt::BlockingQueuedConnection);
}

}  // namespace tolmo::app
