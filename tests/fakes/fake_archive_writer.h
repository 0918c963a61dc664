#pragma once
// An archive writer that keeps each request and answers when the test says so: with the digests of
// the data folder's bytes (an archive written), or with a failure.
#include <optional>
#include <vector>

#include "adapters/sha256.h"
#include "core/platform/archive_writer.h"
#include "core/platform/files.h"

namespace tolmo::test {

class FakeArchiveWriter : public ArchiveWriter {
public:
    AsyncResult<ArchiveOutcome> write(ArchiveRequest request) override {
        auto [promise, result] = makeAsync<ArchiveOutcome>();
        requests.push_back(std::move(request));
        promises_.push_back(std::move(promise));
        return std::move(result);
    }

    // Answers the oldest waiting request as a written archive, without the files gone meanwhile
    // (their digest is empty); its manifest goes to `manifest`.
    void succeed(const Files& files, const std::string& path) {
        ArchiveOutcome o;
        const ArchiveRequest& r = requests[answered_];
        for (const ArchiveEntry& e : r.entries) {
            Result<Bytes> bytes = files.readAll(e.file);
            o.digests.push_back(bytes ? sha256Hex(*bytes) : std::string{});
        }
        manifest = r.manifest ? r.manifest(o.digests) : std::string{};
        o.path = path;
        answer(std::move(o));
    }
    void fail(ArchiveFailure failure) {
        ArchiveOutcome o;
        o.failure = failure;
        o.detail = "fake failure";
        answer(std::move(o));
    }

    std::vector<ArchiveRequest> requests;
    std::string manifest;

private:
    void answer(ArchiveOutcome o) { promises_[answered_++].set(std::move(o)); }
    std::vector<AsyncPromise<ArchiveOutcome>> promises_;
    std::size_t answered_ = 0;
};

}  // namespace tolmo::test
