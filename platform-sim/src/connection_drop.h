#pragma once
// Ends a connection from inside its handler, before any answer is written. cpp-httplib hands
// handlers no socket, so the socket is found by its two ports among the process's descriptors.
namespace tolmo::sim {

// True when the connection was found and shut down.
bool dropConnection(int localPort, int remotePort);

}  // namespace tolmo::sim
