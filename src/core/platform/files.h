#pragma once
// The persistent-data directory. Paths are relative to it and begin with "/" ("/process/7.kro").
// A path with a ".." component or a backslash names no file: every operation on it fails.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/runtime/async.h"
#include "core/runtime/bytes.h"
#include "core/runtime/result.h"

namespace tolmo {

// The end of a copy into the directory: the bytes copied, or why not, and on which side.
struct CopyResult {
    Status status = Ok{};
    bool sourceFault = false;  // the failure was the source's (missing, unreadable, too large)
    std::uint64_t bytes = 0;
};

// One directory's entries as listSoon found them: regular files and the other entries, each
// sorted by name as listFiles and listOtherEntries give them. A missing directory lists empty.
struct DirListing {
    std::vector<std::string> files;
    std::vector<std::string> others;
};

class Files {
public:
    virtual ~Files() = default;
    // The directory's own path text (for messages and for handing a file to a player).
    virtual std::string root() const = 0;
    virtual bool exists(const std::string& path) const = 0;
    virtual bool isDirectory(const std::string& path) const = 0;
    // Creates the directory and any missing parents.
    virtual Status createDirectory(const std::string& path) = 0;
    // Names (not paths) of the regular files directly in a directory.
    virtual std::vector<std::string> listFiles(const std::string& dir) const = 0;
    // Names of the other entries directly in a directory (links, directories, FIFOs, devices),
    // which listFiles leaves out; temporaries of unfinished writes are not among them.
    virtual std::vector<std::string> listOtherEntries(const std::string& dir) const = 0;
    // Whether the path names a regular file with no link on the way: a link in its place or in
    // place of a directory below the root, a FIFO, a device or a directory is not one.
    virtual bool isRegularFile(const std::string& path) const = 0;
    // Reads a regular file; a link in its place is refused, not followed.
    virtual Result<Bytes> readAll(const std::string& path) const = 0;
    // Replaces the file atomically: a temporary file in the same folder, flushed, renamed over.
    // A failed write leaves the old file as it was. The directory must exist.
    virtual Status writeAll(const std::string& path, const Bytes& bytes) = 0;
    virtual Status remove(const std::string& path) = 0;
    // Moves a file over another of the same directory tree, atomically; an older `to` goes.
    virtual Status rename(const std::string& from, const std::string& to) = 0;
    // Removes an empty directory.
    virtual Status removeDirectory(const std::string& dir) = 0;
    // Makes the directory's entries durable: files put in place without a flush of their own
    // (downloads of one batch) are then there after a power loss. Nothing to do where nothing is lost.
    virtual Status syncDirectory(const std::string& /*dir*/) { return Ok{}; }
    virtual Result<std::uint64_t> size(const std::string& path) const = 0;

    // The same off the frame thread, where the directory can: the result comes through the frame
    // loop, reads in the order asked. A file larger than `maxBytes` fails unread. By default at once.
    virtual AsyncResult<Result<Bytes>> readAllSoon(const std::string& path, std::uint64_t maxBytes) {
        if (Result<std::uint64_t> n = size(path); n && *n > maxBytes)
            return readyAsync(Result<Bytes>(fail("file too large: " + path + " holds " + std::to_string(*n) +
                                                 " bytes, at most " + std::to_string(maxBytes))));
        return readyAsync(readAll(path));
    }
    // Copies the regular file at `source`, a path outside the directory that a platform service
    // handed over (a captured video), to `path`: in bounded chunks, off the frame thread where the
    // directory can, into a temporary beside `path` that is flushed, renamed over it, and its folder
    // flushed. A source larger than `maxBytes`, or anything but a regular file, fails uncopied; a
    // failed copy leaves `path` as it was and no temporary. The folder of `path` must exist.
    virtual AsyncResult<CopyResult> copyInSoon(const std::string& source, const std::string& path,
                                               std::uint64_t maxBytes) = 0;
    // From the call on the file is gone for exists, listFiles, readAll and size, and a write or
    // remove of the same path waits for it; a failed delete shows the file again. Until the result
    // comes the file may still be on disk (a crash then leaves it there).
    virtual AsyncResult<Status> removeSoon(const std::string& path) { return readyAsync(remove(path)); }
    // Replaces a file that can be made again from others (a summary, a cache of results) as
    // writeAll does, off the frame thread where the directory can. From the call on exists, size,
    // listFiles, listSoon, readAll and readAllSoon give the new bytes, and a write, remove, rename or
    // removeSoon of the same path comes after it; a failed write shows the file as it was. Until the
    // result comes a crash may lose it: never for what cannot be made again. By default at once.
    // By value: a directory that writes later keeps the bytes.
    virtual AsyncResult<Status> writeSoon(const std::string& path,
                                          Bytes bytes) {  // NOLINT(performance-unnecessary-value-param)
        return readyAsync(writeAll(path, bytes));
    }
    // listFiles and listOtherEntries of one directory together, off the frame thread where the
    // directory can. A file that removeSoon deletes while the listing runs may still be in it, and
    // one that writeSoon puts in place meanwhile may be missing.
    virtual AsyncResult<DirListing> listSoon(const std::string& dir) {
        return readyAsync(DirListing{listFiles(dir), listOtherEntries(dir)});
    }
    // A value that changes whenever an entry of the directory is added, removed or renamed (its
    // modification time); the same for a missing directory each time. Unset where the directory
    // cannot tell: then a reader must list again to see a change.
    virtual std::optional<std::int64_t> directoryStamp(const std::string& /*dir*/) const { return std::nullopt; }
};

// Whether a relative path stays inside the directory: begins with "/", no "..", no backslash,
// no empty or "." component, no NUL.
bool isSafeRelativePath(const std::string& path);

}  // namespace tolmo
