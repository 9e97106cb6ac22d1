/*
 * Checks that a login-server address keeps its default host and port until a valid dotted
 * four-part address, with an optional port, replaces it. The environment variable and the
 * command-line flag both go through that same check.
 */
#include "Classes/core/LoginServerAddress.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(LoginServerAddress, DefaultIsKeptUnlessAValidAddressOverridesIt)
{
    LoginServerAddress address;
    EXPECT_EQ(address.port(), 2001);
    // A port must be plain decimal digits in 1..65535. Empty, zero, 70000, a sign, a space or a
    // trailing letter all fail, and a leading zero is accepted, so 080 reads as 80. An embedded
    // NUL fails the whole text rather than cutting it at the NUL.
    const struct {
        std::string text;
        bool valid;
        const char* host;
        unsigned short port;
    } cases[] = {
        {"10.1.2.3", true, "10.1.2.3", 2001},
        {"10.1.2.3:4000", true, "10.1.2.3", 4000},
        {"login.example.com", false, "", 0},
        {"10.1.2", false, "", 0},
        {"10.1.2.3:", false, "", 0},
        {"10.1.2.3:0", false, "", 0},
        {"10.1.2.3:70000", false, "", 0},
        {"10.1.2.3:-1", false, "", 0},
        {"10.1.2.3:12x", false, "", 0},
        {"10.1.2.3: 80", false, "", 0},
        {"10.1.2.3:+80", false, "", 0},
        {"10.1.2.3:080", true, "10.1.2.3", 80},
        {std::string("10.1.2.3\0junk", 13), false, "", 0},
    };
    for (const auto& c : cases) {
        // Reset before each case so a rejected text is compared with the defaults, not with what
        // the previous case set.
        address.reset();
        EXPECT_EQ(address.set(c.text), c.valid) << c.text;
        EXPECT_EQ(address.host(), c.valid ? c.host : LoginServerAddress::DEFAULT_HOST) << c.text;
        EXPECT_EQ(address.port(), c.valid ? c.port : LoginServerAddress::DEFAULT_PORT) << c.text;
    }
}

TEST(LoginServerAddress, FlagAndEnvironmentOverride)
{
    LoginServerAddress address;
    setenv(LoginServerAddress::ENV_VAR, "127.0.0.9:3001", 1);
    EXPECT_TRUE(address.applyEnvironment());
    EXPECT_EQ(address.host(), "127.0.0.9");
    EXPECT_EQ(address.port(), 3001);
    unsetenv(LoginServerAddress::ENV_VAR);

    // The flag is accepted as a separate argument or after "=". A bare host brings the port back
    // to 2001 instead of keeping 4001, and a rejected value leaves the previous address in place.
    const char* split[] = {"velm", "--window", "--login-server", "127.0.0.5:4001"};
    EXPECT_TRUE(address.applyArgs(4, split));
    EXPECT_EQ(address.host(), "127.0.0.5");
    const char* joined[] = {"velm", "--login-server=127.0.0.6"};
    EXPECT_TRUE(address.applyArgs(2, joined));
    EXPECT_EQ(address.host(), "127.0.0.6");
    EXPECT_EQ(address.port(), 2001);
    const char* bad[] = {"velm", "--login-server", "nowhere"};
    EXPECT_FALSE(address.applyArgs(3, bad));
    EXPECT_EQ(address.host(), "127.0.0.6");
}
