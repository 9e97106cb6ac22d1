// Arbitrary text as the login-server address ("a.b.c.d" or "a.b.c.d:port"). A refused text
// leaves the address as it was; an accepted one is exactly a dotted IPv4 host, or that host, a
// colon and the decimal digits of a port from 1 to 65535.
#include "Classes/core/LoginServerAddress.h"
#include "Classes/net/NetLog.h"
#include "platform/net/TcpSocket.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        net::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    LoginServerAddress& address = LoginServerAddress::instance();
    address.reset();
    const std::string before = address.host();
    const unsigned short beforePort = address.port();

    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!address.set(text)) {
        if (address.host() != before || address.port() != beforePort)
            abort();
        return 0;
    }
    const std::string& host = address.host();
    if (host.find('\0') != std::string::npos || !ve::platform::isDottedIPv4(host) || address.port() == 0)
        abort();
    if (text == host)
        return address.port() == LoginServerAddress::DEFAULT_PORT ? 0 : (abort(), 0);
    if (text.compare(0, host.size() + 1, host + ":") != 0)
        abort();
    const std::string digits = text.substr(host.size() + 1);
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos ||
        std::stoul(digits) != address.port())
        abort();
    return 0;
}
