#include "adapters/background_file_reader.h"

#include <utility>

#include "adapters/regular_file.h"
#include "core/runtime/scheduler.h"

namespace tolmo {

BackgroundFileReader::BackgroundFileReader(Scheduler& scheduler)
    : scheduler_(scheduler), jobs_([this](Job& job) { work(job); }) {}

BackgroundFileReader::~BackgroundFileReader() = default;

AsyncResult<Result<Bytes>> BackgroundFileReader::read(const std::string& path) {
    auto [promise, result] = makeAsync<Result<Bytes>>();
    jobs_.push({path, std::move(promise)});
    return std::move(result);
}

void BackgroundFileReader::work(Job& job) {
    // The promise is only touched on the frame thread, where a dropped result is ignored.
    Result<Bytes> bytes = readRegularFile(job.path, kMaxBytes);
    scheduler_.post(
        [promise = std::move(job.promise), bytes = std::move(bytes)]() mutable { promise.set(std::move(bytes)); });
}

}  // namespace tolmo
