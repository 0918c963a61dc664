#pragma once
// Reaches a connection from inside its handler: cpp-httplib hands handlers no socket, so the
// socket is found by its two ports among the process's descriptors.
namespace tolmo::sim {

// The descriptor of the connection between the two ports, or -1.
int findConnection(int localPort, int remotePort);

// Ends a connection in the middle of an answer: after the head and the first byte of a body that
// announces 4096. True when the connection was found and shut down.
bool dropConnection(int localPort, int remotePort);

// True when the peer has closed its side, or the connection failed; never consumes bytes.
bool peerClosed(int fd);

}  // namespace tolmo::sim
