#include "adapters/upload_body.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tolmo {

namespace {

// Raw bytes encoded per refill of a Base64 body: a multiple of 3, so only the last one pads.
constexpr std::size_t kBase64Group = 6000;

void appendBase64(std::string& out, const unsigned char* in, std::size_t n) {
    const std::size_t at = out.size();
    out.resize(at + (n + 2) / 3 * 4 + 1);  // and the NUL that EVP_EncodeBlock ends with
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + at), in, static_cast<int>(n));
    out.resize(at + static_cast<std::size_t>(written));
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

}  // namespace

UploadBody::~UploadBody() {
    if (fd_ >= 0) ::close(fd_);
}

bool UploadBody::open(const HttpRequest& request) {
    request_ = &request;
    if (request.bodyFile.empty()) {
        size_ = static_cast<std::int64_t>(request.body.size());
        return true;
    }
    // Never through a link; a FIFO put in place of the file cannot block the open.
    fd_ = ::open(request.bodyFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    size_ = static_cast<std::int64_t>(st.st_size);
    if (request.bodyFileBase64)
        size_ = static_cast<std::int64_t>(request.bodyPrefix.size() + request.bodySuffix.size()) + (size_ + 2) / 3 * 4;
    return true;
}

ssize_t UploadBody::read(char* buffer, std::size_t room) {
    if (fd_ < 0) {
        const std::size_t take = std::min(room, request_->body.size() - memoryOffset_);
        std::memcpy(buffer, request_->body.data() + memoryOffset_, take);
        memoryOffset_ += take;
        return static_cast<ssize_t>(take);
    }
    if (request_->bodyFileBase64) return readBase64(buffer, room);
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, room);
        if (got >= 0) return got;
        if (errno != EINTR) return -1;
    }
}

ssize_t UploadBody::readBase64(char* buffer, std::size_t room) {
    std::size_t written = 0;
    while (written < room) {
        if (stagedOffset_ == staged_.size() && !stageNext()) break;
        const std::size_t take = std::min(room - written, staged_.size() - stagedOffset_);
        std::memcpy(buffer + written, staged_.data() + stagedOffset_, take);
        stagedOffset_ += take;
        written += take;
    }
    return failed_ ? -1 : static_cast<ssize_t>(written);
}

// The next piece of a Base64 body; false at its end or on a read error.
bool UploadBody::stageNext() {
    staged_.clear();
    stagedOffset_ = 0;
    switch (piece_) {
        case Piece::Prefix:
            staged_ = request_->bodyPrefix;
            piece_ = Piece::File;
            return true;
        case Piece::File: {
            unsigned char raw[kBase64Group];
            const ssize_t got = readFully(fd_, raw, sizeof raw);
            if (got < 0) {
                failed_ = true;
                return false;
            }
            appendBase64(staged_, raw, static_cast<std::size_t>(got));
            if (static_cast<std::size_t>(got) < sizeof raw) piece_ = Piece::Suffix;
            return true;
        }
        case Piece::Suffix:
            staged_ = request_->bodySuffix;
            piece_ = Piece::Done;
            return true;
        case Piece::Done:
            return false;
    }
    return false;
}

}  // namespace tolmo
