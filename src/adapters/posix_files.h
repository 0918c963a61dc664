#pragma once
// The persistent-data directory on a POSIX file system.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "adapters/atomic_file.h"
#include "adapters/job_thread.h"
#include "core/platform/files.h"

namespace tolmo {

class Scheduler;

class PosixFiles : public Files {
public:
    // `rootDir` is the directory's own path; it is created on first use by createDirectory("/").
    explicit PosixFiles(std::string rootDir);
    // With a scheduler, readAllSoon runs on a thread of its own and removeSoon and writeSoon on
    // another, in the order asked (a slow delete or flush never holds up a read); their results
    // reach the frame thread through its inbox.
    PosixFiles(std::string rootDir, Scheduler& scheduler);
    // Queued reads are dropped; queued deletes and writes are still done.
    ~PosixFiles() override;
    PosixFiles(const PosixFiles&) = delete;
    PosixFiles& operator=(const PosixFiles&) = delete;

    std::string root() const override { return root_; }
    bool exists(const std::string& path) const override;
    bool isDirectory(const std::string& path) const override;
    Status createDirectory(const std::string& path) override;
    // Regular files only, sorted by name; temporaries of unfinished writes are left out.
    std::vector<std::string> listFiles(const std::string& dir) const override;
    // Sorted by name, as listFiles.
    std::vector<std::string> listOtherEntries(const std::string& dir) const override;
    // Each directory below the root and the file itself as they are, no link followed.
    bool isRegularFile(const std::string& path) const override;
    // Regular files only: a link, FIFO, device or directory in its place is refused without
    // blocking; a link is not followed.
    Result<Bytes> readAll(const std::string& path) const override;
    // Through an AtomicFile: a temporary in the same directory, written whole, fsync'ed, renamed
    // over the target, then the directory fsync'ed. On any failure the temporary is removed and the
    // old file is left as it was. The directory must exist.
    Status writeAll(const std::string& path, const Bytes& bytes) override;
    Status remove(const std::string& path) override;
    // Flushes the target's directory after the rename.
    Status rename(const std::string& from, const std::string& to) override;
    Status removeDirectory(const std::string& dir) override;
    Status syncDirectory(const std::string& dir) override;
    Result<std::uint64_t> size(const std::string& path) const override;
    AsyncResult<Result<Bytes>> readAllSoon(const std::string& path, std::uint64_t maxBytes) override;
    AsyncResult<Status> removeSoon(const std::string& path) override;
    // Through an AtomicFile as writeAll, on the thread of the deletes; until it is done the bytes
    // are kept here and handed to readers of the path.
    AsyncResult<Status> writeSoon(const std::string& path, Bytes bytes) override;
    // On a thread of its own; the entry types come from readdir where the file system gives them.
    AsyncResult<DirListing> listSoon(const std::string& dir) override;
    // The directory's modification time in nanoseconds; -1 when it is missing.
    std::optional<std::int64_t> directoryStamp(const std::string& dir) const override;
    // On a thread of its own (a long copy holds up no read or delete); at once without a scheduler.
    AsyncResult<CopyResult> copyInSoon(const std::string& source, const std::string& path,
                                       std::uint64_t maxBytes) override;

    // Listings of `dir` (listSoon, listFiles, listOtherEntries) wait until releaseListings(dir), so
    // that a sweep of the folder on another thread ends before anything here lists it.
    void holdListings(const std::string& dir);
    void releaseListings(const std::string& dir);

    // What one read and one write of a copy move at most.
    static constexpr std::size_t kCopyChunk = 256 * 1024;

    // Names of write temporaries begin with this.
    static constexpr const char* kTempPrefix = AtomicFile::kPrefix;

private:
    struct Read {
        std::string path;
        std::uint64_t maxBytes = 0;
        AsyncPromise<Result<Bytes>> promise;
    };
    // A delete, or a write of `bytes` when they are set.
    struct Change {
        std::string path;
        std::shared_ptr<const Bytes> bytes;
        AsyncPromise<Status> promise;
    };
    // The changes of one path queued or in progress, and what the last of them leaves.
    struct Pending {
        int changes = 0;
        std::shared_ptr<const Bytes> bytes;  // unset: the last change deletes the file
    };
    struct Copy {
        std::string source;
        std::string path;
        std::uint64_t maxBytes = 0;
        AsyncPromise<CopyResult> promise;
    };
    struct Listing {
        std::string dir;
        AsyncPromise<DirListing> promise;
    };
    std::string full(const std::string& path) const;
    void readEntries(const std::string& dir, DirListing& out) const;
    // Under the lock: the listing as the queued changes leave it.
    void applyPending(const std::string& dir, DirListing& found) const;
    // Under the lock: until `dir` may be listed.
    void waitUntilListable(const std::string& dir, std::unique_lock<std::mutex>& lock) const;
    // The entries of a directory, regular files or the others, sorted by name.
    std::vector<std::string> entries(const std::string& dir, bool regular) const;
    AsyncResult<Status> queueChange(const std::string& path, std::shared_ptr<const Bytes> bytes);
    // Whether a queued change of the path is pending, and the bytes it leaves (unset: none).
    bool pending(const std::string& path, std::shared_ptr<const Bytes>& bytes) const;
    void waitUntilChanged(const std::string& path);
    void readLoop();
    void changeLoop();
    CopyResult copyIn(const std::string& source, const std::string& path, std::uint64_t maxBytes);

    std::string root_;
    Scheduler* scheduler_ = nullptr;
    mutable std::mutex mutex_;
    std::condition_variable readable_;
    std::condition_variable changeable_;
    std::condition_variable changed_;
    mutable std::condition_variable listable_;
    std::unordered_set<std::string> heldListings_;
    std::deque<Read> reads_;
    std::deque<Change> changes_;
    std::unordered_map<std::string, Pending> pending_;  // paths with changes queued or in progress
    bool stopping_ = false;
    std::thread reader_;
    std::thread changer_;
    // Last: they stop, finishing the job in progress, before anything they use goes.
    std::unique_ptr<JobThread<Listing>> lister_;
    std::unique_ptr<JobThread<Copy>> copier_;
};

}  // namespace tolmo
