/*
 * Builds a gzip-compressed tar from files of the data folder and puts it under a name not yet
 * taken. write() queues a job, work() runs writeNow() on the job thread and posts the outcome to
 * the scheduler, where the promise is set. In writeNow() data goes from the source file through
 * libarchive to sinkWrite(), which fills the temporary held by Building. The order is fixed:
 * entries, then the manifest made from their digests, then closing the archive, then naming it.
 * Every early return leaves the clean-up to Building's destructor.
 */
#include "adapters/libarchive_writer.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "adapters/atomic_file.h"
#include "adapters/sha256.h"
#include "core/platform/files.h"
#include "core/runtime/scheduler.h"

namespace tolmo {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

// Sorts errno values into what a user can act on: ENOSPC, a quota or a size limit means no room,
// while EACCES, EROFS or a vanished folder means the place cannot be written.
ArchiveFailure failureOf(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return ArchiveFailure::NoSpace;
        case EACCES:
        case EPERM:
        case EROFS:
        case ENOENT:
        case ENOTDIR:
        case EISDIR:
            return ArchiveFailure::NotWritable;
        default:
            return ArchiveFailure::Other;
    }
}

ArchiveOutcome failed(ArchiveFailure kind, std::string detail) {
    ArchiveOutcome o;
    o.failure = kind;
    o.detail = std::move(detail);
    return o;
}

// Hands libarchive's output to the temporary file, keeping the first write error for the outcome.
struct Sink {
    int fd = -1;
    // The errno of the failed write; 0 while none has failed.
    int error = 0;
};

