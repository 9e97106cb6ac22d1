/*
 * Checks whether a TCP server accepts connections, and reads that server's address out of a URL.
 * probeServer starts a non-blocking TcpSocket connect and polls connectResult every 5 ms. It stops
 * when the attempt ends, the deadline passes or the cancel flag is set, and the socket closes as
 * the function returns. ipv4UrlServer supplies its host and port and accepts only a dotted IPv4
 * host. proxyConfigured tells whether the environment sends traffic through a proxy instead.
 */
#include "platform/net/ServerProbe.h"

#include "platform/net/TcpSocket.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace ve::platform {

ProbeResult probeServer(const std::string& host, unsigned short port, long timeoutMs, const std::atomic<bool>* cancel)
{
    TcpSocket socket;
    NetResult result = socket.connect(host.c_str(), port);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (result == NetResult::WouldBlock || result == NetResult::Interrupted) {
        if (cancel && *cancel) return ProbeResult::Cancelled;
        if (std::chrono::steady_clock::now() >= deadline) return ProbeResult::TimedOut;
        // Short waits, so a cancel is seen soon; connectResult polls without waiting.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        result = socket.connectResult();
    }
    // Any Failed, whether from connect or from connectResult, becomes Refused; the socket's errno
    // is not passed on.
    return result == NetResult::Ok ? ProbeResult::Reached : ProbeResult::Refused;
}

bool ipv4UrlServer(const std::string& url, std::string& host, unsigned short& port)
{
    std::string rest;
    unsigned short defaultPort = 0;
    if (url.rfind("http://", 0) == 0) {
        rest = url.substr(7);
        defaultPort = 80;
    } else if (url.rfind("https://", 0) == 0) {
        rest = url.substr(8);
        defaultPort = 443;
    } else {
        return false;
    }
    const std::string authority = rest.substr(0, rest.find_first_of("/?#"));
    const size_t colon = authority.find(':');
    const std::string name = authority.substr(0, colon);
    if (!isDottedIPv4(name)) return false;
    // port is written here, before an explicit port is checked, so it may already hold the default
    // when false is returned below.
    port = defaultPort;
    if (colon != std::string::npos) {
        const std::string digits = authority.substr(colon + 1);
        if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const long value = std::strtol(digits.c_str(), nullptr, 10);
        if (value < 1 || value > 65535) return false;
        port = static_cast<unsigned short>(value);
    }
    host = name;
    return true;
}

bool proxyConfigured()
{
    // Both spellings of each name are checked; a variable that is set but empty counts as unset.
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

} // namespace ve::platform
