// The frame reader fed an arbitrary byte stream through a socket pair. No frame may be
// handed out beyond the caller's limit, and the reader must end instead of spinning.
#include "Classes/net/TcpConnector.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the connection: login frames up to 4096 bytes, game up to 8192.
    const unsigned short limit = (data[0] & 1) ? 4096 : 8192;
    ++data;
    --size;

    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0)
        return 0;
    static TcpConnector connector;
    connector.adoptConnected(fds[0]);
    size_t written = 0;
    while (written < size) {
        ssize_t n = write(fds[1], data + written, size - written);
        if (n <= 0)
            break;
        written += static_cast<size_t>(n);
    }
    shutdown(fds[1], SHUT_WR);

    std::vector<char> out(limit);
    for (size_t round = 0; round < size + 8; ++round) {
        unsigned short length = limit;
        if (connector.recvData(out.data(), length)) {
            if (length + 2 > limit || length < 2)
                abort();
            continue;
        }
        if (connector.getState() != TcpConnector::STATE_CONNECTED)
            break;
    }
    connector.close();
    close(fds[1]);
    return 0;
}
