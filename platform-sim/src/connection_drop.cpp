#include "connection_drop.h"

#include "text_util.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <filesystem>

namespace tolmo::sim {

bool dropConnection(int localPort, int remotePort) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        auto fd = parseInt(entry.path().filename().string());
        if (!fd) continue;
        sockaddr_in local{}, peer{};
        socklen_t localLen = sizeof local, peerLen = sizeof peer;
        if (getsockname(*fd, reinterpret_cast<sockaddr*>(&local), &localLen) != 0 || local.sin_family != AF_INET)
            continue;
        if (getpeername(*fd, reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0) continue;
        if (ntohs(local.sin_port) != localPort || ntohs(peer.sin_port) != remotePort) continue;
        shutdown(*fd, SHUT_RDWR);
        return true;
    }
    return false;
}

}  // namespace tolmo::sim
