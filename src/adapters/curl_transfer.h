#pragma once
// One transfer of the curl adapter: a request's easy handle with its body, where its reply goes,
// its time limits by progress, the resumption of a reply file cut short and the room that file
// needs. Built on the frame thread, then used by the transfer thread only; the two share a tally.
#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "adapters/atomic_file.h"
#include "adapters/curl_sockets.h"
#include "adapters/upload_body.h"
#include "core/platform/http.h"

namespace tolmo {

// What the frame thread reads of a running transfer, and its word that nobody waits any more.
struct CurlTally {
    std::atomic<double> fraction{0.0};
    std::atomic<std::uint64_t> bytes{0};
    std::atomic<std::int64_t> total{-1};
    std::atomic<bool> cancelled{false};
};

struct CurlLimits {
    long connectTimeoutMs = 0;
    long stallTimeoutMs = 0;
    std::size_t maxReplyBytes = 0;
    int maxRedirects = 0;
    int maxResumes = 0;
};

class CurlTransfer {
public:
    // The transfer of `request`; null when it cannot start, with the reply it gets in `refusal`.
    static std::unique_ptr<CurlTransfer> make(HttpRequest request, const CurlLimits& limits, CurlSockets& sockets,
                                              HttpReply& refusal);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    std::uint64_t id = 0;
    std::shared_ptr<CurlTally> tally = std::make_shared<CurlTally>();
    const HttpRequest& request() const { return request_; }
    CURL* easy() const { return easy_; }

    // As it first enters the multi handle: its first attempt begins, and the reply file's
    // temporary is made. False: that cannot be made.
    bool open();
    // Curl ended an attempt with `code`. True when a reply file cut short goes on from where it
    // stopped: the handle is set for that and enters the multi handle again.
    bool resumes(int code);
    // The reply once no attempt follows; a reply file is put in place here.
    HttpReply finish(int code);

private:
    CurlTransfer() = default;
    bool setUp(const CurlLimits& limits, HttpReply& refusal);
    void startAttempt();

    static size_t onWrite(char* data, size_t size, size_t n, void* self);
    static size_t onHeader(char* data, size_t size, size_t n, void* self);
    static size_t onRead(char* buffer, size_t size, size_t n, void* self);
    static int onProgress(void* self, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow);
    static int onConnected(void* self, char* peerIp, char* localIp, int peerPort, int localPort);

    size_t write(const char* data, std::size_t bytes);
    void header(const char* data, std::size_t bytes);
    bool progress(curl_off_t ulnow);
    bool beginBody();
    bool haveRoom(std::int64_t announced);
    void publish();
    void checkBody(HttpReply& r);
    void dropTemp();

    HttpRequest request_;
    CURL* easy_ = nullptr;
    CurlSockets* sockets_ = nullptr;
    std::chrono::milliseconds stallLimit_{0};
    bool countsFromStart_ = false;
    std::size_t maxReplyBytes_ = 0;
    int maxResumes_ = 0;
    curl_slist* headers_ = nullptr;        // the request's own
    curl_slist* resumeHeaders_ = nullptr;  // and If-Range, for a resumed attempt
    std::string range_;
    char errorText_[CURL_ERROR_SIZE] = {};

    UploadBody body_;
    bool uploads_ = false;  // progress follows what is sent rather than what arrives
    std::string reply_;     // ReplyTo::Memory

    // The reply file's temporary, what it holds, and the length of the whole body once announced.
    std::optional<AtomicFile> out_;
    std::uint64_t fileBytes_ = 0;
    std::int64_t wholeLength_ = -1;
    // Resumption: offered by the reply that started the file, with the validator it gave.
    bool rangesOffered_ = false;
    std::string validator_;
    int resumed_ = 0;

    // One attempt: a connection, a request, its reply.
    struct Attempt {
        bool connected = false;
        CurlSockets::Handle socket;
        bool acceptRanges = false;  // of the latest reply head
        std::string etag, lastModified, contentRange;
        bool begun = false;        // the body's fate is decided
        bool discard = false;      // not a success: counted, not kept in the file
        std::int64_t length = -1;  // of its body, as announced
        std::uint64_t bodyBytes = 0;
    } attempt_;

    // Progress: bytes received (heads included) and sent bodies acknowledged by the peer.
    std::uint64_t received_ = 0;
    std::int64_t acknowledged_ = 0;
    std::uint64_t lastMoved_ = 0;
    std::chrono::steady_clock::time_point lastMoveAt_;

    bool stalled_ = false;
    bool tooLarge_ = false;
    bool readFailed_ = false;
    bool writeFailed_ = false;
    bool rangeRefused_ = false;
    bool noRoom_ = false;
    std::uint64_t freeBytes_ = 0;
    std::uint64_t neededBytes_ = 0;
};

}  // namespace tolmo
