/*
 * Keeps the process-wide login server host and port, parsed from "a.b.c.d" or "a.b.c.d:port" text.
 * instance() applies the environment variable once, on first use, and applyArgs then lets the
 * command-line flag override it. A text that fails to parse is logged and leaves the current
 * address as it was.
 */
#include "Classes/core/LoginServerAddress.h"

#include "Classes/net/NetLog.h"
#include "platform/net/TcpSocket.h"

#include <cstdlib>
#include <cstring>

LoginServerAddress& LoginServerAddress::instance()
{
    // A function-local static initialised by a lambda, so applyEnvironment runs exactly once.
    static LoginServerAddress s_instance = [] {
        LoginServerAddress address;
        address.applyEnvironment();
        return address;
    }();
    return s_instance;
}

bool LoginServerAddress::parse(const std::string& text, unsigned short defaultPort, std::string& host,
                               unsigned short& port)
{
    std::string h = text;
    unsigned long p = defaultPort;
    const size_t colon = text.find(':');
    if (colon != std::string::npos) {
        h = text.substr(0, colon);
        const std::string digits = text.substr(colon + 1);
        // Decimal digits only: no sign, no blanks, nothing strtoul would quietly skip.
        const bool decimal = !digits.empty() && digits.size() <= 5 &&
                             digits.find_first_not_of("0123456789") == std::string::npos;
        // Non-decimal text sets p to 0, which the next check rejects; five digits at most keep
        // strtoul from overflowing, and "70000" still fails p > 65535.
        p = decimal ? std::strtoul(digits.c_str(), nullptr, 10) : 0;
        if (p == 0 || p > 65535) {
            net::log("server address \"%s\": bad port", text.c_str());
            return false;
        }
    }
    // Without a colon the whole text is the host and defaultPort is used.
    if (!ve::platform::isDottedIPv4(h)) {
        net::log("server address \"%s\": not a dotted IPv4 address", text.c_str());
        return false;
    }
    host = h;
    port = static_cast<unsigned short>(p);
    return true;
}

bool LoginServerAddress::set(const std::string& text) { return parse(text, DEFAULT_PORT, m_host, m_port); }

bool LoginServerAddress::applyEnvironment()
{
    const char* value = std::getenv(ENV_VAR);
    return value && *value ? set(value) : false;
}

bool LoginServerAddress::applyArgs(int argc, const char* const* argv)
{
    bool applied = false;
    // Each occurrence calls set, so the last one wins and its success is returned; a trailing bare
    // flag with no value is ignored.
    for (int i = 1; i < argc; ++i) {
        const size_t flagLen = std::strlen(FLAG);
        if (std::strcmp(argv[i], FLAG) == 0 && i + 1 < argc)
            applied = set(argv[++i]);
        else if (std::strncmp(argv[i], FLAG, flagLen) == 0 && argv[i][flagLen] == '=')
            applied = set(argv[i] + flagLen + 1);
    }
    return applied;
}

void LoginServerAddress::reset()
{
    m_host = DEFAULT_HOST;
    m_port = DEFAULT_PORT;
}
