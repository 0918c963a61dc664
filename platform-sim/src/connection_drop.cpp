#include "connection_drop.h"

#include "text_util.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <filesystem>

namespace tolmo::sim {

int findConnection(int localPort, int remotePort) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        auto fd = parseInt(entry.path().filename().string());
        if (!fd) continue;
        sockaddr_in local{}, peer{};
        socklen_t localLen = sizeof local, peerLen = sizeof peer;
        if (getsockname(*fd, reinterpret_cast<sockaddr*>(&local), &localLen) != 0 || local.sin_family != AF_INET)
            continue;
        if (getpeername(*fd, reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0) continue;
        if (ntohs(local.sin_port) == localPort && ntohs(peer.sin_port) == remotePort) return *fd;
    }
    return -1;
}

bool dropConnection(int localPort, int remotePort) {
    int fd = findConnection(localPort, remotePort);
    if (fd < 0) return false;
    // The head and a first byte of the body first: a client re-sends a kept-alive request that
    // got no answer at all (libcurl does), and would then see the next answer, not the cut.
    static constexpr char kCut[] = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 4096\r\n\r\n{";
    send(fd, kCut, sizeof kCut - 1, MSG_NOSIGNAL);
    shutdown(fd, SHUT_RDWR);
    return true;
}

bool peerClosed(int fd) {
    pollfd p{fd, POLLRDHUP, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL));
}

}  // namespace tolmo::sim
