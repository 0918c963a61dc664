/*
 * Runs one HTTP request on a curl easy handle, from checking it to building its reply. make
 * refuses a bad request or sets every curl option; open then starts the clock and the reply file.
 * While curl runs, header, write and beginBody sort the reply into memory or the file, and
 * progress ends a transfer that stalls. After a failure resumes may prepare a range request on the
 * same handle; otherwise finish turns the flags the callbacks left behind into the reply. The
 * per-try state sits in attempt_, while the file's bytes, length and validator last across tries.
 */
#include "adapters/curl_transfer.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>
#include <string_view>

#include "adapters/atomic_file.h"
#include "adapters/statvfs_free_space.h"

namespace tolmo {

namespace {

// The read callback hands out at most this much per call (the upload buffer cannot be made smaller
// than 16 kB).
constexpr std::size_t kUploadChunk = 8000;

// Header names are compared without regard to case, so a caller's "expect" also keeps setUp from
// adding its own "Expect:".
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

std::string directoryOf(const std::string& path) {
    // "/data/a.bin" gives "/data" and "/a.bin" gives "/", where the plain substring would be
    // empty. The path must hold a slash; setUp checks that it is absolute before it asks.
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

bool sameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// The whole text must be digits: "12a", "-1", an empty text and a number beyond 64 bits all fail.
bool parseNumber(std::string_view s, std::uint64_t& out) {
    if (s.empty()) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// "bytes first-last/whole" (whole may be "*", given back as -1).
bool parseContentRange(std::string_view v, std::uint64_t& first, std::int64_t& whole) {
    if (v.size() < 6 || !sameWord(v.substr(0, 6), "bytes ")) return false;
    v = trimmed(v.substr(6));
    const std::size_t dash = v.find('-');
    const std::size_t slash = v.find('/');
    std::uint64_t last = 0;
    // The slash must come after the dash, or the length slash - dash - 1 would wrap round. first
    // may already be written when this fails, so callers use it only on true.
    if (dash == std::string_view::npos || slash == std::string_view::npos || slash < dash ||
        !parseNumber(v.substr(0, dash), first) || !parseNumber(v.substr(dash + 1, slash - dash - 1), last) ||
        last < first)
        return false;
    const std::string_view w = v.substr(slash + 1);
    if (w == "*") {
        whole = -1;
        return true;
    }
    std::uint64_t n = 0;
    // last is the index of a byte, so the whole must be greater: "bytes 1000-4999/5000" passes
    // with first 1000 and whole 5000, while "/4999" fails. The upper bound keeps the value from
    // turning negative, since -1 means unknown.
    if (!parseNumber(w, n) || n <= last || n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return false;
    whole = static_cast<std::int64_t>(n);
    return true;
}

std::uint64_t saturatingSum(std::uint64_t a, std::uint64_t b) {
    // Comparing with the maximum less b avoids the overflow that testing a + b would run into. A
    // huge roomKept thus asks for the maximum instead of wrapping to a small need.
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

}  // namespace

std::unique_ptr<CurlTransfer> CurlTransfer::make(HttpRequest request, const CurlLimits& limits, CurlSockets& sockets,
                                                 HttpReply& refusal) {
    // The options set in setUp point at this object and into its request, so the request is moved
    // in first and the transfer stays at one heap address for its life. On refusal the half-built
    // transfer is destroyed here and only the failed reply remains.
    std::unique_ptr<CurlTransfer> t(new CurlTransfer);
    t->request_ = std::move(request);
    t->sockets_ = &sockets;
    if (!t->setUp(limits, refusal)) return nullptr;
    return t;
}

CurlTransfer::~CurlTransfer() {
    // The easy handle goes first, because curl does not copy header lists and they must outlive
    // the handle using them.
    if (easy_) curl_easy_cleanup(easy_);
    if (headers_) curl_slist_free_all(headers_);
    if (resumeHeaders_) curl_slist_free_all(resumeHeaders_);
    dropTemp();
}

bool CurlTransfer::setUp(const CurlLimits& limits, HttpReply& refusal) {
    const HttpRequest& r = request_;
    const auto refuse = [&refusal](int code, std::string why) {
        refusal = failedReply(code, std::move(why));
        return false;
    };
    if (!headersAreSafe(r)) return refuse(CURLE_BAD_FUNCTION_ARGUMENT, "malformed request header");
    // Tested from left to right: front and back need a path that is not empty, and directoryOf
    // needs the leading slash. Checking the folder now refuses the request before any byte is
    // sent.
    if (r.replyTo == HttpRequest::ReplyTo::File &&
        (r.replyFile.empty() || r.replyFile.front() != '/' || r.replyFile.back() == '/' ||
         !isDirectory(directoryOf(r.replyFile))))
        return refuse(CURLE_WRITE_ERROR, "no folder for the reply file");
    if (!body_.open(r)) return refuse(CURLE_READ_ERROR, "cannot read the body file");
    if (r.method != "GET" && r.method != "POST" && r.method != "PUT")
        return refuse(CURLE_UNSUPPORTED_PROTOCOL, "unsupported method " + r.method);

    easy_ = curl_easy_init();
    if (!easy_) return refuse(CURLE_FAILED_INIT, "cannot start a transfer");
    stallLimit_ = std::chrono::milliseconds(limits.stallTimeoutMs);
    maxReplyBytes_ = limits.maxReplyBytes;
    maxResumes_ = limits.maxResumes;

    CURL* easy = easy_;
    // Curl writes its message into this member for as long as the handle lives; finish prefers it
    // to the general text of the code.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText_);
    // Curl must not use signals for its timeouts, as it runs beside other threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(limits.maxRedirects));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::onWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlTransfer::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    // Sockets through our hands, so that a transfer can ask its own what the peer has taken.
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &CurlSockets::open);
    // Curl closes a cached connection through the same callback and pointer, possibly long after
    // this transfer is gone. The CurlSockets object must therefore outlive the connections, not
    // just the transfers.
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, sockets_);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, &CurlSockets::close);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, sockets_);
    // Without this callback (a curl before 7.80) the stall limit counts from the start.
    countsFromStart_ = curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &CurlTransfer::onConnected) != CURLE_OK;
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, this);

    // Limits by progress only: curl keeps the one on the connection; the progress callback ends a
    // transfer when no byte has moved for the stall limit.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 0L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    if (r.noProxy) curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");

    if (r.method == "PUT") {
        uploads_ = true;
        curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(easy, CURLOPT_READFUNCTION, &CurlTransfer::onRead);
        curl_easy_setopt(easy, CURLOPT_READDATA, this);
        curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(body_.size()));
    } else if (r.method == "POST") {
        uploads_ = true;
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        if (body_.streamed()) {
            curl_easy_setopt(easy, CURLOPT_READFUNCTION, &CurlTransfer::onRead);
            curl_easy_setopt(easy, CURLOPT_READDATA, this);
        } else {
            // Curl keeps this pointer without copying the bytes, so request_.body must stay
            // untouched until the transfer ends. The explicit size below lets the body hold null
            // bytes.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
        }
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }

    for (const auto& [key, value] : r.headers) {
        // Curl takes "Name:" as an order to leave a header out; "Name;" is its form for sending
        // one with an empty value.
        const std::string line = value.empty() ? key + ";" : key + ": " + value;
        headers_ = curl_slist_append(headers_, line.c_str());
    }
    // Uploads start at once instead of waiting for a "100 Continue".
    if (uploads_ && !hasHeader(r, "Expect")) headers_ = curl_slist_append(headers_, "Expect:");
    if (!r.keepAlive) {
        // Closes the connection on this side after the transfer; the header below tells the server
        // as well, unless the caller set its own.
        curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
        if (!hasHeader(r, "Connection")) headers_ = curl_slist_append(headers_, "Connection: close");
    }
    if (headers_) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers_);

    // Curl leaves the progress callback off by default, and without it neither cancelling nor the
    // stall limit would work.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    return true;
}

