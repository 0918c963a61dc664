/*
 * Each public call wraps its file work in a job, queues it through enqueue and returns an
 * AsyncResult at once. The worker thread in run takes jobs in order, and each one posts its value
 * to the scheduler, where the promise is set. mutex_ guards jobs_ and stopping_, and wake_ signals
 * a change to either.
 */
#include "adapters/threaded_audio_decoder.h"

#include <memory>
#include <utility>

#include "adapters/mpg123_audio.h"
#include "adapters/sndfile_audio.h"
#include "core/media/clip_source.h"
#include "core/runtime/scheduler.h"

namespace tolmo {

// worker_ is declared last, so the mutex, condition and queue that run uses exist before the
// thread starts.
ThreadedAudioDecoder::ThreadedAudioDecoder(Scheduler& scheduler) : scheduler_(scheduler), worker_([this] { run(); }) {}

ThreadedAudioDecoder::~ThreadedAudioDecoder() {
    {
        // Set under the mutex, so the worker cannot miss it between testing its condition and
        // going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    worker_.join();
}

template <class T>
AsyncResult<T> ThreadedAudioDecoder::enqueue(std::function<T()> work) {
    auto [promise, result] = makeAsync<T>();
    // The promise is only touched on the frame thread, where a dropped result is ignored.
    auto shared = std::make_shared<AsyncPromise<T>>(std::move(promise));
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back([this, shared, work = std::move(work)] {
            // std::function needs a copyable callable, so the value travels behind a shared_ptr
            // and is moved out once.
            auto value = std::make_shared<T>(work());
            scheduler_.post([shared, value] { shared->set(std::move(*value)); });
        });
    }
    wake_.notify_one();
    // A structured binding is not moved implicitly on return, hence the explicit move.
    return std::move(result);
}

AsyncResult<Result<AudioSourcePtr>> ThreadedAudioDecoder::openMp3(const std::string& path) {
    return enqueue<Result<AudioSourcePtr>>([path] { return openMp3File(path); });
}

AsyncResult<Result<AudioSourcePtr>> ThreadedAudioDecoder::openWav(const std::string& path) {
    return enqueue<Result<AudioSourcePtr>>([path]() -> Result<AudioSourcePtr> {
        Result<AudioClip> clip = readWavFile(path);
        if (!clip.ok()) return fail(clip.error());
        return AudioSourcePtr(std::make_shared<ClipSource>(std::make_shared<const AudioClip>(std::move(*clip))));
    });
}

AsyncResult<Result<AudioClip>> ThreadedAudioDecoder::decodeMp3(const std::string& path) {
    return enqueue<Result<AudioClip>>([path] { return decodeMp3File(path); });
}

AsyncResult<Result<AudioClip>> ThreadedAudioDecoder::decodeWav(const std::string& path) {
    return enqueue<Result<AudioClip>>([path] { return readWavFile(path); });
}

void ThreadedAudioDecoder::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Tested before the queue, so stopping wins over waiting jobs.
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs with the mutex released, so callers can queue more work during a long decode.
        job();
    }
}

}  // namespace tolmo
