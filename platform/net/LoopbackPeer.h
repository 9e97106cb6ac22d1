#pragma once
// Who is at the other end of a loopback TCP connection. A server that listens on 127.0.0.1 for
// its own user's programs only takes a connection whose peer socket that user owns. The kernel
// is asked (sock_diag) for the one socket whose local end is the connection's remote end and
// whose remote end is its local one: only a connected (established) socket tells its owner; a
// closing one is kept by the kernel after its program let it go, with no owner to tell.

#include <string>

namespace ve::platform {

// Whether the peer of the connected loopback socket `fd` belongs to this process's effective
// user. False, with the peer ("127.0.0.1:PORT") and the reason in `why`, when it belongs to
// another user, is no longer established (its program closed it), cannot be found (not on
// this machine) or its owner cannot be told.
bool loopbackPeerIsOurs(int fd, std::string& why);

}  // namespace ve::platform
