#pragma once
// The one way a whole file is put in place: written into a temporary beside the target, flushed
// to disk, closed, renamed over the target (or linked where nothing is yet), then the folder
// flushed. Until the rename the old file is as it was. A step that fails removes the temporary at
// once, and so does dropping the writer before it commits.
//
// A named temporary is "<folder>/.tolmo-tmp-<target's name, at most 64 bytes>-XXXXXX", made by
// mkostemp; the start-up sweep removes leftovers of exactly that form (isStaleTemporaryName). A
// file whose name is chosen only at the end is written with no name at all (O_TMPFILE) where the
// file system allows it, so that a crash leaves nothing behind.
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "core/runtime/result.h"

namespace tolmo {

class AtomicFile {
public:
    static constexpr const char* kPrefix = ".tolmo-tmp-";

    enum class Name {
        Now,    // a named temporary, put in place by commit()
        AtEnd,  // nameless where it can be, put in place by commitNew()
    };
    enum class Flush {
        Durable,   // the file before its rename and the folder after it
        ByCaller,  // neither: the caller flushes the folder when a batch is done
    };
    enum class Step { None, Create, Write, Flush, Close, Put, FlushFolder };

    // The system calls it makes; tests hand in ones that fail.
    struct Calls {
        std::function<ssize_t(int fd, const void* data, std::size_t size)> write;
        std::function<int(int fd)> fsync;
        std::function<int(int fd)> close;
        std::function<int(const char* from, const char* to)> rename;
        std::function<int(int fromDir, const char* from, int toDir, const char* to, int flags)> linkat;
    };
    static const Calls& systemCalls();

    // A temporary for `target` (a path whose folder exists), opened for writing with mode 0600.
    explicit AtomicFile(std::string target, Name name = Name::Now, const Calls& calls = systemCalls());
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // False when no temporary could be made, or a step has failed since.
    bool usable() const { return fd_ >= 0; }
    // The open temporary, for writers that write or truncate it themselves.
    int fd() const { return fd_; }
    const std::string& target() const { return target_; }

    // All of `bytes`, retried on EINTR.
    bool write(std::string_view bytes);
    // Records a write that the caller made through fd() and that failed with `error`.
    void writeFailed(int error);

    // Puts the file at the target, replacing what is there. After a failed folder flush the file is
    // in place all the same; the status says the folder was not flushed.
    Status commit(Flush flush = Flush::Durable);
    // Puts the file at `path` (in the target's folder) only where nothing is there yet; `taken`
    // tells that something was, and the temporary is kept for another name. Where the file system
    // has no hard links, a rename does (which would replace).
    Status commitNew(const std::string& path, bool& taken);
    // Closes and removes the temporary now.
    void abandon();

    // The step that failed (None while none has) and its errno.
    Step failedStep() const { return failed_; }
    int error() const { return error_; }
    // "cannot <step> <target>: <reason>" for the step that failed.
    Status failure() const;

private:
    Status fail(Step step, int error, const std::string& path);
    bool flushFolder();

    std::string target_;
    const Calls& calls_;
    int fd_ = -1;
    std::string temp_;  // empty for a nameless temporary
    Step failed_ = Step::None;
    int error_ = 0;
    std::string message_;
};

// The name of a temporary that an unfinished write left: of the scheme above, or of the schemes of
// earlier builds (".tolmo-tmp-<name>-" and 12 hex digits; "<name>.tmp-XXXXXX" of the preferences).
bool isStaleTemporaryName(std::string_view name);

}  // namespace tolmo
