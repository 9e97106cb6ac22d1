#pragma once
// Whether a server takes TCP connections at all, asked with a bare connect that is closed at
// once. The HTTP client asks it before loading its library, so a run whose update server cannot
// be reached (no network, nothing listening) never maps libcurl and its TLS stacks.
#include <atomic>
#include <string>

namespace ve::platform {

enum class ProbeResult {
    Reached,    // the connection stood (and was closed again)
    Refused,    // refused, unreachable, or no socket
    TimedOut,   // no answer within the time given
    Cancelled,  // the flag was set while waiting
};

// `host` is a dotted IPv4 address. Waits at most `timeoutMs`, looking at `cancel` (when given)
// every few milliseconds.
ProbeResult probeServer(const std::string& host, unsigned short port, long timeoutMs,
                        const std::atomic<bool>* cancel = nullptr);

// The dotted IPv4 host and the port of an "http://" or "https://" URL (port 80 or 443 unless
// given); false for any other form, such as a host name.
bool ipv4UrlServer(const std::string& url, std::string& host, unsigned short& port);

// Whether the environment names a proxy for libcurl (http_proxy, https_proxy, all_proxy, in
// either case): the transfer then connects to the proxy, so the server itself is not asked.
bool proxyConfigured();

} // namespace ve::platform
