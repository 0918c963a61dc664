/*
 * Writes a file under a temporary identity in the target's folder and gives it its real name as
 * one of the last steps. The constructor opens the descriptor, write() or the caller through fd()
 * fills it, and commit() or commitNew() ends the writer; after a taken name commitNew() may be
 * called again. Two fields carry the state: fd_ is -1 once the writer has ended, and an open fd_
 * with an empty temp_ means a nameless temporary. A failed step goes through the member fail(),
 * which cleans up and keeps the step, errno and message for later calls.
 */
#include "adapters/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace tolmo {

namespace {

// Gives "." for "a.json", "/" for "/a.json" and "/d" for "/d/a.json". The temporary has to be in
// this folder because neither rename nor linkat works across file systems.
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

const char* verbOf(AtomicFile::Step step) {
    switch (step) {
        case AtomicFile::Step::Create:
            return "cannot create a temporary file for";
        case AtomicFile::Step::Write:
            return "cannot write";
        case AtomicFile::Step::Flush:
            return "cannot flush";
        case AtomicFile::Step::Close:
            return "cannot close";
        case AtomicFile::Step::Put:
            return "cannot replace";
        case AtomicFile::Step::FlushFolder:
            return "cannot flush the directory of";
        case AtomicFile::Step::None:
            break;
    }
    return "";
}

bool isAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isLowerHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

template <class Pred>
bool allOf(std::string_view s, Pred ok) {
    for (char c : s)
        if (!ok(c)) return false;
    return true;
}

// `head`, a name of at least one byte, "-", then `length` characters that `ok` takes.
template <class Pred>
bool endsInRun(std::string_view name, std::string_view head, std::size_t length, Pred ok) {
    // The 2 is one byte of name plus the dash. With the 11-byte prefix and a run of 6 the shortest
    // match has 19 bytes, such as ".tolmo-tmp-a-Ab12Cd". Testing the size first keeps the
    // subtractions below from wrapping.
    if (name.size() < head.size() + 2 + length || name.substr(0, head.size()) != head) return false;
    return name[name.size() - length - 1] == '-' && allOf(name.substr(name.size() - length), ok);
}

// A nameless temporary can be linked by its descriptor only through /proc.
bool canLinkNameless() {
    static const bool can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}

}  // namespace

// A writer keeps a reference to its Calls, so they must outlive it; this static set does, and a
// caller's own set has to as well.
const AtomicFile::Calls& AtomicFile::systemCalls() {
    static const Calls calls{
        [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); },
        [](int fd) { return ::fsync(fd); },
        [](int fd) { return ::close(fd); },
        [](const char* from, const char* to) { return ::rename(from, to); },
        [](int fromDir, const char* from, int toDir, const char* to, int flags) {
            return ::linkat(fromDir, from, toDir, to, flags);
        },
    };
    return calls;
}

AtomicFile::AtomicFile(std::string target, Name name, const Calls& calls) : target_(std::move(target)), calls_(calls) {
    const std::string folder = folderOf(target_);
    if (name == Name::AtEnd && canLinkNameless()) {
        fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fd_ >= 0) return;
        // Refused by this file system (or no folder, which the named attempt reports as well).
    }
    // "/d/a.json" gives "/d/.tolmo-tmp-a.json-XXXXXX". Cutting the name to 64 bytes keeps the
    // temporary's name within 82 bytes, so a long target name does not push it over the file
    // system's limit.
    std::string pattern = (folder == "/" ? folder : folder + "/") + kPrefix + nameOf(target_).substr(0, 64) + "-XXXXXX";
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) {
        fail(Step::Create, errno, target_);
        return;
    }
    temp_ = std::move(pattern);
}

AtomicFile::~AtomicFile() {
    abandon();
}

// Can be called repeatedly, and does nothing after a successful commit, which leaves fd_ at -1 and
// temp_ empty. A nameless temporary disappears with the close.
void AtomicFile::abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

// The error arrives by value because the close and unlink in abandon() may change errno. A file
// already put in place survives, since temp_ is cleared before the later steps can fail.
Status AtomicFile::fail(Step step, int error, const std::string& path) {
    abandon();
    failed_ = step;
    error_ = error;
    message_ = std::string(verbOf(step)) + " " + path + ": " + std::strerror(error);
    return tolmo::fail(message_);
}

