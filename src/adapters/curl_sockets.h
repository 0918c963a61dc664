#pragma once
// The sockets curl opens for the adapter's transfers, through curl's open and close callbacks, so
// that a transfer finds the one of its connection and asks how much of what it sent the peer still
// has to acknowledge. Used on the transfer thread.
#include <curl/curl.h>

#include <cstdint>
#include <unordered_map>

namespace tolmo {

class CurlSockets {
public:
    struct Handle {
        curl_socket_t fd = CURL_SOCKET_BAD;
        std::uint64_t serial = 0;  // tells a socket from a later one with the same number
    };
    static curl_socket_t open(void* self, curlsocktype purpose, struct curl_sockaddr* address);
    static int close(void* self, curl_socket_t fd);
    // The socket between these two ends, or none.
    Handle find(const char* localIp, int localPort, const char* peerIp, int peerPort) const;
    // Bytes sent on it and not acknowledged yet; -1 when that cannot be read.
    long unacknowledged(Handle h) const;

private:
    std::unordered_map<curl_socket_t, std::uint64_t> open_;
    std::uint64_t next_ = 1;
};

}  // namespace tolmo
