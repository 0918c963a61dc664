/*
 * Opens and closes sockets on curl's behalf and keeps a map from descriptor to serial number, so
 * that the two ends of a connection lead back to its socket. The callbacks get the map's object as
 * their data pointer; find gives out descriptor and serial, and unacknowledged takes them back to
 * ask the kernel about the send queue. The map has no lock, so all these calls belong on one
 * thread.
 */
#include "adapters/curl_sockets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#if defined(__linux__)
#include <linux/sockios.h>
#endif

#include <string>

namespace tolmo {

namespace {

// Address and port of one end of a socket.
bool endOf(int fd, bool local, std::string& ip, int& port) {
    sockaddr_storage sa{};
    socklen_t len = sizeof sa;
    const int rc = local ? ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len)
                         : ::getpeername(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    if (rc != 0) return false;
    char text[INET6_ADDRSTRLEN] = {};
    if (sa.ss_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(&sa);
        ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
        port = ntohs(in->sin_port);
    } else if (sa.ss_family == AF_INET6) {
        const auto* in = reinterpret_cast<const sockaddr_in6*>(&sa);
        ::inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text);
        port = ntohs(in->sin6_port);
    } else {
        return false;
    }
    ip = text;
    return true;
}

}  // namespace

curl_socket_t CurlSockets::open(void* self, curlsocktype, struct curl_sockaddr* address) {
    auto* s = static_cast<CurlSockets*>(self);
    const int fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (fd < 0) return CURL_SOCKET_BAD;
    // Serials only go up: if descriptor 12 is closed and handed out again, a handle holding 12 and
    // serial 3 no longer matches the new entry, say 12 and 8.
    s->open_[fd] = s->next_++;
    return fd;
}

int CurlSockets::close(void* self, curl_socket_t fd) {
    static_cast<CurlSockets*>(self)->open_.erase(fd);
    return ::close(fd);
}

CurlSockets::Handle CurlSockets::find(const char* localIp, int localPort, const char* peerIp, int peerPort) const {
    for (const auto& [fd, serial] : open_) {
        std::string ip;
        int port = 0;
        if (!endOf(fd, true, ip, port) || port != localPort || ip != localIp) continue;
        // A socket that is not connected has no peer name, so endOf fails and the loop passes over
        // it.
        if (!endOf(fd, false, ip, port) || port != peerPort || ip != peerIp) continue;
        return {fd, serial};
    }
    return {};
}

long CurlSockets::unacknowledged(Handle h) const {
#if defined(SIOCOUTQ)
    const auto it = open_.find(h.fd);
    if (it == open_.end() || it->second != h.serial) return -1;
    int waiting = 0;
    if (::ioctl(h.fd, SIOCOUTQ, &waiting) != 0) return -1;
    return waiting;
#else
    (void)h;
    return -1;
#endif
}

}  // namespace tolmo
