/*
 * Pairs capture requests with the files the driver hands over, oldest first on both sides. A file
 * that finds no live request is queued in files_, and a request that finds no file is queued in
 * waiting_, so at most one of the two queues holds entries at a time.
 */
#include "tools/drive/drive_camera.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "adapters/background_file_reader.h"
#include "adapters/regular_file.h"

namespace tolmo {

AsyncResult<Result<Bytes>> DriveCamera::readMedia(const std::string& path) {
    return readyAsync(readRegularFile(path, BackgroundFileReader::kMaxBytes));
}

AsyncResult<CaptureResult> DriveCamera::capture(CaptureKind kind) {
    auto [promise, result] = makeAsync<CaptureResult>();
    if (files_.empty()) {
        waiting_.push_back({kind, std::move(promise)});
    } else {
        // answer reads the path through a reference to the queue's front, so the entry is popped
        // only afterwards.
        answer(promise, kind, files_.front());
        files_.pop_front();
    }
    return std::move(result);
}

void DriveCamera::giveFile(const std::string& path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    // From /work, "a/../b.jpg" becomes "/work/b.jpg"; if the absolute path cannot be formed, the
    // path stays as given.
    const std::string file = ec ? path : absolute.lexically_normal().string();
    // Requests whose screen is gone take no file.
    while (!waiting_.empty() && waiting_.front().promise.abandoned()) waiting_.pop_front();
    if (waiting_.empty()) {
        files_.push_back(file);
        return;
    }
    Waiting w = std::move(waiting_.front());
    waiting_.pop_front();
    answer(w.promise, w.kind, file);
}

void DriveCamera::answer(AsyncPromise<CaptureResult>& promise, CaptureKind kind, const std::string& path) {
    CaptureResult result;
    result.success = true;
    result.kind = kind;
    result.path = path;
    promise.set(std::move(result));
}

}  // namespace tolmo
