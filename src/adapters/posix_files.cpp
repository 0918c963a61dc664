/*
 * Keeps files below one root directory and reports failures as Status or Result values. With a
 * scheduler, reads, changes, listings and copies get separate threads, and results are posted back
 * through that scheduler; without one, the change and copy requests run at once in the caller. The
 * shared state is pending_, guarded by mutex_: it records what queued deletes and writes will
 * leave behind, so reads, size queries and listings can answer as if those had already happened.
 * Synchronous writes, deletes and renames first wait for queued changes of the same path, which
 * keeps them in the order asked.
 */
#include "adapters/posix_files.h"

#include "adapters/atomic_file.h"
#include "adapters/regular_file.h"
#include "core/runtime/scheduler.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

namespace tolmo {
namespace {

// Takes the reason from errno, so call it straight after the failing system call, before another
// call can overwrite the value.
std::string why(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// Closes a descriptor on every path out of a scope.
class Fd {
public:
    // Takes ownership of the descriptor. The -1 of a failed open is accepted too: ok() reports it
    // and the destructor leaves it alone.
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same number twice, and by the second time it could belong to another
    // open file.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }

private:
    int fd_;
};

// A rename lives in the directory's data, so the directory itself has to be flushed for the new
// name to survive a power loss. On false, errno tells the callers why.
bool fsyncDirectory(const std::string& dir) {
    Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.ok()) return false;
    // Some file systems cannot sync a directory; the rename itself has happened.
    if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != EROFS) return false;
    return true;
}

}  // namespace

// Paths are appended to the root as they are and bring their own leading slash, so trailing ones
// are cut here: "/data//" becomes "/data", while a lone "/" stays.
PosixFiles::PosixFiles(std::string rootDir) : root_(std::move(rootDir)) {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

PosixFiles::PosixFiles(std::string rootDir, Scheduler& scheduler) : PosixFiles(std::move(rootDir)) {
    // Set before any thread starts, since the loops use it without taking the lock. The scheduler
    // has to outlive this object.
    scheduler_ = &scheduler;
    reader_ = std::thread([this] { readLoop(); });
    changer_ = std::thread([this] { changeLoop(); });
    // Not under the lock while it reads: a long listing holds up no read or delete being asked.
    lister_ = std::make_unique<JobThread<Listing>>([this](Listing& job) {
        DirListing found;
        {
            // The lock covers only the wait for a held folder and is given back before the
            // directory is read.
            std::unique_lock lock(mutex_);
            waitUntilListable(job.dir, lock);
        }
        readEntries(job.dir, found);
        {
            std::lock_guard lock(mutex_);
            applyPending(job.dir, found);
        }
        // The promise travels inside the posted task, so it is fulfilled where the scheduler runs
        // its tasks and not on this thread.
        scheduler_->post(
            [promise = std::move(job.promise), found = std::move(found)]() mutable { promise.set(std::move(found)); });
    });
    copier_ = std::make_unique<JobThread<Copy>>([this](Copy& job) {
        CopyResult done = copyIn(job.source, job.path, job.maxBytes);
        scheduler_->post(
            [promise = std::move(job.promise), done = std::move(done)]() mutable { promise.set(std::move(done)); });
    });
}

// The order matters: listings and copies may be waiting for something, so what they wait for must
// still be able to happen when their threads are stopped. The reader and the changer go last.
PosixFiles::~PosixFiles() {
    if (!scheduler_) return;
    {
        std::lock_guard lock(mutex_);
        // A listing waiting for a held folder would otherwise never finish, and resetting lister_
        // would block on it.
        heldListings_.clear();
    }
    listable_.notify_all();
    // A copy in progress may sit in waitUntilChanged, which ends only when changeLoop has worked
    // off that path. The changer must therefore still be running here.
    copier_.reset();
    lister_.reset();
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so a loop that has just tested its condition and is about to sleep
        // cannot miss the wake-up.
        stopping_ = true;
        reads_.clear();
    }
    readable_.notify_one();
    changeable_.notify_one();
    reader_.join();
    changer_.join();
}

