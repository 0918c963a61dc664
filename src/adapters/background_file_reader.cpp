#include "adapters/background_file_reader.h"

#include <utility>

#include "adapters/regular_file.h"
#include "core/runtime/scheduler.h"

namespace tolmo {

BackgroundFileReader::BackgroundFileReader(Scheduler& scheduler) : scheduler_(scheduler), worker_([this] { run(); }) {}

BackgroundFileReader::~BackgroundFileReader() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    worker_.join();
}

AsyncResult<Result<Bytes>> BackgroundFileReader::read(const std::string& path) {
    auto [promise, result] = makeAsync<Result<Bytes>>();
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({path, std::move(promise)});
    }
    wake_.notify_one();
    return std::move(result);
}

void BackgroundFileReader::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // The promise is only touched on the frame thread, where a dropped result is ignored.
        Result<Bytes> bytes = readRegularFile(job.path, kMaxBytes);
        scheduler_.post(
            [promise = std::move(job.promise), bytes = std::move(bytes)]() mutable { promise.set(std::move(bytes)); });
    }
}

}  // namespace tolmo
