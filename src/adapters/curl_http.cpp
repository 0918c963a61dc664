#include "adapters/curl_http.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "adapters/posix_files.h"

namespace tolmo {

namespace {

// The read callback hands out at most this much per call (the upload buffer cannot be made smaller
// than 16 kB).
constexpr std::size_t kUploadChunk = 8000;

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool hasHeader(const HttpRequest& r, const char* name) {
    for (const auto& [key, value] : r.headers)
        if (strcasecmp(key.c_str(), name) == 0) return true;
    return false;
}

// A line break in a header would let a value add headers of its own.
bool headersAreSafe(const HttpRequest& r) {
    for (const auto& [key, value] : r.headers)
        if (key.empty() || key.find_first_of(std::string(":\r\n\0", 4)) != std::string::npos ||
            value.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
            return false;
    return true;
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Raw bytes encoded per refill of a Base64 body: a multiple of 3, so only the last one pads.
constexpr std::size_t kBase64Group = 6000;

void appendBase64(std::string& out, const unsigned char* in, std::size_t n) {
    std::size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        const unsigned v = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
        for (int shift : {18, 12, 6, 0}) out.push_back(kBase64[(v >> shift) & 63]);
    }
    if (i == n) return;
    const unsigned v = (in[i] << 16) | (i + 1 < n ? in[i + 1] << 8 : 0);
    out.push_back(kBase64[(v >> 18) & 63]);
    out.push_back(kBase64[(v >> 12) & 63]);
    out.push_back(i + 1 < n ? kBase64[(v >> 6) & 63] : '=');
    out.push_back('=');
}

// Reads up to `want` bytes, fewer only at the end of the file; -1 on a read error.
ssize_t readFully(int fd, unsigned char* buffer, std::size_t want) {
    std::size_t got = 0;
    while (got < want) {
        const ssize_t n = ::read(fd, buffer + got, want - got);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

bool writeFully(int fd, const char* data, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, data, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

HttpReply failedReply(int code, std::string error) {
    HttpReply reply;
    reply.transportError = code;
    reply.error = std::move(error);
    return reply;
}

}  // namespace


// What the two threads share about one transfer.
struct CurlHttp::Tally {
    std::atomic<double> fraction{0.0};
    std::atomic<bool> cancelled{false};
};

// One transfer. Built on the frame thread, then owned and used by the transfer thread only.
struct CurlHttp::Transfer {
    std::uint64_t id = 0;
    CURL* easy = nullptr;
    std::shared_ptr<Tally> tally;
    HttpRequest request;  // owns the body for the whole transfer
    curl_slist* headers = nullptr;
    int fd = -1;                  // body file, when streamed
    std::size_t memoryOffset = 0; // read position in request.body for PUT from memory
    bool uploads = false;         // progress follows the upload rather than the download
    std::string reply;
    std::uint64_t received = 0;
    std::size_t maxReplyBytes = 0;
    bool tooLarge = false;
    bool readFailed = false;
    bool writeFailed = false;
    // The reply file's temporary while it is written.
    int out = -1;
    std::string temp;
    // A Base64 body: the piece being handed out, and how far the body has got.
    enum class Part { Prefix, File, Suffix, Done } part = Part::Prefix;
    std::string staged;
    std::size_t stagedOffset = 0;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
        if (fd >= 0) ::close(fd);
        dropTemp();
    }

    void dropTemp() {
        if (out >= 0) ::close(out);
        out = -1;
        if (!temp.empty()) ::unlink(temp.c_str());
        temp.clear();
    }

    // The temporary next to the reply file; false when it cannot be made.
    bool openTemp() {
        const std::string& target = request.replyFile;
        const std::string name = target.substr(target.rfind('/') + 1);
        std::string pattern = directoryOf(target) + "/" + PosixFiles::kTempPrefix + name.substr(0, 64) + "-XXXXXX";
        out = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (out < 0) return false;
        temp = std::move(pattern);
        return true;
    }

    static size_t onWrite(char* data, size_t size, size_t n, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const std::size_t bytes = size * n;
        if (t->received + bytes > t->maxReplyBytes) {
            t->tooLarge = true;
            return 0;  // aborts with CURLE_WRITE_ERROR
        }
        t->received += bytes;
        switch (t->request.replyTo) {
            case HttpRequest::ReplyTo::Memory:
                t->reply.append(data, bytes);
                return bytes;
            case HttpRequest::ReplyTo::File:
                if (!writeFully(t->out, data, bytes)) {
                    t->writeFailed = true;
                    return 0;
                }
                return bytes;
            case HttpRequest::ReplyTo::Nowhere:
                return bytes;
        }
        return 0;
    }

    static size_t onRead(char* buffer, size_t size, size_t n, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const std::size_t room = std::min(size * n, kUploadChunk);
        if (t->request.bodyFileBase64 && t->fd >= 0) return t->readBase64(buffer, room);
        if (t->fd < 0) {
            const std::size_t left = t->request.body.size() - t->memoryOffset;
            const std::size_t take = std::min(room, left);
            std::memcpy(buffer, t->request.body.data() + t->memoryOffset, take);
            t->memoryOffset += take;
            return take;
        }
        for (;;) {
            const ssize_t got = ::read(t->fd, buffer, room);
            if (got >= 0) return static_cast<size_t>(got);
            if (errno == EINTR) continue;
            t->readFailed = true;
            return CURL_READFUNC_ABORT;
        }
    }

    size_t readBase64(char* buffer, std::size_t room) {
        std::size_t written = 0;
        while (written < room) {
            if (stagedOffset == staged.size() && !stageNext()) break;
            const std::size_t take = std::min(room - written, staged.size() - stagedOffset);
            std::memcpy(buffer + written, staged.data() + stagedOffset, take);
            stagedOffset += take;
            written += take;
        }
        return readFailed ? CURL_READFUNC_ABORT : written;
    }

    // The next piece of a Base64 body; false at its end or on a read error.
    bool stageNext() {
        staged.clear();
        stagedOffset = 0;
        switch (part) {
            case Part::Prefix:
                staged = request.bodyPrefix;
                part = Part::File;
                return true;
            case Part::File: {
                unsigned char raw[kBase64Group];
                const ssize_t got = readFully(fd, raw, sizeof raw);
                if (got < 0) {
                    readFailed = true;
                    return false;
                }
                appendBase64(staged, raw, static_cast<std::size_t>(got));
                if (static_cast<std::size_t>(got) < sizeof raw) part = Part::Suffix;
                return true;
            }
            case Part::Suffix:
                staged = request.bodySuffix;
                part = Part::Done;
                return true;
            case Part::Done:
                return false;
        }
        return false;
    }

    static int onProgress(void* self, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow) {
        auto* t = static_cast<Transfer*>(self);
        if (t->tally->cancelled.load(std::memory_order_relaxed)) return 1;  // aborts
        double f = 0.0;
        if (t->uploads && ultotal > 0) {
            f = static_cast<double>(ulnow) / static_cast<double>(ultotal);
        } else if (!t->uploads && dltotal > 0) {
            f = static_cast<double>(dlnow) / static_cast<double>(dltotal);
        }
        t->tally->fraction.store(std::clamp(f, 0.0, 1.0), std::memory_order_relaxed);
        return 0;
    }

    // The reply, once curl is done with the transfer; a reply file is put in place here.
    HttpReply finish(int code) {
        HttpReply r;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        r.status = static_cast<int>(status);
        r.transportError = code;
        r.bodyBytes = received;
        if (code != CURLE_OK) {
            if (tooLarge) {
                r.error = "reply body larger than " + std::to_string(maxReplyBytes) + " bytes";
            } else if (readFailed) {
                r.error = "cannot read the body file";
            } else if (writeFailed) {
                r.error = "cannot write the reply file";
            } else {
                r.error = errorText[0] ? errorText : curl_easy_strerror(static_cast<CURLcode>(code));
            }
        }
        r.ok = code == CURLE_OK && status >= 200 && status < 300;
        if (request.replyTo == HttpRequest::ReplyTo::Memory) {
            r.body = std::move(reply);
        } else if (r.ok) {
            checkBody(r);
        }
        dropTemp();
        return r;
    }

    // A body kept out of memory must be there whole; a reply file then replaces the old one.
    void checkBody(HttpReply& r) {
        curl_off_t announced = -1;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        const auto fail = [&r](int code, std::string why) {
            r.ok = false;
            r.transportError = code;
            r.error = std::move(why);
        };
        if (received == 0) return fail(CURLE_PARTIAL_FILE, "empty reply body");
        if (announced >= 0 && received != static_cast<std::uint64_t>(announced))
            return fail(CURLE_PARTIAL_FILE, "reply body shorter than announced");
        if (request.replyTo != HttpRequest::ReplyTo::File) return;
        if (request.replyFileSync && ::fsync(out) != 0) return fail(CURLE_WRITE_ERROR, "cannot flush the reply file");
        const int fdOut = std::exchange(out, -1);
        if (::close(fdOut) != 0) return fail(CURLE_WRITE_ERROR, "cannot write the reply file");
        if (::rename(temp.c_str(), request.replyFile.c_str()) != 0)
            return fail(CURLE_WRITE_ERROR, "cannot put the reply file in place");
        temp.clear();
    }
};

// The transfer thread's side, and the doors between the threads.
struct CurlHttp::Shared {
    CURLM* multi = nullptr;
    long maxActive = 0;  // transfers in the multi handle at once; 0: no bound

    std::mutex mutex;  // guards the three lists and `stopping`
    std::vector<std::unique_ptr<Transfer>> added;
    std::vector<std::uint64_t> cancelled;
    std::vector<std::pair<std::uint64_t, HttpReply>> done;
    bool stopping = false;

    // Transfer thread only. A transfer waits for a free connection in `ready` and only then
    // enters the multi handle, so that its time limit never counts the wait; one behind another
    // of its sequence waits in that sequence's line.
    std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> owned;
    std::unordered_map<std::string, std::deque<std::uint64_t>> lines;
    std::deque<std::uint64_t> ready;
    std::unordered_map<CURL*, std::uint64_t> active;

    void wake() { curl_multi_wakeup(multi); }

    void run() {
        for (;;) {
            std::vector<std::unique_ptr<Transfer>> add;
            std::vector<std::uint64_t> cancel;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (stopping) break;
                add.swap(added);
                cancel.swap(cancelled);
            }
            for (auto& t : add) enqueue(std::move(t));
            for (std::uint64_t id : cancel) end(id);
            admit();
            int still = 0;
            curl_multi_perform(multi, &still);
            // Transfers that took a freed connection start at once: perform again before sleeping.
            if (collect() && admit()) continue;
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        for (auto& [easy, id] : active) curl_multi_remove_handle(multi, easy);
        active.clear();
        owned.clear();
    }

    void enqueue(std::unique_ptr<Transfer> t) {
        const std::uint64_t id = t->id;
        const std::string seq = t->request.sequence;
        owned.emplace(id, std::move(t));
        if (!seq.empty()) {
            auto& line = lines[seq];
            line.push_back(id);
            if (line.size() > 1) return;  // waits for the one ahead of it
        }
        ready.push_back(id);
    }

    // Starts waiting transfers while connections are free; true when one started.
    bool admit() {
        bool started = false;
        while (!ready.empty() && (maxActive <= 0 || static_cast<long>(active.size()) < maxActive)) {
            const std::uint64_t id = ready.front();
            ready.pop_front();
            Transfer& t = *owned.at(id);
            if (t.request.replyTo == HttpRequest::ReplyTo::File && !t.openTemp()) {
                report(id, failedReply(CURLE_WRITE_ERROR, "cannot write the reply file"));
                continue;
            }
            if (curl_multi_add_handle(multi, t.easy) != CURLM_OK) {
                report(id, failedReply(CURLE_FAILED_INIT, "cannot start a transfer"));
                continue;
            }
            active.emplace(t.easy, id);
            started = true;
        }
        return started;
    }

    // Finished transfers: their replies go to the frame thread. True when one finished.
    bool collect() {
        std::vector<std::pair<CURL*, int>> finished;
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued))
            if (msg->msg == CURLMSG_DONE) finished.emplace_back(msg->easy_handle, static_cast<int>(msg->data.result));
        for (auto [easy, code] : finished) {
            auto at = active.find(easy);
            if (at == active.end()) continue;
            const std::uint64_t id = at->second;
            report(id, owned.at(id)->finish(code));
        }
        return !finished.empty();
    }

    // Hands the reply over and forgets the transfer.
    void report(std::uint64_t id, HttpReply reply) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            done.emplace_back(id, std::move(reply));
        }
        end(id);
    }