void CurlTransfer::startAttempt() {
    // Clears what belongs to one try. received_, fileBytes_ and the validator stay, as a resumed
    // try builds on them; lastMoved_ starts at the bytes received so far, so old bytes do not
    // count as new movement.
    attempt_ = Attempt{};
    attempt_.connected = countsFromStart_;
    lastMoved_ = received_;
    lastMoveAt_ = std::chrono::steady_clock::now();
}

bool CurlTransfer::open() {
    startAttempt();
    if (request_.replyTo != HttpRequest::ReplyTo::File) return true;
    // The writer is opened on the final path, but the file takes its place only at the commit in
    // checkBody. A failed open leaves out_ empty.
    out_.emplace(request_.replyFile);
    if (!out_->usable()) {
        out_.reset();
        return false;
    }
    return true;
}

void CurlTransfer::dropTemp() {
    out_.reset();
}

// ---- callbacks ----

size_t CurlTransfer::onWrite(char* data, size_t size, size_t n, void* self) {
    return static_cast<CurlTransfer*>(self)->write(data, size * n);
}

size_t CurlTransfer::onHeader(char* data, size_t size, size_t n, void* self) {
    static_cast<CurlTransfer*>(self)->header(data, size * n);
    return size * n;
}

size_t CurlTransfer::onRead(char* buffer, size_t size, size_t n, void* self) {
    auto* t = static_cast<CurlTransfer*>(self);
    const ssize_t got = t->body_.read(buffer, std::min(size * n, kUploadChunk));
    if (got >= 0) return static_cast<size_t>(got);
    // Curl reports only an aborted callback, so the flag lets finish name the body file as the
    // cause. A read of 0 is no failure: it tells curl the body has ended.
    t->readFailed_ = true;
    return CURL_READFUNC_ABORT;
}

