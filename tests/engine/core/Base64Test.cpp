/*
 * Tests base64Decode on a table of cases covering padding, whitespace, NUL and out-of-alphabet
 * bytes, and on a long input encoded inline; then checks getTimeOfDay and engineVersion. The
 * decoder returns the byte count and hands back an allocated buffer through the out pointer, which
 * the caller frees with std::free. On invalid input it must return 0 and set that pointer to null.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/VeTime.h"
#include "engine/core/VeVersion.h"
#include "engine/support/base64.h"

namespace ve {
namespace {

TEST(Base64, DecodeTable) {
    struct Case {
        const char* name;
        std::string in;
        bool ok;
        std::string out;
    } cases[] = {
        {"full group", "TWFu", true, "Man"},
        {"one pad", "TWE=", true, "Ma"},
        {"two pads", "TQ==", true, "M"},
        {"no pad drops partial group", "TQ", true, ""},
        {"single symbol before pad", "T=", false, ""},
        {"line break inside", "TW\nFu", true, "Man"},
        {"blanks and CRLF", " T W\r\nF u ", true, "Man"},
        {"NUL skipped", std::string("TW\0Fu", 5), true, "Man"},
        {"pad ends reading", "TQ==TWFu", true, "M"},
        {"two groups", "TWFuTWFu", true, "ManMan"},
        {"all alphabet values", "+/+/", true, "\xfb\xff\xbf"},
        {"empty", "", true, ""},
        {"only pad", "=", true, ""},
        {"high bytes skipped", "\xc3TWFu\xff", true, "Man"},
    };
    for (const Case& c : cases) {
        unsigned char sentinel = 0;
        // Starts out pointing at a local, so a failing case that leaves the pointer untouched is
        // caught by the null check.
        unsigned char* out = &sentinel;  // must be overwritten
        const int n = base64Decode(reinterpret_cast<const unsigned char*>(c.in.data()),
                                   static_cast<unsigned>(c.in.size()), &out);
        if (!c.ok) {
            EXPECT_EQ(n, 0) << c.name;
            EXPECT_EQ(out, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(out, nullptr) << c.name;
        // Output stays within three bytes per four input characters plus one: "TWFu" allows 4 and
        // yields 3.
        EXPECT_LE(size_t(n), c.in.size() * 3 / 4 + 1) << c.name;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), size_t(n)), c.out) << c.name;
        std::free(out);
    }
}

TEST(Base64, LongInputDecodesExactly) {
    std::string binary;
    // 120000 bytes, a multiple of 3, so the encoding needs no padding; the i / 256 term keeps the
    // byte pattern from repeating every 256 positions.
    for (int i = 0; i < 3 * 40000; ++i) binary.push_back(static_cast<char>(i * 7 + i / 256));
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < binary.size(); i += 3) {
        // Three bytes packed into 24 bits, then emitted as four 6-bit indices from the high end,
        // with shifts 18, 12, 6 and 0.
        const unsigned v = (unsigned char)binary[i] << 16 | (unsigned char)binary[i + 1] << 8 |
                           (unsigned char)binary[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6) text.push_back(alphabet[(v >> shift) & 63]);
    }
    unsigned char* out = nullptr;
    const int n = base64Decode(reinterpret_cast<const unsigned char*>(text.data()),
                               static_cast<unsigned>(text.size()), &out);
    ASSERT_EQ(size_t(n), binary.size());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), size_t(n)), binary);
    std::free(out);
}

TEST(SmallUtilities, TimeOfDayAndVersion) {
    EXPECT_EQ(getTimeOfDay(nullptr), 0);
    VeTimeval tv{-1, -1};
    EXPECT_EQ(getTimeOfDay(&tv), 0);
    // The seconds must be overwritten with a current wall-clock value, and the microseconds kept
    // below one second.
    EXPECT_GT(tv.tv_sec, 1600000000L);
    EXPECT_GE(tv.tv_usec, 0L);
    EXPECT_LT(tv.tv_usec, 1000000L);
    EXPECT_STREQ(engineVersion(), "2.2.3");
}

}  // namespace
}  // namespace ve
