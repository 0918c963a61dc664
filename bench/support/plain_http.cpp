/*
 * Sends many POSTs through one curl multi handle, or one blocking GET through a single easy
 * handle. postAll fills a window of requests, then loops: curl moves the transfers on, each
 * finished one is counted and replaced by the next post, and the loop sleeps until a socket is
 * ready. All its requests share one header list. getBody gathers the reply through a write
 * callback, while postAll drops reply bodies and looks only at the result and the status.
 */
#include "support/plain_http.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace tolmo::bench {

namespace {

// Requests handed to curl at once per connection: enough that a connection never waits for the
// loop, few enough that curl's queue of waiting handles stays short.
constexpr long kRequestsPerConnection = 4;

// curl takes any return value other than the number of bytes offered as a write error and aborts
// the transfer, so the full count goes back.
size_t keep(char* data, size_t size, size_t n, void* out) {
    static_cast<std::string*>(out)->append(data, size * n);
    return size * n;
}

// Without a callback of its own curl would write the reply bodies to standard output, among the
// benchmark's results.
size_t ignore(char*, size_t size, size_t n, void*) {
    return size * n;
}

// curl does not copy the list given to CURLOPT_HTTPHEADER, so it must outlive the transfers that
// use it; the destructor frees it when postAll returns, after the multi handle's cleanup.
struct Headers {
    curl_slist* list = nullptr;
    ~Headers() { curl_slist_free_all(list); }
};

}  // namespace

PlainRun postAll(const std::vector<PlainPost>& posts, const std::vector<std::string>& headers, long connections,
                 long timeoutMs) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    PlainRun run;
    Headers list;
    for (const std::string& h : headers) list.list = curl_slist_append(list.list, h.c_str());
    // A name with nothing after the colon removes that header. Otherwise curl may send "Expect:
    // 100-continue" with larger bodies and wait for the server's go-ahead, which would be timed
    // too.
    list.list = curl_slist_append(list.list, "Expect:");

    CURLM* multi = curl_multi_init();
    curl_multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, connections);

    const auto start = std::chrono::steady_clock::now();
    std::size_t next = 0;
    const auto addNext = [&] {
        const PlainPost& p = posts[next++];
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, p.url.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // curl keeps only this pointer, so `posts` must stay unchanged until the last reply. The
        // explicit size lets a body contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, p.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(p.body.size()));
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list.list);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &ignore);
        curl_multi_add_handle(multi, easy);
    };
    std::size_t inFlight = 0;
    // With 8 connections the window is 32 requests. The lower bound of 1 lets the loop progress
    // even when `connections` is 0.
    const std::size_t window = static_cast<std::size_t>(std::max(1L, connections * kRequestsPerConnection));
    while (next < posts.size() && inFlight < window) {
        addNext();
        ++inFlight;
    }
    while (inFlight > 0) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) break;
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            if (msg->data.result == CURLE_OK && status >= 200 && status < 300) {
                ++run.ok;
            } else if (run.firstError.empty()) {
                run.firstError = msg->data.result != CURLE_OK ? curl_easy_strerror(msg->data.result)
                                                              : "status " + std::to_string(status);
            }
            // Removing the handle invalidates `msg`, so its result and handle are read before
            // this.
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
            --inFlight;
            if (next < posts.size()) {
                addNext();
                ++inFlight;
            }
        }
        if (inFlight > 0) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    curl_multi_cleanup(multi);
    return run;
}

std::string getBody(const std::string& url, std::string& error) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    std::unique_ptr<CURL, void (*)(CURL*)> easy(curl_easy_init(), curl_easy_cleanup);
    std::string body;
    curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_NOSIGNAL, 1L);
    // Makes a status of 400 or above a failed transfer, so that an error page is not returned as
    // the body.
    curl_easy_setopt(easy.get(), CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy.get(), CURLOPT_TIMEOUT_MS, 60000L);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, &keep);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &body);
    const CURLcode code = curl_easy_perform(easy.get());
    // `error` is written only on failure, so a caller that tests it must pass it in empty. A
    // partly received body is dropped.
    if (code != CURLE_OK) {
        error = "GET " + url + ": " + curl_easy_strerror(code);
        return {};
    }
    return body;
}

}  // namespace tolmo::bench
