#pragma once
// Where the login server is. The built-in default stays; the VELM_LOGIN_SERVER environment
// variable and then the --login-server flag override it, both as "a.b.c.d" or "a.b.c.d:port".
#include <string>

class LoginServerAddress {
public:
    static constexpr const char* DEFAULT_HOST = "127.0.0.1";
    static constexpr unsigned short DEFAULT_PORT = 2001;
    static constexpr const char* ENV_VAR = "VELM_LOGIN_SERVER";
    static constexpr const char* FLAG = "--login-server";

    // The process-wide address, with the environment variable applied on first use; the
    // shell applies the flag at start-up.
    static LoginServerAddress& instance();

    const std::string& host() const { return m_host; }
    unsigned short port() const { return m_port; }

    // "a.b.c.d" or "a.b.c.d:port" (port 1 to 65535); false, leaving host and port alone,
    // for anything else.
    static bool parse(const std::string& text, unsigned short defaultPort, std::string& host,
                      unsigned short& port);

    // Each answers false, and keeps the address, when the text is not a valid address.
    bool set(const std::string& text);
    bool applyEnvironment();
    bool applyArgs(int argc, const char* const* argv);
    void reset();

private:
    std::string m_host = DEFAULT_HOST;
    unsigned short m_port = DEFAULT_PORT;
};