// Writes the whole block or fails. A short write goes on where it stopped: if 4096 of 10240 bytes
// are taken, the next round writes the remaining 6144.
la_ssize_t sinkWrite(struct archive*, void* data, const void* buffer, size_t length) {
    auto* sink = static_cast<Sink*>(data);
    const char* p = static_cast<const char*>(buffer);
    size_t left = length;
    while (left > 0) {
        const ssize_t n = ::write(sink->fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            sink->error = errno;
            return -1;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return static_cast<la_ssize_t>(length);
}

// One archive being written; the temporary goes with it unless it was put in place.
class Building {
public:
    explicit Building(std::string target) : file_(std::move(target), AtomicFile::Name::AtEnd) {}
    // The archive first: freeing an unclosed one still writes into the temporary.
    ~Building() {
        if (a_) archive_write_free(a_);
    }
    // libarchive holds the address of sink_ while the archive is open, so a Building must stay
    // where it was made.
    Building(const Building&) = delete;
    Building& operator=(const Building&) = delete;

    AtomicFile file_;
    Sink sink_;
    struct archive* a_ = nullptr;
};

// The failure of the archive's last call: the file's error when the output failed, else libarchive's.
ArchiveOutcome archiveFailure(Building& b, const char* what) {
    // The sink's errno is preferred because libarchive itself only sees that its write callback
    // returned -1.
    if (b.sink_.error) return failed(failureOf(b.sink_.error), std::string(what) + ": " + std::strerror(b.sink_.error));
    if (!b.a_) return failed(ArchiveFailure::Other, std::string(what) + ": no archive");
    const int error = archive_errno(b.a_);
    const char* text = archive_error_string(b.a_);
    // Only a positive number is read as an errno; libarchive also uses a negative one for errors
    // of its own.
    return failed(error > 0 ? failureOf(error) : ArchiveFailure::Other,
                  std::string(what) + ": " + (text ? text : "archive error"));
}

// The size must be known beforehand, because tar puts the header in front of the data. A mere
// warning from libarchive counts as failure too.
bool writeHeader(Building& b, const std::string& name, std::int64_t size, time_t mtime) {
    struct archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, name.c_str());
    archive_entry_set_size(e, size);
    archive_entry_set_filetype(e, AE_IFREG);
    // The same mode for each entry, whatever the source file has.
    archive_entry_set_perm(e, 0644);
    archive_entry_set_mtime(e, mtime, 0);
    const int r = archive_write_header(b.a_, e);
    archive_entry_free(e);
    return r == ARCHIVE_OK;
}

// libarchive may take less than offered, so the rest is offered again. A return of 0 counts as
// failure, or the loop would never end.
bool writeData(Building& b, const char* data, std::size_t n) {
    while (n > 0) {
        const la_ssize_t w = archive_write_data(b.a_, data, n);
        if (w <= 0) return false;
        data += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// A name in `folder` that is not taken: NAME, then NAME with "-2", "-3", ... before ".tar.gz".
std::string freeName(const std::string& folder, const std::string& name) {
    const std::string ext = ".tar.gz";
    // The length must be greater, not equal, so a name that is only ".tar.gz" keeps a stem and is
    // treated as having no extension.
    const bool hasExt = name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0;
    const std::string stem = hasExt ? name.substr(0, name.size() - ext.size()) : name;
    for (int k = 1; k < 1000; ++k) {
        // "log.tar.gz" is followed by "log-2.tar.gz", and a plain "log" by "log-2".
        const std::string candidate =
            folder + "/" + (k == 1 ? name : stem + "-" + std::to_string(k) + (hasExt ? ext : std::string{}));
        struct stat st {};
        // Only ENOENT means free; a dangling link or any other lstat error counts as taken. After
        // 999 candidates the result is empty, which the caller must check.
        if (::lstat(candidate.c_str(), &st) != 0 && errno == ENOENT) return candidate;
    }
    return {};
}

}  // namespace

ArchiveOutcome LibarchiveWriter::writeNow(const ArchiveRequest& request, const std::string& dataRoot) {
    const std::string& folder = request.folder;
    struct stat st {};
    // The folder must be an absolute path; stat follows links, so a link to a folder will do.
    if (folder.empty() || folder[0] != '/' || ::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return failed(ArchiveFailure::NotWritable, "not a folder: " + folder);
    // A slash would put the archive in some other folder than the one just checked.
    if (request.name.empty() || request.name.find('/') != std::string::npos)
        return failed(ArchiveFailure::Other, "bad archive name");

    Building b(folder + "/" + request.name);
    if (!b.file_.usable()) return failed(failureOf(b.file_.error()), b.file_.failure().error());
    b.sink_.fd = b.file_.fd();
    ::fchmod(b.sink_.fd, 0644);

    b.a_ = archive_write_new();
    // A last block size of 1 turns off the padding at the end of the output. From the open call
    // on, libarchive writes through sinkWrite, so sink_.fd has to be set before it.
    if (!b.a_ || archive_write_add_filter_gzip(b.a_) != ARCHIVE_OK ||
        archive_write_set_format_pax_restricted(b.a_) != ARCHIVE_OK ||
        archive_write_set_bytes_in_last_block(b.a_, 1) != ARCHIVE_OK ||
        archive_write_open(b.a_, &b.sink_, nullptr, sinkWrite, nullptr) != ARCHIVE_OK)
        return archiveFailure(b, "archive");

    ArchiveOutcome outcome;
    std::vector<char> buffer(kChunk);
    for (const ArchiveEntry& entry : request.entries) {
        // Checked before joining, so that an entry cannot name a file outside dataRoot.
        if (!isSafeRelativePath(entry.file)) return failed(ArchiveFailure::SourceUnreadable, "bad path " + entry.file);
        const std::string source = dataRoot + entry.file;
        // A link in the data folder is not followed: what it points to is no file of the module.
        const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
        if (in < 0 && errno == ELOOP)
            return failed(ArchiveFailure::SourceUnreadable, entry.file + ": not a regular file");
        // Gone since the request was made (a record accepted meanwhile): left out, with no digest.
        if (in < 0 && errno == ENOENT) {
            // The empty digest keeps the list in step with request.entries, so the manifest can
            // match the two by index.
            outcome.digests.emplace_back();
            continue;
        }
        if (in < 0) return failed(ArchiveFailure::SourceUnreadable, entry.file + ": " + std::strerror(errno));
        // Closes the source on each way out of this round, including the early returns below.
        struct Closer {
            int fd;
            ~Closer() { ::close(fd); }
        } closer{in};
        // The open file is examined, not its path, so the answer holds for the bytes read below.
        // O_NONBLOCK above let a FIFO open without waiting, and it is refused here.
        struct stat sst {};
        if (::fstat(in, &sst) != 0 || !S_ISREG(sst.st_mode))
            return failed(ArchiveFailure::SourceUnreadable, entry.file + ": not a regular file");
        if (!writeHeader(b, entry.name, sst.st_size, sst.st_mtime)) return archiveFailure(b, entry.name.c_str());
        // Exactly the size announced in the header: the open file keeps its bytes even when the
        // data folder replaces it meanwhile.
        Sha256 hash;
        // A file of 150000 bytes is read as 65536, 65536 and 18928. Bytes added after fstat are
        // left out; a file that shrank gives a read of 0 and fails, since the header has already
        // promised its size.
        std::int64_t left = sst.st_size;
        while (left > 0) {
            const ssize_t n = ::read(in, buffer.data(), static_cast<std::size_t>(std::min<std::int64_t>(left, kChunk)));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return failed(ArchiveFailure::SourceUnreadable, entry.file + ": cut short");
            hash.update(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
            if (!writeData(b, buffer.data(), static_cast<std::size_t>(n))) return archiveFailure(b, entry.name.c_str());
            left -= n;
        }
        std::string digest = hash.hexDigest();
        // An empty digest already stands for a left-out file, so it must not pass for one that was
        // archived.
        if (digest.empty()) return failed(ArchiveFailure::Other, entry.file + ": no digest");
        outcome.digests.push_back(std::move(digest));
    }
    // Comes last because it needs the digests of all entries, which exist only once their data has
    // been read.
    if (request.manifest) {
        const std::string manifest = request.manifest(outcome.digests);
        if (!writeHeader(b, request.manifestName, static_cast<std::int64_t>(manifest.size()), ::time(nullptr)) ||
            !writeData(b, manifest.data(), manifest.size()))
            return archiveFailure(b, request.manifestName.c_str());
    }
    // Closing writes the end of the tar and of the gzip stream through sinkWrite, so a full disk
    // may show only here. The file is incomplete before this and must not be given its name
    // earlier.
    if (archive_write_close(b.a_) != ARCHIVE_OK) return archiveFailure(b, "archive");
    // Never over an archive of the same name, also one made since freeName looked.
    for (;;) {
        // commitNew() refuses a name that was taken in the meantime; the loop then looks for the
        // next free one and tries again with the same finished temporary.
        const std::string target = freeName(folder, request.name);
        if (target.empty()) return failed(ArchiveFailure::Other, "no free archive name in " + folder);
        bool taken = false;
        const Status placed = b.file_.commitNew(target, taken);
        // An unflushed folder still holds the whole archive.
        if (placed.ok() || b.file_.failedStep() == AtomicFile::Step::FlushFolder) {
            outcome.path = target;
            return outcome;
        }
        if (!taken) return failed(failureOf(b.file_.error()), placed.error());
    }
}

// jobs_ is the last member, so its thread starts after scheduler_ and dataRoot_ are set and is
// joined before they go.
LibarchiveWriter::LibarchiveWriter(Scheduler& scheduler, std::string dataRoot)
    : scheduler_(scheduler), dataRoot_(std::move(dataRoot)), jobs_([this](Job& job) { work(job); }) {}

LibarchiveWriter::~LibarchiveWriter() = default;

// Returns at once; the promise travels with the job. The explicit move is needed because a
// structured binding is not moved implicitly on return.
AsyncResult<ArchiveOutcome> LibarchiveWriter::write(ArchiveRequest request) {
    auto [promise, result] = makeAsync<ArchiveOutcome>();
    jobs_.push({std::move(request), std::move(promise)});
    return std::move(result);
}

void LibarchiveWriter::work(Job& job) {
    ArchiveOutcome outcome = writeNow(job.request, dataRoot_);
    // Runs on the job thread, so the scheduler must accept posts from other threads and outlive
    // this writer. The lambda is mutable because it moves the outcome out of its own capture.
    scheduler_.post([promise = std::move(job.promise), outcome = std::move(outcome)]() mutable {
        promise.set(std::move(outcome));
    });
}

}  // namespace tolmo
