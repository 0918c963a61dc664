#pragma once
// The audio decoder port: opens, reads and decodes files on a thread of its own, so that a large
// file never stalls a frame, and hands each result to the frame thread through the scheduler's
// inbox. MPEG audio by libmpg123, WAVE by libsndfile.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "core/platform/audio.h"

namespace tolmo {

class Scheduler;

class ThreadedAudioDecoder : public AudioDecoder {
public:
    explicit ThreadedAudioDecoder(Scheduler& scheduler);
    // Waits for the job in progress; queued jobs are dropped.
    ~ThreadedAudioDecoder() override;
    ThreadedAudioDecoder(const ThreadedAudioDecoder&) = delete;
    ThreadedAudioDecoder& operator=(const ThreadedAudioDecoder&) = delete;

    AsyncResult<Result<AudioSourcePtr>> openMp3(const std::string& path) override;
    AsyncResult<Result<AudioSourcePtr>> openWav(const std::string& path) override;
    AsyncResult<Result<AudioClip>> decodeMp3(const std::string& path) override;
    AsyncResult<Result<AudioClip>> decodeWav(const std::string& path) override;

private:
    template <class T>
    AsyncResult<T> enqueue(std::function<T()> work);
    void run();

    Scheduler& scheduler_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace tolmo
