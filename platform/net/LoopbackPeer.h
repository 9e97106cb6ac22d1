#pragma once
// Who is at the other end of a loopback TCP connection. A server that listens on 127.0.0.1 for
// its own user's programs only takes a connection whose peer socket that user owns. The kernel
// is asked (sock_diag) for the one socket whose local end is the connection's remote end and
// whose remote end is its local one: only a connected (established) socket tells its owner; a
// closing one is kept by the kernel after its program let it go, with no owner to tell.

#include <string>

#include <sys/types.h>

namespace ve::platform {

// The uid the kernel reports for every user it cannot map into the asking process's user
// namespace (/proc/sys/kernel/overflowuid; 65534 when that cannot be read).
uid_t overflowUser();

// Whether sock_diag can tell this process's effective user from others: not when it is the
// overflow user, as in a user namespace that maps no user to it (`unshare --user`), where every
// user outside is reported as that very uid. False, with the reason in `why`, then: a server
// that takes only its own user's connections cannot tell them there and must refuse them all.
bool ownUserCanBeTold(std::string& why);

// Whether the peer of the connected loopback socket `fd` belongs to this process's effective
// user. False, with the peer ("127.0.0.1:PORT") and the reason in `why`, when it belongs to
// another user, is no longer established (its program closed it), cannot be found (not on
// this machine) or its owner cannot be told (this process's user cannot be told, as above).
bool loopbackPeerIsOurs(int fd, std::string& why);

}  // namespace ve::platform
