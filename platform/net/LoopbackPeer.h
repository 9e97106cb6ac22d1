#pragma once
// Who is at the other end of a loopback TCP connection. A server that listens on 127.0.0.1 for
// its own user's programs only takes a connection whose peer socket that user owns: the kernel
// lists every TCP socket of the machine with its owner (/proc/net/tcp and /proc/net/tcp6), and
// the peer's is the one whose addresses are the connection's, swapped.

#include <string>

namespace ve::platform {

// Whether the peer of the connected loopback socket `fd` belongs to this process's effective
// user. False, with the peer ("127.0.0.1:PORT") and the reason in `why`, when it belongs to
// another user or cannot be found (its end already closed, or not on this machine).
bool loopbackPeerIsOurs(int fd, std::string& why);

}  // namespace ve::platform
