/*
 * Checks the login-related wrappers against exact protobuf wire bytes. Outgoing CS wrappers are
 * serialized and compared as hex, and incoming SC wrappers are parsed from hand-built bodies. The
 * serialize table shows that every scalar and bytes field is written even when it is empty or
 * zero, and that signed integers go out as zigzag varints. The parse tests show that a failed
 * parse leaves the earlier values in place. They also show that a successful second parse resets
 * fields missing from the new body to their defaults.
 */
#include "cscommon/msg/netsync.h"
#include "tests/cscommon/msg/WireTestUtil.h"

#include <gtest/gtest.h>

#include <functional>

using wiretest::hex;
using wiretest::unhex;

namespace {

// One row of the serialize table. name labels a failing expectation, serialize builds and encodes
// a wrapper, and expected is the uppercase, space-separated hex that hex() must produce.
struct GoldenCase {
    const char* name;
    std::function<std::string()> serialize;
    const char* expected;
};

TEST(LoginWrapers, SerializeGolden)
{
    const GoldenCase cases[] = {
        {"login id with empty account and zero dist still writes both",
         [] {
             CSLoginIdWraper w;
             // Only the login id is set. 12 00 is the empty account and 18 00 is the zero dist,
             // and both are still emitted.
             w.setLoginId("abc");
             return w.toString();
         },
         "0A 03 61 62 63 12 00 18 00"},
        {"login id only dist set",
         [] {
             CSLoginIdWraper w;
             // The dist field is zigzag-encoded, so 3 goes on the wire as 06, while the unset
             // login id and account still appear as empty 0A 00 and 12 00.
             w.setDistID(3);
             return w.toString();
         },
         "0A 00 12 00 18 06"},
        {"anonymous login",
         [] {
             CSLoginAnonymousWraper w;
             // The length-3 constructor keeps the embedded NUL, and the expected bytes 61 00 62
             // show that it is written through unchanged.
             w.setId(std::string("a\0b", 3));
             return w.toString();
         },
         "0A 03 61 00 62"},
        {"register anonymous is empty", [] { return CSRegisterAnonymousWraper().toString(); }, ""},
        {"player data request is empty", [] { return CSRequestPlayerDataWraper().toString(); }, ""},
        {"name and password",
         [] {
             CSLoginNamePwWraper w;
             w.setName("n");
             w.setPw("pw");
             return w.toString();
         },
         "0A 01 6E 12 02 70 77"},
        {"register",
         [] {
             CSRegisterWraper w;
             w.setName("n");
             return w.toString();
         },
         "0A 01 6E 12 00"},
        {"bind name with negative user id",
         [] {
             CSBindNameWraper w;
             w.setName("n");
             w.setPw("p");
             // Zigzag maps -1 to 01, so the trailing 18 01 is the user id.
             w.setUserId(-1);
             return w.toString();
         },
         "0A 01 6E 12 01 70 18 01"},
        {"bind name defaults", [] { return CSBindNameWraper().toString(); }, "0A 00 12 00 18 00"},
    };
    for (const auto& c : cases) EXPECT_EQ(hex(c.serialize()), c.expected) << c.name;
}

TEST(LoginWrapers, ParseDefaultsAndPresence)
{
    SCLoginFailedWraper failed;
    ASSERT_TRUE(failed.fromArray("", 0));
    // An empty body sets no field, so reason keeps its -1 default.
    EXPECT_EQ(failed.getReason(), -1);
    // 07 is the zigzag form of -4.
    ASSERT_TRUE(failed.fromArray(unhex("08 07").data(), 2));
    EXPECT_EQ(failed.getReason(), -4);

    SCAnonymousLoginIDWraper anon;
    const std::string onlyLoginId = unhex("12 02 69 64");
    ASSERT_TRUE(anon.fromArray(onlyLoginId.data(), static_cast<int>(onlyLoginId.size())));
    // Field 1 is absent, so id stays empty while field 2 fills the login id.
    EXPECT_EQ(anon.getId(), "");
    EXPECT_EQ(anon.getLoginId(), "id");

    SCLoginIDWraper loginId;
    const std::string withZero = unhex("0A 03 00 FF 41");
    ASSERT_TRUE(loginId.fromArray(withZero.data(), static_cast<int>(withZero.size())));
    // The bytes 00 FF 41 must come back as a three-character string, including the NUL and the
    // high byte.
    EXPECT_EQ(loginId.getLoginID(), std::string("\0\xFF" "A", 3));

    SCLoginSuccessWraper success;
    // A null pointer with zero length is accepted as an empty body.
    EXPECT_TRUE(success.fromArray(nullptr, 0));
    const std::string unknownField = unhex("08 02");
    // This message does not know field 1, so it is skipped and the parse still succeeds.
    EXPECT_TRUE(success.fromArray(unknownField.data(), 2));
}

TEST(LoginWrapers, MalformedBodyKeepsPreviousValues)
{
    const char* malformed[] = {
        "0A 05 61 62",    // length runs past the end
        "08",             // key without value
        "08 80",          // truncated varint
        "00 01",          // field number 0
    };
    for (const char* body : malformed) {
        const std::string bytes = unhex(body);
        SCLoginFailedWraper failed;
        // 08 0A sets reason to 5 first, so the test can see that the failed parse below leaves it
        // unchanged.
        ASSERT_TRUE(failed.fromArray(unhex("08 0A").data(), 2));
        EXPECT_FALSE(failed.fromArray(bytes.data(), static_cast<int>(bytes.size()))) << body;
        EXPECT_EQ(failed.getReason(), 5) << body;

        SCLoginSuccessWraper success;
        EXPECT_FALSE(success.fromArray(bytes.data(), static_cast<int>(bytes.size()))) << body;
    }
    SCLoginFailedWraper failed;
    // A negative length is rejected.
    EXPECT_FALSE(failed.fromArray("", -1));
}

TEST(LoginWrapers, SecondParseResetsAbsentFields)
{
    SCAnonymousLoginIDWraper anon;
    const std::string both = unhex("0A 01 41 12 01 42");
    ASSERT_TRUE(anon.fromArray(both.data(), static_cast<int>(both.size())));
    EXPECT_EQ(anon.getId(), "A");
    const std::string onlyId = unhex("0A 01 43");
    // Field 2 is absent in this body, so the login id read by the first parse must be cleared.
    ASSERT_TRUE(anon.fromArray(onlyId.data(), static_cast<int>(onlyId.size())));
    EXPECT_EQ(anon.getId(), "C");
    EXPECT_EQ(anon.getLoginId(), "");
}

} // namespace