Status AtomicFile::failure() const {
    if (failed_ == Step::None) return Ok{};
    return tolmo::fail(message_);
}

bool AtomicFile::write(std::string_view bytes) {
    if (fd_ < 0) return false;
    while (!bytes.empty()) {
        const ssize_t n = calls_.write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 counts as EIO, as retrying it could loop without end. A short write goes
        // on: 4 of 10 bytes taken leaves 6 for the next round.
        if (n <= 0) {
            writeFailed(n < 0 ? errno : EIO);
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void AtomicFile::writeFailed(int error) {
    fail(Step::Write, error, target_);
}

// Some file systems cannot flush a folder; the rename itself has happened.
bool AtomicFile::flushFolder() {
    const int dir = ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        error_ = errno;
        return false;
    }
    const bool ok = calls_.fsync(dir) == 0 || errno == EINVAL || errno == EROFS;
    if (!ok) error_ = errno;
    ::close(dir);
    return ok;
}

Status AtomicFile::commit(Flush flush) {
    // A closed descriptor without a recorded failure means the writer was already committed or
    // abandoned, reported as EBADF; otherwise the earlier failure is returned again.
    if (fd_ < 0) return failed_ == Step::None ? fail(Step::Create, EBADF, target_) : failure();
    // A nameless temporary has no name to rename: it is put in place by commitNew only.
    if (temp_.empty()) return fail(Step::Put, EINVAL, target_);
    // Flushed before the rename, or a crash could leave the target's name on a file whose contents
    // never reached the disk.
    if (flush == Flush::Durable && calls_.fsync(fd_) != 0) return fail(Step::Flush, errno, target_);
    // Given up before the close, because Linux frees the descriptor even when close fails, and a
    // second close in abandon() could hit a reused number.
    const int fd = std::exchange(fd_, -1);
    if (calls_.close(fd) != 0) return fail(Step::Close, errno, target_);
    if (calls_.rename(temp_.c_str(), target_.c_str()) != 0) return fail(Step::Put, errno, target_);
    temp_.clear();
    if (flush == Flush::Durable && !flushFolder()) return fail(Step::FlushFolder, error_, target_);
    return Ok{};
}

Status AtomicFile::commitNew(const std::string& path, bool& taken) {
    taken = false;
    if (fd_ < 0) return failed_ == Step::None ? fail(Step::Create, EBADF, path) : failure();
    if (calls_.fsync(fd_) != 0) return fail(Step::Flush, errno, path);
    const bool nameless = temp_.empty();
    const std::string from = nameless ? "/proc/self/fd/" + std::to_string(fd_) : temp_;
    // For a nameless temporary the source is a link under /proc, and AT_SYMLINK_FOLLOW makes
    // linkat link the open file behind it.
    if (calls_.linkat(AT_FDCWD, from.c_str(), AT_FDCWD, path.c_str(), nameless ? AT_SYMLINK_FOLLOW : 0) == 0) {
        if (!nameless) ::unlink(temp_.c_str());
    } else if (errno == EEXIST) {
        taken = true;  // still open, for another name
        // The free function just builds the status; the member fail() would discard the temporary
        // that the next name needs.
        return tolmo::fail("taken: " + path);
    } else if (nameless || calls_.rename(temp_.c_str(), path.c_str()) != 0) {
        return fail(Step::Put, errno, path);
    }
    temp_.clear();
    // Closed after the linking, since the /proc path works only while the descriptor is open.
    const int fd = std::exchange(fd_, -1);
    if (calls_.close(fd) != 0) {
        const int error = errno;
        ::unlink(path.c_str());  // put there by us a moment ago
        return fail(Step::Close, error, path);
    }
    if (!flushFolder()) return fail(Step::FlushFolder, error_, path);
    return Ok{};
}

// A name byte is required between prefix and run, so ".tolmo-tmp-Ab12Cd" does not match. The
// preferences form has a fixed length of 27: 21 bytes and 6 alphanumerics.
bool isStaleTemporaryName(std::string_view name) {
    const std::string_view prefix = AtomicFile::kPrefix;
    const std::string_view preferences = "preferences.json.tmp-";
    return endsInRun(name, prefix, 6, isAlnum) || endsInRun(name, prefix, 12, isLowerHex) ||
           (name.size() == preferences.size() + 6 && name.substr(0, preferences.size()) == preferences &&
            allOf(name.substr(preferences.size()), isAlnum));
}

}  // namespace tolmo