    // Forgets a transfer wherever it is (nobody waits for it any more, or it is done); the next of
    // its sequence goes first in line for a connection.
    void end(std::uint64_t id) {
        auto it = owned.find(id);
        if (it == owned.end()) return;
        Transfer& t = *it->second;
        if (active.erase(t.easy) != 0) curl_multi_remove_handle(multi, t.easy);
        if (auto r = std::find(ready.begin(), ready.end(), id); r != ready.end()) ready.erase(r);
        if (auto line = lines.find(t.request.sequence); line != lines.end()) {
            auto& queue = line->second;
            const bool head = !queue.empty() && queue.front() == id;
            if (auto q = std::find(queue.begin(), queue.end(), id); q != queue.end()) queue.erase(q);
            if (queue.empty()) {
                lines.erase(line);
            } else if (head) {
                ready.push_front(queue.front());
            }
        }
        owned.erase(it);
    }
};

CurlHttp::CurlHttp(Scheduler& scheduler, CurlHttpOptions options)
    : scheduler_(scheduler), options_(options), shared_(std::make_shared<Shared>()) {
    globalInit();
    shared_->multi = curl_multi_init();
    // Transfers beyond the bound wait in the adapter's queue, outside their time limit; curl keeps
    // the bound on connections too (one closing may still count).
    shared_->maxActive = options_.maxConnections;
    if (options_.maxConnections > 0)
        curl_multi_setopt(shared_->multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, options_.maxConnections);
    hook_ = scheduler_.addFrameHook([this] { onFrame(); });
    worker_ = std::thread([shared = shared_] { shared->run(); });
}

