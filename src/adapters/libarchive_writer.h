#pragma once
// The archive writer of the export for support: a gzip-compressed tar written with libarchive on a
// thread of its own, each file streamed from the data folder and hashed as it is written. The
// archive is built in an AtomicFile in the target folder (nameless where the file system allows),
// flushed to disk and linked under a free name; a failure removes the temporary, so no partial
// archive is ever left.
#include <string>

#include "adapters/job_thread.h"
#include "core/platform/archive_writer.h"

namespace tolmo {

class Scheduler;

class LibarchiveWriter : public ArchiveWriter {
public:
    // `dataRoot`: the data folder that entries' paths are relative to.
    LibarchiveWriter(Scheduler& scheduler, std::string dataRoot);
    // Waits for the archive in progress; queued ones are dropped.
    ~LibarchiveWriter() override;
    LibarchiveWriter(const LibarchiveWriter&) = delete;
    LibarchiveWriter& operator=(const LibarchiveWriter&) = delete;

    AsyncResult<ArchiveOutcome> write(ArchiveRequest request) override;

    // The work itself, on the caller's thread.
    static ArchiveOutcome writeNow(const ArchiveRequest& request, const std::string& dataRoot);

private:
    struct Job {
        ArchiveRequest request;
        AsyncPromise<ArchiveOutcome> promise;
    };
    void work(Job& job);

    Scheduler& scheduler_;
    const std::string dataRoot_;
    JobThread<Job> jobs_;
};

}  // namespace tolmo
