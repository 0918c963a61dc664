/*
 * Looks after the data folder at start-up: deletes leftover temporaries, moves single files
 * elsewhere without overwriting a target found there, and tells by flock whether another process
 * uses the folder. The sweep does not look at the lock itself, so the caller must hold a
 * DataFolderLock and ask it first. A move tries a hard link, then a copy, and removes the old name
 * last.
 */
#include "adapters/folder_upkeep.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "adapters/posix_files.h"
#include "core/records/record_files.h"

namespace tolmo {
namespace {

// Reads errno, so build the message before any cleanup call that could change it.
std::string why(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// "/a/b" gives "/a", "/b" gives "/", and a bare "b" gives ".".
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Flushes the folder's entries, so that a name just added or removed survives a crash. Best
// effort: failures are ignored.
void syncFolder(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void sweepFolder(const std::string& dir, SweepReport& report) {
    DIR* d = ::opendir(dir.c_str());
    // A folder that cannot be opened, for instance because it does not exist, is passed over
    // without a report.
    if (d == nullptr) return;
    const std::size_t prefixLength = std::strlen(PosixFiles::kTempPrefix);
    while (const dirent* e = ::readdir(d)) {
        if (std::strncmp(e->d_name, PosixFiles::kTempPrefix, prefixLength) != 0) continue;
        struct stat st {};
        // Links are not followed, so only regular files are deleted; a symlink or folder bearing
        // the prefix stays.
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlinkat(::dirfd(d), e->d_name, 0) == 0) {
            ++report.removed;
        } else {
            report.failures.push_back(why("cannot delete", dir + "/" + e->d_name));
        }
    }
    ::closedir(d);
}

// Copies `from` into a temporary beside `to`, flushed, then puts it at `to` unless something is
// there by then. The temporary is gone on every path out.
Result<bool> copyAcross(const std::string& from, const std::string& to) {
    // O_NONBLOCK keeps the open from hanging if the path has become a FIFO since the caller
    // checked it.
    const int in = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (in < 0) return fail(why("cannot open", from));
    const auto slash = to.rfind('/');
    // For "/c/x.json" this is "/c/.x.json.carry-XXXXXX", whose X's mkstemp fills in. It must be in
    // the target's folder because link and rename do not cross file systems.
    std::string temp = folderOf(to) + "/." + to.substr(slash == std::string::npos ? 0 : slash + 1) + ".carry-XXXXXX";
    const int out = ::mkstemp(temp.data());
    if (out < 0) {
        const Error e = fail(why("cannot create a temporary beside", to));
        ::close(in);
        return e;
    }
    bool ok = true;
    char buf[64 * 1024];
    while (ok) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        // A write may take fewer bytes than asked, so the loop goes on from where it stopped.
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = ::write(out, buf + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            ok = w > 0;
            if (ok) done += w;
        }
    }
    // Flushed before the file gets its final name, so that a crash cannot leave a half-written
    // file there.
    ok = ok && ::fsync(out) == 0;
    ok = ::close(out) == 0 && ok;
    ::close(in);
    if (!ok) {
        const Error e = fail(why("cannot copy " + from + " to", to));
        ::unlink(temp.c_str());
        return e;
    }
    // A hard link never replaces; where the file system has none, a rename does.
    if (::link(temp.c_str(), to.c_str()) != 0) {
        // Saved now, because the calls below may change errno.
        const bool taken = errno == EEXIST;
        if (taken || ::rename(temp.c_str(), to.c_str()) != 0) {
            const Error e = fail(why("cannot put the copy at", to));
            ::unlink(temp.c_str());
            if (taken) return false;
            return e;
        }
    }
    ::unlink(temp.c_str());
    return true;
}

}  // namespace

SweepReport sweepStaleTemporaries(const std::string& dataDir) {
    SweepReport report;
    sweepFolder(dataDir, report);
    // sweepFolder does not descend, so just the data folder and these four are covered.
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
    // An existing target wins, and lstat makes even a dangling symlink count as one.
    if (::lstat(to.c_str(), &st) == 0) return false;
    if (errno != ENOENT) return fail(why("cannot look at", to));

    // Fails across file systems, among other cases, and then the content is copied.
    if (::link(from.c_str(), to.c_str()) != 0) {
        if (errno == EEXIST) return false;
        auto copied = copyAcross(from, to);
        if (!copied.ok() || !*copied) return copied;
    }
    // Both names now hold the file; dropping the old one is what makes this a move.
    syncFolder(folderOf(to));
    // Because the new name was flushed first, a crash around here leaves the file under at least
    // one name.
    if (::unlink(from.c_str()) != 0) return fail(why("carried over, but cannot delete", from));
    syncFolder(folderOf(from));
    return true;
}

DataFolderLock::DataFolderLock(const std::string& dataDir) {
    fd_ = ::open(dataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
    // Only a lock held elsewhere makes this false; a file system without flock counts as sole use.
    sole_ = errno != EWOULDBLOCK;
    if (!sole_) ::flock(fd_, LOCK_SH | LOCK_NB);
}

void DataFolderLock::share() {
    // Not atomic: for a moment nobody holds the folder, which costs only a sweep that finds nothing.
    if (fd_ >= 0) ::flock(fd_, LOCK_SH | LOCK_NB);
}

DataFolderLock::~DataFolderLock() {
    // Closing releases the lock. The kernel does the same when a process dies, so a crash leaves
    // no stale lock.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace tolmo
