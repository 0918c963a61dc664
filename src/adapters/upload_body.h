#pragma once
// The body of a request as curl asks for it, piece by piece: from memory, from a file, or a file's
// bytes in Base64 between a prefix and a suffix, encoded while they are sent so that the file is
// never read whole.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/platform/http.h"

namespace tolmo {

class UploadBody {
public:
    UploadBody() = default;
    ~UploadBody();
    UploadBody(const UploadBody&) = delete;
    UploadBody& operator=(const UploadBody&) = delete;

    // Reads from `request` (which must outlive it) and opens its body file, if any; false when
    // that file cannot be read.
    bool open(const HttpRequest& request);
    bool streamed() const { return fd_ >= 0; }
    // Bytes it gives in all.
    std::int64_t size() const { return size_; }
    // Up to `room` bytes into `buffer`, 0 at the end; -1 on a read error.
    ssize_t read(char* buffer, std::size_t room);

private:
    ssize_t readBase64(char* buffer, std::size_t room);
    bool stageNext();

    const HttpRequest* request_ = nullptr;
    int fd_ = -1;
    std::int64_t size_ = 0;
    std::size_t memoryOffset_ = 0;
    bool failed_ = false;
    // A Base64 body: the piece being handed out, and how far the body has got.
    enum class Piece { Prefix, File, Suffix, Done } piece_ = Piece::Prefix;
    std::string staged_;
    std::size_t stagedOffset_ = 0;
};

}  // namespace tolmo