AsyncResult<Result<Bytes>> PosixFiles::readAllSoon(const std::string& path, std::uint64_t maxBytes) {
    if (!scheduler_ || !isSafeRelativePath(path)) return Files::readAllSoon(path, maxBytes);
    auto [promise, result] = makeAsync<Result<Bytes>>();
    bool idle = false;
    {
        std::lock_guard lock(mutex_);
        // The disk may still hold the old content, so a queued change answers the read at once.
        // With 10 bytes queued and maxBytes 4, the result is the "too large" failure, just as if
        // the file were written.
        if (const auto it = pending_.find(path); it != pending_.end()) {
            const std::shared_ptr<const Bytes>& bytes = it->second.bytes;
            if (!bytes) return readyAsync(Result<Bytes>(fail("no such file " + path)));
            if (bytes->size() > maxBytes)
                return readyAsync(
                    Result<Bytes>(fail("file too large: " + path + " holds " + std::to_string(bytes->size()) +
                                       " bytes, at most " + std::to_string(maxBytes))));
            // Hands out a copy, because the changer thread may still be writing from the shared
            // buffer.
            return readyAsync(Result<Bytes>(*bytes));
        }
        idle = reads_.empty();
        reads_.push_back({path, maxBytes, std::move(promise)});
    }
    // A busy thread takes the next job without a wake-up.
    if (idle) readable_.notify_one();
    return std::move(result);
}

AsyncResult<Status> PosixFiles::removeSoon(const std::string& path) {
    if (!scheduler_ || !isSafeRelativePath(path)) return readyAsync(remove(path));
    // The null pointer is what marks a change as a delete, both in the queue and in pending_.
    return queueChange(path, nullptr);
}

AsyncResult<Status> PosixFiles::writeSoon(const std::string& path, Bytes bytes) {
    if (!scheduler_ || !isSafeRelativePath(path) || path.back() == '/') return readyAsync(writeAll(path, bytes));
    return queueChange(path, std::make_shared<const Bytes>(std::move(bytes)));
}

AsyncResult<Status> PosixFiles::queueChange(const std::string& path, std::shared_ptr<const Bytes> bytes) {
    auto [promise, result] = makeAsync<Status>();
    bool idle = false;
    {
        std::lock_guard lock(mutex_);
        // The pending_ entry and the job are added under one lock, so no reader sees one without
        // the other. A write followed by a delete gives changes 2 and no bytes: the path counts as
        // missing at once, still does when the write ends (1), and the entry goes after the delete
        // (0).
        Pending& p = pending_[path];
        ++p.changes;
        p.bytes = bytes;
        idle = changes_.empty();
        changes_.push_back({path, std::move(bytes), std::move(promise)});
    }
    if (idle) changeable_.notify_one();
    return std::move(result);
}

AsyncResult<CopyResult> PosixFiles::copyInSoon(const std::string& source, const std::string& path,
                                               std::uint64_t maxBytes) {
    if (!scheduler_ || !isSafeRelativePath(path)) return readyAsync(copyIn(source, path, maxBytes));
    auto [promise, result] = makeAsync<CopyResult>();
    // The target is not entered in pending_, so until the copy is put in place readers get
    // whatever the path held before.
    copier_->push({source, path, maxBytes, std::move(promise)});
    return std::move(result);
}