int CurlTransfer::onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t ulnow) {
    auto* t = static_cast<CurlTransfer*>(self);
    if (t->tally->cancelled.load(std::memory_order_relaxed)) return 1;  // aborts
    return t->progress(ulnow) ? 0 : 1;
}

// Called once the connection is made (or taken from the cache), before the request goes out: the
// stall limit counts from here.
int CurlTransfer::onConnected(void* self, char* peerIp, char* localIp, int peerPort, int localPort) {
    auto* t = static_cast<CurlTransfer*>(self);
    t->attempt_.connected = true;
    // Looked up anew for each connection, since a redirect can lead to another one. If nothing
    // matches, the empty handle makes progress count the bytes curl handed over.
    t->attempt_.socket = t->sockets_->find(localIp, localPort, peerIp, peerPort);
    // The upload count and its baseline are reset together: lastMoved_ must equal received_ plus
    // acknowledged_, or the next check would see movement where there was none.
    t->acknowledged_ = 0;
    t->lastMoved_ = t->received_;
    t->lastMoveAt_ = std::chrono::steady_clock::now();
    return CURL_PREREQFUNC_OK;
}

// ---- progress ----

bool CurlTransfer::progress(curl_off_t ulnow) {
    if (uploads_) {
        // What the kernel took is not what the peer has: count only what it acknowledged.
        const long waiting = attempt_.connected ? sockets_->unacknowledged(attempt_.socket) : -1;
        // With 8000 bytes handed over and 3000 still queued, 5000 count as acknowledged. The queue
        // also holds request headers and TLS framing, so it can exceed ulnow early on; the floor
        // of 0 keeps that from going negative.
        acknowledged_ = waiting < 0 ? static_cast<std::int64_t>(ulnow)
                                    : std::max<std::int64_t>(0, static_cast<std::int64_t>(ulnow) - waiting);
    }
    if (attempt_.connected) {
        const auto now = std::chrono::steady_clock::now();
        // Both directions add up, so a server that is slow to answer but still taking the upload
        // is not stalled, nor is one sending only headers. Before the connection is made this
        // check is skipped and curl's connect limit rules.
        const std::uint64_t moved = received_ + static_cast<std::uint64_t>(acknowledged_);
        if (moved != lastMoved_) {
            lastMoved_ = moved;
            lastMoveAt_ = now;
        } else if (now - lastMoveAt_ >= stallLimit_) {
            // Returning false makes curl stop with its aborted-by-callback code; this flag is what
            // lets resumes and finish treat it as a timeout.
            stalled_ = true;
            return false;
        }
    }
    publish();
    return true;
}

