#pragma once
// Start-up upkeep of the desktop's folders: temporaries that a crash left in the data folder, and
// files carried over from the place where earlier builds kept them.
#include <string>
#include <vector>

#include "core/runtime/result.h"

namespace tolmo {

struct SweepReport {
    int removed = 0;
    std::vector<std::string> failures;  // one line per temporary that could not be deleted
};

// Deletes the temporaries of unfinished atomic writes (regular files whose names are of the
// AtomicFile scheme or of the schemes of earlier builds: isStaleTemporaryName) lying directly in
// `dataDir` or in its process, pictograms, logs and evidences folders. Links, folders, FIFOs and files further down
// stay; a missing folder is skipped. Only safe while no other process writes the folder: see DataFolderLock.
SweepReport sweepStaleTemporaries(const std::string& dataDir);

// Moves the regular file `from` to `to` when nothing is at `to` yet, also across file systems,
// never replacing what is there. False when there was nothing to move or `to` already exists.
Result<bool> carryOverFile(const std::string& from, const std::string& to);

// An advisory lock on the data folder, held by each process that uses it for as long as it does.
// Taken alone when no other process holds the folder: then this one may sweep it, and calls
// share() when done so that later users get in (and leave the folder unswept).
class DataFolderLock {
public:
    explicit DataFolderLock(const std::string& dataDir);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // No other process held the folder when this one took it (also where locks are unsupported).
    bool sole() const { return sole_; }
    void share();

private:
    int fd_ = -1;
    bool sole_ = true;
};

}  // namespace tolmo
