#pragma once
// An in-memory persistent-data directory with the same rules as the real one: unsafe paths fail,
// writeAll needs an existing directory and replaces the file whole or not at all.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/platform/files.h"

namespace tolmo::test {

class FakeFiles : public Files {
public:
    explicit FakeFiles(std::string root = "/fake-data") : root_(std::move(root)) {}

    std::string root() const override { return root_; }
    bool exists(const std::string& path) const override;
    bool isDirectory(const std::string& path) const override;
    Status createDirectory(const std::string& path) override;
    std::vector<std::string> listFiles(const std::string& dir) const override;
    std::vector<std::string> listOtherEntries(const std::string& dir) const override;
    bool isRegularFile(const std::string& path) const override;
    Result<Bytes> readAll(const std::string& path) const override;
    Status writeAll(const std::string& path, const Bytes& bytes) override;
    Status remove(const std::string& path) override;
    Status rename(const std::string& from, const std::string& to) override;
    Status removeDirectory(const std::string& dir) override;
    Result<std::uint64_t> size(const std::string& path) const override;
    // While removals are held, the file is gone at once and its delete waits for releaseRemovals()
    // (or for a write or remove of the same path); otherwise at once.
    AsyncResult<Status> removeSoon(const std::string& path) override;
    // A write as writeAll (counted, and failing as writes fail), done at once.
    AsyncResult<Status> writeSoon(const std::string& path, Bytes bytes) override;
    // Copies from `outside` as a write of `path` (counted, and failing as writes fail); while
    // copies are held, each waits for releaseCopies().
    AsyncResult<CopyResult> copyInSoon(const std::string& source, const std::string& path,
                                       std::uint64_t maxBytes) override;
    // At once; while listings are held, the directory as it is when asked comes when
    // releaseListings() is called (as a listing read on another thread and handed over later).
    AsyncResult<DirListing> listSoon(const std::string& dir) override;
    // A count of the changes to the directory's entries (put and putOther included).
    std::optional<std::int64_t> directoryStamp(const std::string& dir) const override;

    // At once; while reads under a held folder ("/process") are held, each comes, as the file is
    // then, when releaseReads() is called.
    AsyncResult<Result<Bytes>> readAllSoon(const std::string& path, std::uint64_t maxBytes) override;
    void holdReadsUnder(std::string folder) { heldFolder_ = std::move(folder); }
    std::size_t heldReads() const { return heldReads_.size(); }
    void releaseReads();  // also stops holding

    void holdListings(bool hold) { holdListings_ = hold; }
    std::size_t heldListings() const { return heldListings_.size(); }
    void releaseListings();
    int listings() const { return listings_; }  // listSoon calls so far

    // Reads a file outside the directory that copyInSoon copies in (a camera's file), by absolute
    // path; nothing when there is no such file. Unset: no file outside is found.
    std::function<std::optional<Bytes>(const std::string&)> outside;
    void holdCopies(bool hold) { holdCopies_ = hold; }
    std::size_t heldCopies() const { return heldCopies_.size(); }
    void releaseCopies();  // does every held copy, in the order asked
    int copies() const { return copies_; }

    // Setup and inspection, bypassing faults and counters; put() creates the parent directories.
    void put(const std::string& path, Bytes bytes);
    // An entry that is no regular file (a link to a file elsewhere, a FIFO): it exists and goes with
    // remove, but is neither listed with the files nor read.
    void putOther(const std::string& path);
    std::optional<Bytes> get(const std::string& path) const;
    std::vector<std::string> filePaths() const;  // every file, sorted

    // Faults. Writes are counted from 1 since construction; a failed write changes nothing.
    void failWrite(int n) { failingWrites_.insert(n); }  // only the n-th write fails
    void crashAtWrite(int n) { crashAt_ = n; }           // the n-th write and every write or remove after it fail
    void crash() { down_ = true; }                       // every change from now on fails
    void setFull(bool full) { full_ = full; }            // every write fails while set
    int writeCount() const { return writes_; }
    int removeCount() const { return removes_; }

    void holdRemovals(bool hold) { holdRemovals_ = hold; }
    std::size_t heldRemovals() const { return held_.size(); }
    void releaseRemovals();  // completes every held removal, in the order asked

private:
    void finishHeld(const std::string& path);
    void changed(const std::string& path);  // an entry of the path's directory came or went

    struct HeldListing {
        DirListing found;
        AsyncPromise<DirListing> promise;
    };
    struct HeldRead {
        std::string path;
        std::uint64_t maxBytes;
        AsyncPromise<Result<Bytes>> promise;
    };
    std::vector<HeldRead> heldReads_;
    std::string heldFolder_;
    std::vector<HeldListing> heldListings_;
    bool holdListings_ = false;
    int listings_ = 0;
    std::map<std::string, std::int64_t> stamps_;

    struct Held {
        std::string path;
        AsyncPromise<Status> promise;
    };
    std::vector<Held> held_;
    bool holdRemovals_ = false;
    struct HeldCopy {
        std::string source;
        std::string path;
        std::uint64_t maxBytes;
        AsyncPromise<CopyResult> promise;
    };
    CopyResult copyIn(const std::string& source, const std::string& path, std::uint64_t maxBytes);
    std::vector<HeldCopy> heldCopies_;
    bool holdCopies_ = false;
    int copies_ = 0;

    std::string root_;
    std::map<std::string, Bytes> files_;
    std::set<std::string> others_;
    std::set<std::string> dirs_{"/"};
    std::set<int> failingWrites_;
    int crashAt_ = 0;
    bool down_ = false;
    bool full_ = false;
    int writes_ = 0;
    int removes_ = 0;
};

}  // namespace tolmo::test