void CurlTransfer::publish() {
    std::uint64_t bytes = 0;
    std::int64_t total = -1;
    // An upload reports its request body only, whatever the reply brings. A reply file reports the
    // bytes kept across tries, so resuming at 1000 of 5000 goes on from 0.2 instead of falling
    // back to 0.
    if (uploads_) {
        bytes = static_cast<std::uint64_t>(acknowledged_);
        total = body_.size();
    } else if (request_.replyTo == HttpRequest::ReplyTo::File && !attempt_.discard) {
        bytes = fileBytes_;
        total = wholeLength_;
    } else {
        bytes = attempt_.bodyBytes;
        total = attempt_.length;
    }
    // An unknown (-1) or empty total gives 0, which also avoids dividing by zero.
    const double f = total > 0 ? static_cast<double>(bytes) / static_cast<double>(total) : 0.0;
    // The three values are stored one by one without ordering, so a reader may briefly see bytes
    // and total from different calls.
    tally->bytes.store(bytes, std::memory_order_relaxed);
    tally->total.store(total, std::memory_order_relaxed);
    tally->fraction.store(std::clamp(f, 0.0, 1.0), std::memory_order_relaxed);
}

// ---- the reply ----

void CurlTransfer::header(const char* data, std::size_t bytes) {
    // Headers count as movement too, which keeps a long chain of redirects from looking stalled.
    received_ += bytes;
    const std::string_view line = trimmed(std::string_view(data, bytes));
    if (line.substr(0, 5) == "HTTP/") {  // a new reply head: one of a redirect or a 1xx is over
        // Without this reset, the ETag of a redirect could end up as the validator of the final
        // body.
        attempt_.acceptRanges = false;
        attempt_.etag.clear();
        attempt_.lastModified.clear();
        attempt_.contentRange.clear();
        return;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return;
    const std::string_view name = trimmed(line.substr(0, colon));
    const std::string_view value = trimmed(line.substr(colon + 1));
    if (sameWord(name, "Accept-Ranges")) {
        attempt_.acceptRanges = sameWord(value, "bytes");
    } else if (sameWord(name, "ETag")) {
        attempt_.etag = value;
    } else if (sameWord(name, "Last-Modified")) {
        attempt_.lastModified = value;
    } else if (sameWord(name, "Content-Range")) {
        attempt_.contentRange = value;
    }
}

size_t CurlTransfer::write(const char* data, std::size_t bytes) {
    // Decides the destination on the first body bytes, when the final status and headers are
    // known.
    if (!attempt_.begun && !beginBody()) return 0;  // aborts with CURLE_WRITE_ERROR
    received_ += bytes;
    const bool toFile = request_.replyTo == HttpRequest::ReplyTo::File && !attempt_.discard;
    // For a file the cap covers all tries together: with 1000 bytes kept and a cap of 5000, a
    // resumed try may add 4000, and exactly 5000 still passes.
    const std::uint64_t kept = toFile ? fileBytes_ : attempt_.bodyBytes;
    if (kept + bytes > maxReplyBytes_) {
        tooLarge_ = true;
        return 0;
    }
    attempt_.bodyBytes += bytes;
    if (request_.replyTo == HttpRequest::ReplyTo::Memory) {
        reply_.append(data, bytes);
    } else if (toFile) {
        if (!out_->write(std::string_view(data, bytes))) {
            writeFailed_ = true;
            return 0;
        }
        fileBytes_ += bytes;
    }
    return bytes;
}

// The final reply's head is in (its first body byte arrived, or it ended without one): where its
// body goes. For a reply file: on from where the last attempt stopped, or over from the start,
// and only with room for it. False fails the transfer.
bool CurlTransfer::beginBody() {
    // Set before anything can fail, so that finish does not run the decision a second time.
    attempt_.begun = true;
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t length = -1;
    curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    attempt_.length = length;
    // A body announced longer than the cap is refused before a byte of it is taken.
    const bool goesOn = request_.replyTo == HttpRequest::ReplyTo::File && resumed_ > 0 && status == 206;
    // Only a 206 to a resumed request adds to the kept bytes. A 200 starts the file over, so its
    // length is measured against the cap alone.
    const std::uint64_t kept = goesOn ? fileBytes_ : 0;
    if (length >= 0 && kept + static_cast<std::uint64_t>(length) > maxReplyBytes_) {
        tooLarge_ = true;
        return false;
    }
    if (request_.replyTo != HttpRequest::ReplyTo::File) return true;
    if (status < 200 || status >= 300) {
        // The body of an error page is counted but never written, so it cannot end up in the reply
        // file. The reply still carries its status.
        attempt_.discard = true;
        return true;
    }
    if (resumed_ > 0 && status == 206) {
        std::uint64_t first = 0;
        std::int64_t whole = -1;
        // The part must start exactly where the file ends, and a known whole length must not have
        // changed; otherwise two different bodies would be joined. With 1000 bytes kept, "bytes
        // 1000-4999/5000" goes on and "bytes 0-4999/5000" is refused.
        if (!parseContentRange(attempt_.contentRange, first, whole) || first != fileBytes_ ||
            (whole >= 0 && wholeLength_ >= 0 && whole != wholeLength_)) {
            rangeRefused_ = true;
            return false;
        }
        if (whole >= 0) {
            wholeLength_ = whole;
        } else if (length >= 0) {
            // For a whole of "*", the rest is added to what is kept: 1000 + 4000 gives 5000.
            wholeLength_ = static_cast<std::int64_t>(fileBytes_) + length;
        }
    } else if (resumed_ == 0 || status == 200) {
        // The whole body, from its first byte.
        if (fileBytes_ > 0 && (::ftruncate(out_->fd(), 0) != 0 || ::lseek(out_->fd(), 0, SEEK_SET) != 0)) {
            writeFailed_ = true;
            return false;
        }
        fileBytes_ = 0;
        wholeLength_ = length;
        rangesOffered_ = attempt_.acceptRanges;
        // If-Range takes a strong entity tag only; a date otherwise.
        const bool strong = !attempt_.etag.empty() && attempt_.etag.rfind("W/", 0) != 0;
        // Stays empty when the server sent neither, and resumes then refuses to go on.
        validator_ = strong ? attempt_.etag : attempt_.lastModified;
    } else {
        // Another success status, such as 204, does not say how its body relates to the bytes
        // kept.
        rangeRefused_ = true;
        return false;
    }
    return haveRoom(length);
}

bool CurlTransfer::haveRoom(std::int64_t announced) {
    // With both values at 0 the caller asked for no check.
    if (request_.roomKept == 0 && request_.roomUnannounced == 0) return true;
    struct statvfs s {};
    if (::statvfs(directoryOf(request_.replyFile).c_str(), &s) != 0) return true;  // unknown: no reason to refuse
    const std::uint64_t body = announced >= 0 ? static_cast<std::uint64_t>(announced) : request_.roomUnannounced;
    // On a resumed try announced is only the remainder, as the kept bytes already take up disk
    // space: 4000 to come and 10000 to keep free need 14000.
    const std::uint64_t need = saturatingSum(body, request_.roomKept);
    const std::uint64_t free = StatvfsFreeSpace::usableBytes(s);
    if (free >= need) return true;
    noRoom_ = true;
    freeBytes_ = free;
    neededBytes_ = need;
    return false;
}

bool CurlTransfer::resumes(int code) {
    // Only a GET to a file goes on: its bytes are on disk, and asking again has no effect on the
    // server. True means the handle is set for another run; on false the caller's next step is
    // finish.
    if (request_.replyTo != HttpRequest::ReplyTo::File || request_.method != "GET") return false;
    // None of these ends would change with another try.
    if (tally->cancelled.load(std::memory_order_relaxed) || tooLarge_ || writeFailed_ || rangeRefused_ || noRoom_)
        return false;
    // Only a try that brought bytes of a success earns another.
    if (!attempt_.begun || attempt_.discard || attempt_.bodyBytes == 0) return false;
    const bool cut = stalled_ || code == CURLE_PARTIAL_FILE || code == CURLE_RECV_ERROR || code == CURLE_SEND_ERROR ||
                     code == CURLE_OPERATION_TIMEDOUT || code == CURLE_HTTP2 || code == CURLE_HTTP2_STREAM;
    // Needs a server that offered ranges and a validator to prove that the body is still the same.
    // maxResumes_ counts the extra tries, so 5 allows six in all.
    if (!cut || !rangesOffered_ || validator_.empty() || resumed_ >= maxResumes_) return false;

    curl_slist* headers = nullptr;
    // Copied from the original list, not from the last resumed one, so that there is one If-Range
    // however often the transfer resumes.
    for (const curl_slist* h = headers_; h; h = h->next) headers = curl_slist_append(headers, h->data);
    headers = curl_slist_append(headers, ("If-Range: " + validator_).c_str());
    if (!headers) return false;
    if (resumeHeaders_) curl_slist_free_all(resumeHeaders_);
    resumeHeaders_ = headers;
    // An open range: with 1000 bytes kept, "1000-" asks for byte 1000 to the end.
    range_ = std::to_string(fileBytes_) + "-";
    curl_easy_setopt(easy_, CURLOPT_RANGE, range_.c_str());
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, resumeHeaders_);
    ++resumed_;
    // Clears bodyBytes, so the next try must bring bytes of its own to earn another.
    startAttempt();
    // Left set, this would make finish report a timeout even after a resumed try succeeded.
    stalled_ = false;
    errorText_[0] = '\0';
    return true;
}

