#pragma once
// An Http made when it is first needed: the transport behind it (libcurl and the libraries it
// opens, their set-up, a transfer thread) costs nothing to a start that sends nothing. While held
// (the app holds it until its window has drawn its first frame), requests wait; released, they go
// out in the order they were sent, and their replies reach their routines a frame later. A request
// whose result is dropped while it waits is never sent; one dropped after is cancelled as usual.
#include <functional>
#include <memory>
#include <vector>

#include "core/platform/http.h"

namespace tolmo {

class Scheduler;

class DeferredHttp final : public Http {
public:
    using Make = std::function<std::unique_ptr<Http>()>;

    DeferredHttp(Scheduler& scheduler, Make make);
    ~DeferredHttp() override;
    DeferredHttp(const DeferredHttp&) = delete;
    DeferredHttp& operator=(const DeferredHttp&) = delete;

    void hold() { held_ = true; }
    // Makes the transport if a request waits for it, and sends what waits.
    void release();
    bool made() const { return made_ != nullptr; }

    AsyncResult<HttpReply> send(HttpRequest request, std::shared_ptr<HttpProgress> progress = nullptr) override;

private:
    struct Waiting {
        HttpRequest request;
        std::shared_ptr<HttpProgress> progress;
        AsyncPromise<HttpReply> promise;
    };
    struct Relayed {
        AsyncResult<HttpReply> reply;
        AsyncPromise<HttpReply> promise;
    };
    Http& transport();
    void relay();

    Scheduler& scheduler_;
    Make make_;
    std::unique_ptr<Http> made_;
    bool held_ = false;
    std::vector<Waiting> waiting_;
    std::vector<Relayed> relayed_;
    int hook_ = -1;
};

}  // namespace tolmo
