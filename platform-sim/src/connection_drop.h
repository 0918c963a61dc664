#pragma once
// Ends a connection from inside its handler in the middle of an answer: after the head and the
// first byte of a body that announces 4096. cpp-httplib hands handlers no socket, so the socket
// is found by its two ports among the process's descriptors.
namespace tolmo::sim {

// True when the connection was found and shut down.
bool dropConnection(int localPort, int remotePort);

}  // namespace tolmo::sim