CurlHttp::~CurlHttp() {
    scheduler_.removeFrameHook(hook_);
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->stopping = true;
    }
    shared_->wake();
    worker_.join();
    shared_->added.clear();
    if (shared_->multi) curl_multi_cleanup(shared_->multi);
}

AsyncResult<HttpReply> CurlHttp::send(HttpRequest request, std::shared_ptr<HttpProgress> progress) {
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->maxReplyBytes = options_.maxReplyBytes;
    const HttpRequest& r = t->request;

    if (!headersAreSafe(r)) return readyAsync(failedReply(CURLE_BAD_FUNCTION_ARGUMENT, "malformed request header"));
    if (r.replyTo == HttpRequest::ReplyTo::File &&
        (r.replyFile.empty() || r.replyFile.front() != '/' || r.replyFile.back() == '/' ||
         !isDirectory(directoryOf(r.replyFile))))
        return readyAsync(failedReply(CURLE_WRITE_ERROR, "no folder for the reply file"));

    curl_off_t fileSize = -1;
    if (!r.bodyFile.empty()) {
        t->fd = ::open(r.bodyFile.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (t->fd < 0 || ::fstat(t->fd, &st) != 0 || !S_ISREG(st.st_mode))
            return readyAsync(failedReply(CURLE_READ_ERROR, "cannot read the body file"));
        fileSize = static_cast<curl_off_t>(st.st_size);
        if (r.bodyFileBase64)
            fileSize = static_cast<curl_off_t>(r.bodyPrefix.size() + r.bodySuffix.size()) + (fileSize + 2) / 3 * 4;
    }

    CURL* easy = curl_easy_init();
    if (!easy) return readyAsync(failedReply(CURLE_FAILED_INIT, "cannot start a transfer"));
    t->easy = easy;
    curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(options_.maxRedirects));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());

    // Limits by progress only: the connection, then time without a byte moving.
    const long connectMs = r.connectTimeoutMs > 0 ? r.connectTimeoutMs : options_.connectTimeoutMs;
    const long stallMs = r.stallTimeoutMs > 0 ? r.stallTimeoutMs : options_.stallTimeoutSeconds * 1000;
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 0L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(1L, stallMs / 1000));
    if (r.noProxy) curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");

    const bool streamed = t->fd >= 0;
    if (r.method == "PUT") {
        t->uploads = true;
        curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(easy, CURLOPT_READFUNCTION, &Transfer::onRead);
        curl_easy_setopt(easy, CURLOPT_READDATA, t.get());
        curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE,
                         streamed ? fileSize : static_cast<curl_off_t>(r.body.size()));
    } else if (r.method == "POST") {
        t->uploads = true;
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        if (streamed) {
            curl_easy_setopt(easy, CURLOPT_READFUNCTION, &Transfer::onRead);
            curl_easy_setopt(easy, CURLOPT_READDATA, t.get());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, fileSize);
        } else {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        }
    } else if (r.method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        return readyAsync(failedReply(CURLE_UNSUPPORTED_PROTOCOL, "unsupported method " + r.method));
    }

    for (const auto& [key, value] : r.headers) {
        const std::string line = value.empty() ? key + ";" : key + ": " + value;
        t->headers = curl_slist_append(t->headers, line.c_str());
    }
    // Uploads start at once instead of waiting for a "100 Continue".
    if (t->uploads && !hasHeader(r, "Expect")) t->headers = curl_slist_append(t->headers, "Expect:");
    if (!r.keepAlive) {
        curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
        if (!hasHeader(r, "Connection")) t->headers = curl_slist_append(t->headers, "Connection: close");
    }
    if (t->headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);

    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, t.get());

    t->id = nextId_++;
    t->tally = std::make_shared<Tally>();
    auto [promise, result] = makeAsync<HttpReply>();
    waiting_.emplace(t->id, Waiting{std::move(promise), std::move(progress), t->tally});
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->added.push_back(std::move(t));
    }
    shared_->wake();
    return std::move(result);
}

void CurlHttp::onFrame() {
    std::vector<std::uint64_t> gone;
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        Waiting& w = it->second;
        if (w.promise.abandoned()) {
            w.tally->cancelled = true;
            gone.push_back(it->first);
            it = waiting_.erase(it);
            continue;
        }
        if (w.progress) w.progress->fraction = std::max(w.progress->fraction, w.tally->fraction.load());
        ++it;
    }
    std::vector<std::pair<std::uint64_t, HttpReply>> finished;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        finished.swap(shared_->done);
        shared_->cancelled.insert(shared_->cancelled.end(), gone.begin(), gone.end());
    }
    if (!gone.empty()) shared_->wake();

    for (auto& [id, reply] : finished) {
        auto it = waiting_.find(id);
        if (it == waiting_.end()) continue;
        Waiting w = std::move(it->second);
        waiting_.erase(it);
        if (w.progress) {
            if (reply.ok) w.progress->fraction = 1.0;
            w.progress->done = true;
        }
        w.promise.set(std::move(reply));
    }
}

}  // namespace tolmo
