/*
 * Tidies a data folder at start-up: deletes left-over temporaries, moves single files in without
 * replacing anything, and holds the lock that tells whether sweeping is allowed. The lock comes
 * first; when sole() is true the sweep may run, and share() then lets others in. carryOverFile()
 * tries a hard link, falls back on copyAcross(), and deletes the old name only once the new one is
 * in place.
 */
#include "adapters/folder_upkeep.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "adapters/atomic_file.h"
#include "core/records/record_files.h"

namespace tolmo {
namespace {

// Reads errno, so call it before anything else can change that.
std::string why(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// "a/b" gives "a", "/b" gives "/", and a bare "b" gives ".".
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Best effort: makes a new or removed name in the folder last through a power cut, and ignores
// failure.
void syncFolder(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void sweepFolder(const std::string& dir, SweepReport& report) {
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return;
    while (const dirent* e = ::readdir(d)) {
        if (!isStaleTemporaryName(e->d_name)) continue;
        struct stat st {};
        // Looked up relative to the open folder and without following links, so a link with a
        // matching name is left alone.
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlinkat(::dirfd(d), e->d_name, 0) == 0) {
            ++report.removed;
        } else {
            report.failures.push_back(why("cannot delete", dir + "/" + e->d_name));
        }
    }
    ::closedir(d);
}

// Copies `from` into an AtomicFile beside `to`, flushed, then puts it at `to` unless something is
// there by then. The temporary is gone on every path out.
Result<bool> copyAcross(const std::string& from, const std::string& to) {
    // O_NONBLOCK keeps the open from hanging if a FIFO has taken the file's place since the caller
    // looked.
    const int in = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (in < 0) return fail(why("cannot open", from));
    AtomicFile out(to, AtomicFile::Name::AtEnd);
    int readError = 0;
    char buf[64 * 1024];
    while (out.usable()) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) readError = errno;
        if (n <= 0) break;
        out.write(std::string_view(buf, static_cast<std::size_t>(n)));
    }
    ::close(in);
    if (!out.usable()) return fail(out.failure().error());
    if (readError != 0) return fail("cannot copy " + from + " to " + to + ": " + std::strerror(readError));
    bool taken = false;
    const Status placed = out.commitNew(to, taken);
    // Not an error: false tells carryOverFile() to leave the old file where it is.
    if (taken) return false;
    // An unflushed folder still holds the copy.
    if (!placed.ok() && out.failedStep() != AtomicFile::Step::FlushFolder) return fail(placed.error());
    return true;
}

}  // namespace

SweepReport sweepStaleTemporaries(const std::string& dataDir) {
    SweepReport report;
    sweepFolder(dataDir, report);
    for (const char* sub : {kProcessDir, kPictogramsDir, kLogsDir, kEvidencesDir}) sweepFolder(dataDir + sub, report);
    return report;
}

Result<bool> carryOverFile(const std::string& from, const std::string& to) {
    struct stat st {};
    if (::lstat(from.c_str(), &st) != 0) {
        if (errno == ENOENT) return false;
        return fail(why("cannot look at", from));
    }
    if (!S_ISREG(st.st_mode)) return false;
    // lstat also sees a dangling link, so that counts as something already there.
    if (::lstat(to.c_str(), &st) == 0) return false;
    if (errno != ENOENT) return fail(why("cannot look at", to));

    // link() never replaces an existing name, so a file made since the lstat shows up as EEXIST.
    // Any other error, such as EXDEV between file systems, leads to the copy.
    if (::link(from.c_str(), to.c_str()) != 0) {
        if (errno == EEXIST) return false;
        auto copied = copyAcross(from, to);
        if (!copied.ok() || !*copied) return copied;
    }
    // Both names now hold the file; dropping the old one is what makes this a move.
    syncFolder(folderOf(to));
    // After a failure here both names stay; a later call finds `to` and returns false.
    if (::unlink(from.c_str()) != 0) return fail(why("carried over, but cannot delete", from));
    syncFolder(folderOf(from));
    return true;
}

DataFolderLock::DataFolderLock(const std::string& dataDir) {
    fd_ = ::open(dataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
    // Only EWOULDBLOCK proves another holder; after other errors sole_ stays true.
    sole_ = errno != EWOULDBLOCK;
    if (!sole_) ::flock(fd_, LOCK_SH | LOCK_NB);
}

void DataFolderLock::share() {
    // Not atomic: for a moment nobody holds the folder, which costs only a sweep that finds nothing.
    if (fd_ >= 0) ::flock(fd_, LOCK_SH | LOCK_NB);
}

DataFolderLock::~DataFolderLock() {
    // Closing the descriptor also gives up the lock.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace tolmo
