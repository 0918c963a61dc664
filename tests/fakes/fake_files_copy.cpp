// FakeFiles' copies from outside the directory.
#include "fakes/fake_files.h"

namespace tolmo::test {

// Copies bytes from the test's `outside` lookup into the fake's own files. A request is answered
// at once, or parked with its promise until releaseCopies runs it through the same copyIn. A
// parked copy therefore reads its source and counts in copies_ at release.
AsyncResult<CopyResult> FakeFiles::copyInSoon(const std::string& source, const std::string& path,
                                              std::uint64_t maxBytes) {
    if (!holdCopies_) return readyAsync(copyIn(source, path, maxBytes));
    auto [promise, result] = makeAsync<CopyResult>();
    heldCopies_.push_back({source, path, maxBytes, std::move(promise)});
    return std::move(result);
}

void FakeFiles::releaseCopies() {
    // Emptied first, so a copy parked while these promises are set waits for the next release
    // instead of growing the list being walked.
    std::vector<HeldCopy> held = std::move(heldCopies_);
    heldCopies_.clear();
    for (HeldCopy& h : held) h.promise.set(copyIn(h.source, h.path, h.maxBytes));
}

CopyResult FakeFiles::copyIn(const std::string& source, const std::string& path, std::uint64_t maxBytes) {
    ++copies_;
    CopyResult out;
    const std::optional<Bytes> bytes = outside ? outside(source) : std::nullopt;
    if (!bytes) {
        out.status = fail("No such file or directory");
        out.sourceFault = true;
        return out;
    }
    if (bytes->size() > maxBytes) {
        out.status = fail("file too large: " + source);
        out.sourceFault = true;
        return out;
    }
    out.status = writeAll(path, *bytes);
    // A failed write leaves sourceFault unset here, which tells it from a missing or oversized
    // source.
    if (out.status) out.bytes = bytes->size();
    return out;
}

}  // namespace tolmo::test
