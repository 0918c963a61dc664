#pragma once
// Reads whole files at absolute paths (a camera's capture, a picked file) on a thread of its own,
// so that a large video never stalls a frame, and hands each result to the frame thread through
// the scheduler's inbox.
#include <cstdint>
#include <string>

#include "adapters/job_thread.h"
#include "core/platform/files.h"
#include "core/runtime/async.h"
#include "core/runtime/result.h"

namespace tolmo {

class Scheduler;

class BackgroundFileReader {
public:
    // The largest file read: a few minutes of phone video.
    static constexpr std::uint64_t kMaxBytes = 1ull << 30;

    explicit BackgroundFileReader(Scheduler& scheduler);
    // Waits for the read in progress; queued reads are dropped.
    ~BackgroundFileReader();
    BackgroundFileReader(const BackgroundFileReader&) = delete;
    BackgroundFileReader& operator=(const BackgroundFileReader&) = delete;

    // Reads are done one after the other, in the order asked.
    AsyncResult<Result<Bytes>> read(const std::string& path);

private:
    struct Job {
        std::string path;
        AsyncPromise<Result<Bytes>> promise;
    };
    void work(Job& job);

    Scheduler& scheduler_;
    JobThread<Job> jobs_;
};

}  // namespace tolmo