// The sourceFault flag tells the caller whether the source was to blame or the destination. The
// source is checked first, so a bad one is reported without waiting for queued changes or creating
// a temporary.
CopyResult PosixFiles::copyIn(const std::string& source, const std::string& path, std::uint64_t maxBytes) {
    CopyResult out;
    const auto sourceFault = [&](Status why) {
        out.status = std::move(why);
        out.sourceFault = true;
        return out;
    };
    if (!isSafeRelativePath(path) || path.back() == '/') {
        out.status = fail("unsafe path " + path);
        return out;
    }
    // O_NONBLOCK: a FIFO in the source's place is refused at once instead of waiting for a writer.
    Fd in(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!in.ok()) return sourceFault(fail(why("cannot open", source)));
    // Asks the open descriptor and not the path, so the answer is about the very file that will be
    // read, even if the name is replaced meanwhile.
    struct stat st {};
    if (::fstat(in.get(), &st) != 0) return sourceFault(fail(why("cannot stat", source)));
    if (!S_ISREG(st.st_mode)) return sourceFault(fail("not a regular file: " + source));
    const auto tooLarge = [&](std::uint64_t size) {
        return sourceFault(fail("file too large: " + source + " holds " + std::to_string(size) + " bytes, at most " +
                                std::to_string(maxBytes)));
    };
    // Refuses early what is already too large; the loop below counts again because the file can
    // grow during the copy.
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) return tooLarge(static_cast<std::uint64_t>(st.st_size));

    // Changes queued earlier for the target finish first, or one of them would later overwrite or
    // delete the fresh copy.
    waitUntilChanged(path);
    AtomicFile file(full(path));
    if (!file.usable()) {
        out.status = file.failure();
        return out;
    }
    const auto abandon = [&](Status s, bool fromSource) {
        file.abandon();
        out.status = std::move(s);
        out.sourceFault = fromSource;
        // Nothing was put in place, so the bytes counted so far must not be reported.
        out.bytes = 0;
        return out;
    };
    std::vector<char> buffer(kCopyChunk);
    for (;;) {
        const ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
        if (n < 0) {
            // A signal interrupted the read before any data came; it is simply tried again.
            if (errno == EINTR) continue;
            return abandon(fail(why("cannot read", source)), true);
        }
        if (n == 0) break;
        // Tested before writing. With maxBytes 300000, a first full chunk of 262144 passes, and a
        // second one would make 524288, so the copy is abandoned. Exactly maxBytes is allowed.
        if (out.bytes + static_cast<std::uint64_t>(n) > maxBytes) {
            Status big = fail("file too large: " + source + " grew past " + std::to_string(maxBytes) + " bytes");
            return abandon(std::move(big), true);
        }
        if (!file.write(std::string_view(buffer.data(), static_cast<std::size_t>(n))))
            return abandon(file.failure(), false);
        out.bytes += static_cast<std::uint64_t>(n);
    }
    out.status = file.commit();
    // After a failed folder flush the copy is in place all the same.
    if (!out.status.ok() && file.failedStep() != AtomicFile::Step::FlushFolder) out.bytes = 0;
    return out;
}

// True with unset bytes means the file is about to be deleted; false means the disk has the
// answer. The shared pointer keeps the content alive after the lock is released, even if the
// changer drops its entry.
bool PosixFiles::pending(const std::string& path, std::shared_ptr<const Bytes>& bytes) const {
    if (!scheduler_) return false;
    std::lock_guard lock(mutex_);
    const auto it = pending_.find(path);
    if (it == pending_.end()) return false;
    bytes = it->second.bytes;
    return true;
}

// Blocks the caller until the changer has no work left for the path. Calling it on the changer
// thread or with mutex_ held would deadlock.
void PosixFiles::waitUntilChanged(const std::string& path) {
    if (!scheduler_) return;
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return pending_.count(path) == 0; });
}

// The promises are only touched on the frame thread, where a dropped result is ignored.
void PosixFiles::readLoop() {
    for (;;) {
        Read job;
        {
            std::unique_lock lock(mutex_);
            readable_.wait(lock, [this] { return stopping_ || !reads_.empty(); });
            // Tested before the queue, so reads still waiting at shutdown are not started.
            if (stopping_) return;
            job = std::move(reads_.front());
            reads_.pop_front();
        }
        Result<Bytes> bytes = readRegularFile(full(job.path), job.maxBytes, FinalLink::Refuse);
        scheduler_->post(
            [promise = std::move(job.promise), bytes = std::move(bytes)]() mutable { promise.set(std::move(bytes)); });
    }
}

