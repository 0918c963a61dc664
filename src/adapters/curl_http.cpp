#include "adapters/curl_http.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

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

HttpReply failedReply(int code, std::string error) {
    HttpReply reply;
    reply.transportError = code;
    reply.error = std::move(error);
    return reply;
}

}  // namespace

struct CurlHttp::Transfer {
    CURL* easy = nullptr;
    AsyncPromise<HttpReply> promise;
    std::shared_ptr<HttpProgress> progress;
    HttpRequest request;  // owns the body for the whole transfer
    curl_slist* headers = nullptr;
    int fd = -1;                  // body file, when streamed
    std::size_t memoryOffset = 0; // read position in request.body for PUT from memory
    bool uploads = false;         // progress follows the upload rather than the download
    std::string reply;
    std::size_t maxReplyBytes = 0;
    bool tooLarge = false;
    bool readFailed = false;
    // A Base64 body: the piece being handed out, and how far the body has got.
    enum class Part { Prefix, File, Suffix, Done } part = Part::Prefix;
    std::string staged;
    std::size_t stagedOffset = 0;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
        if (fd >= 0) ::close(fd);
    }

    static size_t onWrite(char* data, size_t size, size_t n, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const std::size_t bytes = size * n;
        if (t->reply.size() + bytes > t->maxReplyBytes) {
            t->tooLarge = true;
            return 0;  // aborts with CURLE_WRITE_ERROR
        }
        t->reply.append(data, bytes);
        return bytes;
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
        if (t->promise.abandoned()) return 1;  // aborts; the next poll drops the transfer
        if (!t->progress) return 0;
        double f = 0.0;
        if (t->uploads && ultotal > 0) {
            f = static_cast<double>(ulnow) / static_cast<double>(ultotal);
        } else if (!t->uploads && dltotal > 0) {
            f = static_cast<double>(dlnow) / static_cast<double>(dltotal);
        }
        t->progress->fraction = std::clamp(std::max(f, t->progress->fraction), 0.0, 1.0);
        return 0;
    }
};

CurlHttp::CurlHttp(Scheduler& scheduler, CurlHttpOptions options) : scheduler_(scheduler), options_(options) {
    globalInit();
    multi_ = curl_multi_init();
    // Transfers beyond the bound wait in libcurl's queue for a connection to close.
    if (options_.maxConnections > 0)
        curl_multi_setopt(multi_, CURLMOPT_MAX_TOTAL_CONNECTIONS, options_.maxConnections);
    hook_ = scheduler_.addFrameHook([this] { poll(); });
}

CurlHttp::~CurlHttp() {
    scheduler_.removeFrameHook(hook_);
    for (auto& [easy, t] : transfers_) curl_multi_remove_handle(multi_, easy);
    transfers_.clear();
    if (multi_) curl_multi_cleanup(multi_);
}

AsyncResult<HttpReply> CurlHttp::send(HttpRequest request, std::shared_ptr<HttpProgress> progress) {
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->progress = std::move(progress);
    t->maxReplyBytes = options_.maxReplyBytes;
    const HttpRequest& r = t->request;

    if (!headersAreSafe(r)) return readyAsync(failedReply(CURLE_BAD_FUNCTION_ARGUMENT, "malformed request header"));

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

    if (r.timeoutMs > 0) {
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, r.timeoutMs);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::min(r.timeoutMs, options_.connectTimeoutMs));
    } else if (r.timeoutMs == HttpRequest::kNoTimeLimit) {
        // Only a connection that cannot be made fails; an open one waits as long as the server.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 0L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
    } else {
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, options_.defaultTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, options_.stallTimeoutSeconds);
    }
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

    auto [promise, result] = makeAsync<HttpReply>();
    t->promise = std::move(promise);
    if (curl_multi_add_handle(multi_, easy) != CURLM_OK)
        return readyAsync(failedReply(CURLE_FAILED_INIT, "cannot start a transfer"));
    transfers_.emplace(easy, std::move(t));
    return std::move(result);
}

void CurlHttp::poll() {
    if (transfers_.empty()) return;

    std::vector<void*> abandoned;
    for (auto& [easy, t] : transfers_)
        if (t->promise.abandoned()) abandoned.push_back(easy);
    for (void* easy : abandoned) drop(easy);
    if (transfers_.empty()) return;

    int running = 0;
    curl_multi_perform(multi_, &running);

    std::vector<std::pair<void*, int>> done;
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &queued))
        if (msg->msg == CURLMSG_DONE) done.emplace_back(msg->easy_handle, static_cast<int>(msg->data.result));

    for (auto [easy, code] : done) {
        auto it = transfers_.find(easy);
        if (it == transfers_.end()) continue;
        std::unique_ptr<Transfer> t = std::move(it->second);
        transfers_.erase(it);
        curl_multi_remove_handle(multi_, easy);
        finish(*t, code);
    }
}

void CurlHttp::finish(Transfer& t, int code) {
    HttpReply reply;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    reply.status = static_cast<int>(status);
    reply.transportError = code;
    if (code != CURLE_OK) {
        if (t.tooLarge) {
            reply.error = "reply body larger than " + std::to_string(t.maxReplyBytes) + " bytes";
        } else if (t.readFailed) {
            reply.error = "cannot read the body file";
        } else {
            reply.error = t.errorText[0] ? t.errorText : curl_easy_strerror(static_cast<CURLcode>(code));
        }
    }
    reply.ok = code == CURLE_OK && status >= 200 && status < 300;
    reply.body = std::move(t.reply);
    if (t.progress) {
        if (reply.ok) t.progress->fraction = 1.0;
        t.progress->done = true;
    }
    t.promise.set(std::move(reply));
}

void CurlHttp::drop(void* easy) {
    auto it = transfers_.find(easy);
    if (it == transfers_.end()) return;
    curl_multi_remove_handle(multi_, easy);
    transfers_.erase(it);
}

}  // namespace tolmo
