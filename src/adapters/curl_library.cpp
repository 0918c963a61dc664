// The entry points of libcurl the adapter calls, each forwarding to libcurl opened on the first
// call: the program does not link libcurl, so the library and the many it brings (TLS, LDAP, SSH,
// Kerberos...) load when HTTP is first used, not before the start's first frame. Without libcurl
// every call fails as curl reports a failed set-up, and a poll waits out its time as if idle.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdarg>
#include <mutex>
#include <thread>

namespace {

struct Library {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_setopt) multi_setopt = nullptr;
    decltype(&::curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    bool loaded = false;
};

template <class F>
bool find(void* handle, const char* name, F& out) {
    out = reinterpret_cast<F>(::dlsym(handle, name));
    return out != nullptr;
}

// Opened once, and kept open: the adapter's transfers may run until the program ends.
const Library& library() {
    static Library lib;
    static std::once_flag once;
    std::call_once(once, [] {
        void* h = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!h) return;
        Library l;
        const bool all =
            find(h, "curl_global_init", l.global_init) && find(h, "curl_easy_init", l.easy_init) &&
            find(h, "curl_easy_cleanup", l.easy_cleanup) && find(h, "curl_easy_setopt", l.easy_setopt) &&
            find(h, "curl_easy_getinfo", l.easy_getinfo) && find(h, "curl_easy_strerror", l.easy_strerror) &&
            find(h, "curl_multi_init", l.multi_init) && find(h, "curl_multi_cleanup", l.multi_cleanup) &&
            find(h, "curl_multi_add_handle", l.multi_add_handle) &&
            find(h, "curl_multi_remove_handle", l.multi_remove_handle) &&
            find(h, "curl_multi_perform", l.multi_perform) && find(h, "curl_multi_poll", l.multi_poll) &&
            find(h, "curl_multi_info_read", l.multi_info_read) && find(h, "curl_multi_setopt", l.multi_setopt) &&
            find(h, "curl_multi_wakeup", l.multi_wakeup) && find(h, "curl_slist_append", l.slist_append) &&
            find(h, "curl_slist_free_all", l.slist_free_all);
        if (!all) return;
        l.loaded = true;
        lib = l;
    });
    return lib;
}

// The value after an option, of the type its number says (curl's own rule for its options).
template <class Handle, class Option, class Code>
Code setOption(Code (*set)(Handle*, Option, ...), Handle* handle, Option option, va_list args) {
    const long n = static_cast<long>(option);
    if (n < CURLOPTTYPE_OBJECTPOINT) return set(handle, option, va_arg(args, long));
    if (n < CURLOPTTYPE_FUNCTIONPOINT) return set(handle, option, va_arg(args, void*));
    if (n < CURLOPTTYPE_OFF_T) return set(handle, option, va_arg(args, void (*)()));
    if (n < CURLOPTTYPE_BLOB) return set(handle, option, va_arg(args, curl_off_t));
    return set(handle, option, va_arg(args, void*));
}

}  // namespace

extern "C" {

CURLcode curl_global_init(long flags) {
    const Library& l = library();
    return l.loaded ? l.global_init(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init() {
    const Library& l = library();
    return l.loaded ? l.easy_init() : nullptr;
}

void curl_easy_cleanup(CURL* curl) {
    const Library& l = library();
    if (l.loaded) l.easy_cleanup(curl);
}

// curl.h declares the last named parameter of these variadic calls as an enum; clang warns that an
// enum may be promoted, but curl's option enums are ints, which promotion leaves as they are.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wvarargs"
#endif

CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
    const Library& l = library();
    if (!l.loaded) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, option);
    const CURLcode code = setOption(l.easy_setopt, curl, option, args);
    va_end(args);
    return code;
}

CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
    const Library& l = library();
    if (!l.loaded) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, info);
    void* out = va_arg(args, void*);  // every CURLINFO takes a pointer to its value
    va_end(args);
    return l.easy_getinfo(curl, info, out);
}

const char* curl_easy_strerror(CURLcode code) {
    const Library& l = library();
    return l.loaded ? l.easy_strerror(code) : "libcurl (libcurl.so.4) could not be loaded";
}

CURLM* curl_multi_init() {
    const Library& l = library();
    return l.loaded ? l.multi_init() : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi) {
    const Library& l = library();
    return l.loaded ? l.multi_cleanup(multi) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* curl) {
    const Library& l = library();
    return l.loaded ? l.multi_add_handle(multi, curl) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* curl) {
    const Library& l = library();
    return l.loaded ? l.multi_remove_handle(multi, curl) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
    const Library& l = library();
    if (l.loaded) return l.multi_perform(multi, running);
    if (running) *running = 0;
    return CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_poll(CURLM* multi, struct curl_waitfd fds[], unsigned int count, int timeoutMs, int* ready) {
    const Library& l = library();
    if (l.loaded) return l.multi_poll(multi, fds, count, timeoutMs, ready);
    std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    if (ready) *ready = 0;
    return CURLM_BAD_HANDLE;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* queued) {
    const Library& l = library();
    if (l.loaded) return l.multi_info_read(multi, queued);
    if (queued) *queued = 0;
    return nullptr;
}

CURLMcode curl_multi_setopt(CURLM* multi, CURLMoption option, ...) {
    const Library& l = library();
    if (!l.loaded) return CURLM_BAD_HANDLE;
    va_list args;
    va_start(args, option);
    const CURLMcode code = setOption(l.multi_setopt, multi, option, args);
    va_end(args);
    return code;
}

CURLMcode curl_multi_wakeup(CURLM* multi) {
    const Library& l = library();
    return l.loaded ? l.multi_wakeup(multi) : CURLM_BAD_HANDLE;
}

struct curl_slist* curl_slist_append(struct curl_slist* list, const char* text) {
    const Library& l = library();
    return l.loaded ? l.slist_append(list, text) : nullptr;
}

void curl_slist_free_all(struct curl_slist* list) {
    const Library& l = library();
    if (l.loaded) l.slist_free_all(list);
}

}  // extern "C"