void PosixFiles::changeLoop() {
    for (;;) {
        Change job;
        {
            std::unique_lock lock(mutex_);
            changeable_.wait(lock, [this] { return stopping_ || !changes_.empty(); });
            // Looks at the queue and not at stopping_, so at shutdown the changes already accepted
            // are carried out before the thread ends.
            if (changes_.empty()) return;
            job = std::move(changes_.front());
            changes_.pop_front();
        }
        const std::string p = full(job.path);
        Status done = Ok{};
        if (job.bytes) {
            AtomicFile file(p);
            done = file.write(*job.bytes) ? file.commit() : file.failure();
        } else if (::unlink(p.c_str()) != 0) {
            done = fail(why("cannot delete", p));
        }
        {
            std::lock_guard lock(mutex_);
            const auto it = pending_.find(job.path);
            // Comes after the disk work, so a reader finds either the pending entry or the
            // finished result, with no gap between. It also runs after a failure, from when on
            // readers see what is really on disk.
            if (--it->second.changes == 0) pending_.erase(it);
        }
        // Several callers may be waiting for different paths, and each tests its own.
        changed_.notify_all();
        scheduler_->post(
            [promise = std::move(job.promise), done = std::move(done)]() mutable { promise.set(std::move(done)); });
    }
}

// Maps a path to its place on disk without trailing slashes: with root "/data", "/saves/" gives
// "/data/saves" and "/" gives "/data".
std::string PosixFiles::full(const std::string& path) const {
    std::string p = root_ + path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

bool PosixFiles::exists(const std::string& path) const {
    if (!isSafeRelativePath(path)) return false;
    if (std::shared_ptr<const Bytes> bytes; pending(path, bytes)) return bytes != nullptr;
    struct stat st {};
    // stat follows links, so a link whose target is missing counts as not existing.
    return ::stat(full(path).c_str(), &st) == 0;
}

bool PosixFiles::isDirectory(const std::string& path) const {
    struct stat st {};
    return isSafeRelativePath(path) && ::stat(full(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Status PosixFiles::createDirectory(const std::string& path) {
    if (!isSafeRelativePath(path)) return fail("unsafe path " + path);
    const std::string target = full(path);
    // Each prefix ending before a "/", then the whole path; the root itself may be missing too.
    for (std::size_t pos = 1;; ++pos) {
        // For "/data/a/b" this makes "/data", "/data/a" and "/data/a/b" in turn. Starting at 1
        // skips the leading slash, and the loop's increment steps past the one just found.
        pos = target.find('/', pos);
        const std::string part = target.substr(0, pos);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return fail(why("cannot create directory", part));
        if (pos == std::string::npos) break;
    }
    struct stat st {};
    // EEXIST was accepted above, but it also comes up when a plain file has the name.
    if (::stat(target.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return fail("not a directory: " + target);
    return Ok{};
}

std::vector<std::string> PosixFiles::listFiles(const std::string& dir) const {
    return entries(dir, true);
}

std::vector<std::string> PosixFiles::listOtherEntries(const std::string& dir) const {
    return entries(dir, false);
}

std::vector<std::string> PosixFiles::entries(const std::string& dir, bool regular) const {
    DirListing found;
    if (!isSafeRelativePath(dir)) return {};
    // Held through the reading: a delete that ends meanwhile is either missed by readdir or still
    // in the set (its unlink comes before it leaves the set).
    std::unique_lock<std::mutex> lock(mutex_, std::defer_lock);
    // Without a scheduler there are no threads of this object to guard against, so the lock stays
    // untaken.
    if (scheduler_) {
        lock.lock();
        waitUntilListable(dir, lock);
    }
    readEntries(dir, found);
    applyPending(dir, found);
    return regular ? std::move(found.files) : std::move(found.others);
}

namespace {

// Lets "/saves/" and "/saves" name the same hold.
std::string folderKey(const std::string& dir) {
    std::string key = dir;
    while (key.size() > 1 && key.back() == '/') key.pop_back();
    return key;
}

}  // namespace

// Holds are a set and not a count: one release ends them all for that folder. Subfolders are not
// covered, and a listing already past its wait is not stopped.
void PosixFiles::holdListings(const std::string& dir) {
    std::lock_guard lock(mutex_);
    heldListings_.insert(folderKey(dir));
}

void PosixFiles::releaseListings(const std::string& dir) {
    {
        std::lock_guard lock(mutex_);
        heldListings_.erase(folderKey(dir));
    }
    listable_.notify_all();
}

void PosixFiles::waitUntilListable(const std::string& dir, std::unique_lock<std::mutex>& lock) const {
    if (heldListings_.empty()) return;
    const std::string key = folderKey(dir);
    // The lock is released while waiting and held again on return. The release has to come from
    // another thread, since a synchronous listing blocks its caller here.
    listable_.wait(lock, [&] { return heldListings_.count(key) == 0; });
}

// Both kinds in one reading; the entry's type from readdir where the file system gives it.
void PosixFiles::readEntries(const std::string& dir, DirListing& out) const {
    DIR* d = ::opendir(full(dir).c_str());
    // A directory that is missing or cannot be opened gives an empty listing, not an error.
    if (d == nullptr) return;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == ".." || name.rfind(kTempPrefix, 0) == 0) continue;
        if (e->d_type != DT_UNKNOWN) {
            (e->d_type == DT_REG ? out.files : out.others).push_back(name);
            continue;
        }
        // An entry gone since readdir is in neither list.
        struct stat st {};
        // Links are not followed, so a link to a regular file lands among the others, just as it
        // does when readdir supplies the type.
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
            (S_ISREG(st.st_mode) ? out.files : out.others).push_back(name);
    }
    ::closedir(d);
    std::sort(out.files.begin(), out.files.end());
    std::sort(out.others.begin(), out.others.end());
}

// What removeSoon took away is not listed; what writeSoon is putting in place is, as a file.
void PosixFiles::applyPending(const std::string& dir, DirListing& found) const {
    if (pending_.empty()) return;
    // The closing slash keeps "/saves" from matching "/saves2/x".
    const std::string prefix = dir.back() == '/' ? dir : dir + "/";
    const auto changing = [&](const std::string& name) { return pending_.count(prefix + name) > 0; };
    // Every changing name is taken out first and the written ones are added back, so an
    // overwritten file is not listed twice. With a and b on disk, a being deleted, b and c being
    // written, the result is b and c.
    std::erase_if(found.files, changing);
    std::erase_if(found.others, changing);
    bool added = false;
    for (const auto& [path, p] : pending_) {
        if (!p.bytes || path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) continue;
        // A further slash means the file lies in a subfolder and is no entry of this one.
        if (path.find('/', prefix.size()) != std::string::npos) continue;
        found.files.push_back(path.substr(prefix.size()));
        added = true;
    }
    // The map has no order, so additions break the sorting. The other list only loses names and
    // stays sorted.
    if (added) std::sort(found.files.begin(), found.files.end());
}

AsyncResult<DirListing> PosixFiles::listSoon(const std::string& dir) {
    if (!scheduler_ || !isSafeRelativePath(dir)) return Files::listSoon(dir);
    auto [promise, result] = makeAsync<DirListing>();
    lister_->push({dir, std::move(promise)});
    return std::move(result);
}

// An unsafe path gives no value, whereas a failed stat gives -1. A time of 5 s and 20 ns becomes
// 5000000020; the cast comes before the multiplication so that it is done in 64 bits.
std::optional<std::int64_t> PosixFiles::directoryStamp(const std::string& dir) const {
    if (!isSafeRelativePath(dir)) return std::nullopt;
    struct stat st {};
    if (::stat(full(dir).c_str(), &st) != 0) return -1;
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

bool PosixFiles::isRegularFile(const std::string& path) const {
    if (!isSafeRelativePath(path) || path.back() == '/') return false;
    if (std::shared_ptr<const Bytes> bytes; pending(path, bytes)) return bytes != nullptr;
    // For "/a/b/c.txt", "/a" and "/a/b" below the root must be real directories, then the last
    // part a regular file. lstat reports a link as a link, so one at any of these places gives
    // false. The root itself is not checked.
    struct stat st {};
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        if (::lstat((root_ + path.substr(0, slash)).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    return ::lstat(full(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

Result<Bytes> PosixFiles::readAll(const std::string& path) const {
    if (!isSafeRelativePath(path)) return fail("unsafe path " + path);
    if (std::shared_ptr<const Bytes> bytes; pending(path, bytes)) {
        if (!bytes) return fail("no such file " + path);
        return *bytes;
    }
    // The largest value stands for no size limit.
    return readRegularFile(full(path), std::numeric_limits<std::uint64_t>::max(), FinalLink::Refuse);
}

Status PosixFiles::writeAll(const std::string& path, const Bytes& bytes) {
    if (!isSafeRelativePath(path) || path.back() == '/') return fail("unsafe path " + path);
    // May block until the changer is done with the path; otherwise an older queued write could
    // land on top of this one.
    waitUntilChanged(path);
    AtomicFile file(full(path));
    if (!file.write(bytes)) return file.failure();
    return file.commit();
}

Status PosixFiles::remove(const std::string& path) {
    if (!isSafeRelativePath(path)) return fail("unsafe path " + path);
    waitUntilChanged(path);
    const std::string p = full(path);
    if (::unlink(p.c_str()) != 0) return fail(why("cannot delete", p));
    return Ok{};
}

Status PosixFiles::rename(const std::string& from, const std::string& to) {
    if (!isSafeRelativePath(from) || !isSafeRelativePath(to)) return fail("unsafe path " + from + " or " + to);
    // The source must have its final content before it moves, and an older change of the target
    // must not hit the renamed file afterwards.
    waitUntilChanged(from);
    waitUntilChanged(to);
    const std::string target = full(to);
    if (::rename(full(from).c_str(), target.c_str()) != 0) return fail(why("cannot rename", full(from)));
    // The cut at the last slash turns "/data/a/b" into "/data/a". A failure here is reported
    // although the rename itself has taken place.
    if (!fsyncDirectory(target.substr(0, target.rfind('/')))) return fail(why("cannot flush the directory of", target));
    return Ok{};
}

Status PosixFiles::removeDirectory(const std::string& dir) {
    if (!isSafeRelativePath(dir)) return fail("unsafe path " + dir);
    const std::string p = full(dir);
    // rmdir takes only an empty directory, and queued deletes are not waited for here, so callers
    // need the results of their removeSoon calls first.
    if (::rmdir(p.c_str()) != 0) return fail(why("cannot remove the directory", p));
    return Ok{};
}

Status PosixFiles::syncDirectory(const std::string& dir) {
    if (!isSafeRelativePath(dir) && dir != "/") return fail("unsafe path " + dir);
    // "/" stands for the root directory itself.
    const std::string p = dir == "/" ? root_ : full(dir);
    if (!fsyncDirectory(p)) return fail(why("cannot flush the directory", p));
    return Ok{};
}

Result<std::uint64_t> PosixFiles::size(const std::string& path) const {
    if (!isSafeRelativePath(path)) return fail("unsafe path " + path);
    // A queued write reports the size it will leave, not the one still on disk.
    if (std::shared_ptr<const Bytes> bytes; pending(path, bytes)) {
        if (!bytes) return fail("no such file " + path);
        return static_cast<std::uint64_t>(bytes->size());
    }
    const std::string p = full(path);
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return fail(why("cannot stat", p));
    return static_cast<std::uint64_t>(st.st_size);
}

}  // namespace tolmo