HttpReply CurlTransfer::finish(int code) {
    // A reply without a body byte decides its body's fate here.
    if (code == CURLE_OK && !attempt_.begun && !beginBody()) code = CURLE_WRITE_ERROR;
    HttpReply r;
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    r.status = static_cast<int>(status);
    // These override curl's code, which says only that a callback aborted or a write failed.
    if (stalled_) code = CURLE_OPERATION_TIMEDOUT;
    if (rangeRefused_) code = CURLE_RANGE_ERROR;
    r.transportError = code;
    r.timedOut = code == CURLE_OPERATION_TIMEDOUT;
    const bool toFile = request_.replyTo == HttpRequest::ReplyTo::File && !attempt_.discard;
    r.bodyBytes = toFile ? fileBytes_ : attempt_.bodyBytes;
    if (code != CURLE_OK) {
        // Several of these flags end in the same curl code, so they are asked before its text.
        // noRoom_ and rangeRefused_ also come from beginBody, whose false curl sees as a write
        // error.
        if (tooLarge_) {
            r.error = "reply body larger than " + std::to_string(maxReplyBytes_) + " bytes";
        } else if (readFailed_) {
            r.error = "cannot read the body file";
        } else if (noRoom_) {
            r.error = "no room for the reply file: " + std::to_string(freeBytes_) + " bytes free, " +
                      std::to_string(neededBytes_) + " needed";
        } else if (writeFailed_) {
            r.error = "cannot write the reply file";
        } else if (rangeRefused_) {
            r.error = "the server did not go on from byte " + std::to_string(fileBytes_);
        } else if (stalled_) {
            r.error = "no byte moved for " + std::to_string(stallLimit_.count()) + " ms";
        } else {
            r.error = errorText_[0] ? errorText_ : curl_easy_strerror(static_cast<CURLcode>(code));
        }
    }
    r.noRoom = noRoom_;
    r.freeBytes = freeBytes_;
    r.neededBytes = neededBytes_;
    r.ok = code == CURLE_OK && status >= 200 && status < 300;
    if (request_.replyTo == HttpRequest::ReplyTo::Memory) {
        // Handed over even on failure, so the caller can read an error page or the part that
        // arrived.
        r.body = std::move(reply_);
    } else if (r.ok) {
        // Can still turn ok to false, and must run before dropTemp because it commits out_.
        checkBody(r);
    }
    publish();
    dropTemp();
    return r;
}

// A body kept out of memory must be there whole (an empty one is); a reply file then replaces the
// old one.
void CurlTransfer::checkBody(HttpReply& r) {
    const auto fail = [&r](int code, std::string why) {
        r.ok = false;
        r.transportError = code;
        r.error = std::move(why);
    };
    const bool toFile = request_.replyTo == HttpRequest::ReplyTo::File;
    const std::uint64_t got = toFile ? fileBytes_ : attempt_.bodyBytes;
    const std::int64_t announced = toFile ? wholeLength_ : attempt_.length;
    // With an unknown length (-1) there is nothing to compare, and curl's success is taken as the
    // end of the body.
    if (announced >= 0 && got != static_cast<std::uint64_t>(announced))
        return fail(CURLE_PARTIAL_FILE, "reply body shorter than announced");
    if (!toFile) return;
    // Reached only with a complete success body, so a failed transfer leaves an existing file at
    // the path alone.
    out_->commit(request_.replyFileSync ? AtomicFile::Flush::Durable : AtomicFile::Flush::ByCaller);
    switch (out_->failedStep()) {
        case AtomicFile::Step::None:
        case AtomicFile::Step::FlushFolder:  // in place all the same
            return;
        case AtomicFile::Step::Flush:
            return fail(CURLE_WRITE_ERROR, "cannot flush the reply file");
        case AtomicFile::Step::Put:
            return fail(CURLE_WRITE_ERROR, "cannot put the reply file in place");
        default:
            return fail(CURLE_WRITE_ERROR, "cannot write the reply file");
    }
}

}  // namespace tolmo
