// Decoding PNG, JPEG and WebP from memory: pixel values and alpha flags for each source kind,
// clean failures on damaged data, and refusal of oversize images before allocation.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/image/Image.h"
#include "tests/platform/ImageFixtures.h"
#include "tests/platform/PngBuilder.h"
#include "tests/support/TempDir.h"

namespace ve::test {
namespace {

using platform::DecodeLimits;
using platform::Image;
using Bytes = std::vector<std::uint8_t>;

// Copies a fixture array into a vector; N is deduced from the array's type, so the whole array is
// taken and no length is passed.
template <std::size_t N>
Bytes bytesOf(const std::uint8_t (&array)[N])
{
    return Bytes(array, array + N);
}

struct Px {
    int x, y;
    int r, g, b, a;
};

// One decodable input and what decoding it must give; only the listed pixels are checked, each
// channel within tolerance of the expected value, which is above zero only for the JPEG and WebP
// cases.
struct DecodeCase {
    const char* name;
    Bytes data;
    int width, height;
    bool hasAlpha;
    std::vector<Px> pixels;
    int tolerance;
};

::testing::AssertionResult pixelsMatch(const Image& image, const std::vector<Px>& expected,
                                       int tolerance)
{
    for (const Px& p : expected) {
        // Pixels are read as tightly packed rows of four bytes each, so (1,0) in a 2-wide image
        // starts at byte 4; listed positions must lie inside the image.
        const std::uint8_t* got = image.pixels.data() + (p.y * image.width + p.x) * 4;
        const int want[4] = {p.r, p.g, p.b, p.a};
        for (int c = 0; c < 4; ++c) {
            // The first channel off by more than tolerance ends the check, and the message shows
            // the whole pixel.
            if (std::abs(got[c] - want[c]) > tolerance) {
                return ::testing::AssertionFailure()
                       << "pixel (" << p.x << "," << p.y << ") is " << int(got[0]) << ","
                       << int(got[1]) << "," << int(got[2]) << "," << int(got[3]) << ", wanted "
                       << p.r << "," << p.g << "," << p.b << "," << p.a;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// One-row, two-pixel PNG of the given colour type; the bytes are the row's samples without its
// filter byte.
Bytes grey2x1(int colourType, std::vector<std::uint8_t> row, int depth = 8)
{
    return PngBuilder(2, 1, depth, colourType).row(std::move(row)).build();
}

// Expected pixels are premultiplied by alpha: in the RGBA case 200, 100, 50 at alpha 128 become
// 100, 50, 25 (200*128/255 is about 100.4); grey samples are copied into red, green and blue.
std::vector<DecodeCase> decodeCases()
{
    using namespace fixtures;
    // The 1-bit row 0x81 is bits 10000001, so pixels 0 and 7 are white and the rest black; 16-bit
    // samples keep their high byte (0x8000 gives 128); tRNS alpha 64 covers palette entry 0 only,
    // so entry 1 stays opaque; the 16-bit RGB key 9,9,9 makes the matching pixel fully
    // transparent.
    return {
        {"png rgb", PngBuilder(2, 1, 8, 2).row({255, 0, 0, 0, 0, 255}).build(), 2, 1, false,
         {{0, 0, 255, 0, 0, 255}, {1, 0, 0, 0, 255, 255}}, 0},
        {"png rgba premultiplied",
         PngBuilder(2, 1, 8, 6).row({200, 100, 50, 128, 10, 20, 30, 255}).build(), 2, 1, true,
         {{0, 0, 100, 50, 25, 128}, {1, 0, 10, 20, 30, 255}}, 0},
        {"png grey", grey2x1(0, {0, 200}), 2, 1, false,
         {{0, 0, 0, 0, 0, 255}, {1, 0, 200, 200, 200, 255}}, 0},
        {"png grey 1-bit", PngBuilder(8, 1, 1, 0).row({0x81}).build(), 8, 1, false,
         {{0, 0, 255, 255, 255, 255}, {1, 0, 0, 0, 0, 255}, {7, 0, 255, 255, 255, 255}}, 0},
        {"png grey alpha", grey2x1(4, {100, 0, 100, 255}), 2, 1, true,
         {{0, 0, 0, 0, 0, 0}, {1, 0, 100, 100, 100, 255}}, 0},
        {"png 16-bit rgb", PngBuilder(1, 1, 16, 2).row({0xFF, 0xFF, 0x80, 0x00, 0x00, 0x10}).build(),
         1, 1, false, {{0, 0, 255, 128, 0, 255}}, 0},
        {"png palette with transparency",
         PngBuilder(2, 1, 8, 3)
             .chunk("PLTE", {255, 0, 0, 0, 0, 255})
             .chunk("tRNS", {64})
             .row({0, 1})
             .build(),
         2, 1, true, {{0, 0, 64, 0, 0, 64}, {1, 0, 0, 0, 255, 255}}, 0},
        {"png rgb with colour key",
         PngBuilder(2, 1, 8, 2).chunk("tRNS", {0, 9, 0, 9, 0, 9}).row({9, 9, 9, 50, 60, 70}).build(),
         2, 1, true, {{0, 0, 0, 0, 0, 0}, {1, 0, 50, 60, 70, 255}}, 0},
        {"jpeg baseline", bytesOf(kJpegRedBlue), 16, 8, false,
         {{0, 0, 255, 0, 0, 255}, {7, 7, 255, 0, 0, 255}, {8, 0, 0, 0, 255, 255}, {15, 7, 0, 0, 255, 255}},
         4},
        {"jpeg progressive", bytesOf(kJpegRedBlueProgressive), 16, 8, false,
         {{0, 0, 255, 0, 0, 255}, {15, 7, 0, 0, 255, 255}}, 4},
        {"jpeg grey", bytesOf(kJpegGray), 8, 8, false, {{3, 3, 128, 128, 128, 255}}, 2},
        {"webp lossless alpha", bytesOf(kWebpLosslessAlpha), 4, 2, true,
         {{0, 0, 100, 50, 25, 128}, {1, 0, 0, 0, 0, 0}, {2, 1, 10, 20, 30, 255}, {3, 1, 0, 64, 0, 64}},
         1},
        {"webp lossy opaque", bytesOf(kWebpLossyGreen), 8, 8, false, {{4, 4, 40, 200, 80, 255}}, 6},
    };
}

TEST(ImageDecode, DecodesEachSourceKindToRgba)
{
    for (const DecodeCase& c : decodeCases()) {
        SCOPED_TRACE(c.name);
        Image image;
        std::string error;
        // ASSERT returns from the test on the first case that fails to decode, so the cases after
        // it are not run.
        ASSERT_TRUE(platform::decodeImage(c.data.data(), c.data.size(), DecodeLimits{}, image, error))
            << error;
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(image.pixels.size(), static_cast<std::size_t>(c.width * c.height * 4));
        EXPECT_EQ(image.hasAlpha, c.hasAlpha);
        // Pixels are reported premultiplied exactly when the image has alpha.
        EXPECT_EQ(image.premultiplied, c.hasAlpha);
        EXPECT_TRUE(pixelsMatch(image, c.pixels, c.tolerance));
    }
}

// Every way of cutting or corrupting a valid file must give false, a reason and no pixels.
TEST(ImageDecode, DamagedDataFailsCleanly)
{
    std::vector<std::pair<std::string, Bytes>> damaged;
    for (const DecodeCase& c : decodeCases()) {
        const Bytes& d = c.data;
        // Four cuts of each input: 9 bytes is one past the PNG signature, 20 ends inside a PNG's
        // IHDR data, then half the file and all but its last three bytes.
        for (std::size_t keep : {std::size_t{9}, std::size_t{20}, d.size() / 2, d.size() - 3})
            damaged.emplace_back(std::string(c.name) + " cut to " + std::to_string(keep),
                                 Bytes(d.begin(), d.begin() + static_cast<long>(keep)));
    }
    Bytes badCrc = PngBuilder(2, 1, 8, 2).row({1, 2, 3, 4, 5, 6}).build();
    // The IHDR CRC follows 8 signature bytes, 4 of length, 4 of type and 13 of data, so it spans
    // bytes 29 to 32.
    badCrc[30] ^= 0xFF;  // inside IHDR's CRC
    damaged.emplace_back("png bad header CRC", badCrc);
    // A 4-pixel RGB row needs 12 bytes; only 3 are given.
    damaged.emplace_back("png short scanline", PngBuilder(4, 1, 8, 2).row({1, 2, 3}).build());
    // PNG allows grey depths of 1, 2, 4, 8 and 16 only.
    damaged.emplace_back("png bit depth 3", PngBuilder(1, 1, 3, 0).row({0}).build());
    damaged.emplace_back("png palette index outside PLTE",
                         PngBuilder(1, 1, 8, 3).row({0}).build());  // no PLTE at all
    Bytes jpegNoise = bytesOf(fixtures::kJpegRedBlue);
    // Overwrites from byte 200 up to, but not including, the last two bytes, so the file keeps its
    // start and its end.
    for (std::size_t i = 200; i < jpegNoise.size() - 2; ++i) jpegNoise[i] = 0xFF;
    damaged.emplace_back("jpeg scan replaced by 0xFF", jpegNoise);
    Bytes webpNoise = bytesOf(fixtures::kWebpLossyGreen);
    // The first 20 bytes, the RIFF header and the first chunk's header, stay intact; the rest
    // becomes i*37 cut to a byte, e.g. 228 at byte 20.
    for (std::size_t i = 20; i < webpNoise.size(); ++i) webpNoise[i] = static_cast<std::uint8_t>(i * 37);
    damaged.emplace_back("webp scrambled", webpNoise);
    damaged.emplace_back("empty", Bytes{});
    damaged.emplace_back("not an image", Bytes{'h', 'e', 'l', 'l', 'o'});

    for (const auto& [name, data] : damaged) {
        SCOPED_TRACE(name);
        Image image;
        std::string error;
        EXPECT_FALSE(platform::decodeImage(data.data(), data.size(), DecodeLimits{}, image, error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(image.pixels.empty());
        // A fresh Image per case, so width still 0 shows that no header values were kept from the
        // failed decode.
        EXPECT_EQ(image.width, 0);
    }
}

// DecodeLimits takes the largest allowed side as its first value; each case breaks a limit and
// must be refused with a message containing "limit" or "too large".
TEST(ImageDecode, OversizeRefusedBeforeDecoding)
{
    struct Case {
        const char* name;
        Bytes data;
        int maxSide;
    };
    // The huge PNG carries no pixel data at all: only a refusal from the header keeps it from
    // reaching an allocation or a read of missing rows.
    const Case cases[] = {
        {"png 100000x100000 header", PngBuilder(100000, 100000, 8, 6).row({}).build(), 4096},
        {"png wider than limit", PngBuilder(3, 1, 8, 2).row({0, 0, 0, 0, 0, 0, 0, 0, 0}).build(), 2},
        {"jpeg wider than limit", bytesOf(fixtures::kJpegRedBlue), 8},
        {"webp wider than limit", bytesOf(fixtures::kWebpLosslessAlpha), 3},
        {"png 16384 square above byte cap", PngBuilder(16384, 16384, 8, 6).row({}).build(), 16384},
    };
    // Widths 3, 16 and 4 exceed limits 2, 8 and 3; the 16384 square passes the side limit it
    // equals, so only a cap on total size, 16384*16384*4 = 1073741824 bytes, can refuse it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image image;
        std::string error;
        EXPECT_FALSE(platform::decodeImage(c.data.data(), c.data.size(), DecodeLimits{c.maxSide},
                                           image, error));
        EXPECT_TRUE(error.find("limit") != std::string::npos ||
                    error.find("too large") != std::string::npos)
            << error;
        EXPECT_TRUE(image.pixels.empty());
    }
    // Exactly at the limit is fine.
    const Bytes atLimit = bytesOf(fixtures::kJpegRedBlue);
    Image image;
    std::string error;
    // The 16-pixel-wide JPEG at a limit of 16 decodes, so only sides above the limit are refused.
    EXPECT_TRUE(platform::decodeImage(atLimit.data(), atLimit.size(), DecodeLimits{16}, image, error))
        << error;
}

TEST(ImageDecode, DecoderRefusesOtherFormats)
{
    const Bytes png = PngBuilder(1, 1, 8, 2).row({1, 2, 3}).build();
    const Bytes jpeg = bytesOf(fixtures::kJpegGray);
    const Bytes webp = bytesOf(fixtures::kWebpLossyGreen);
    Image image;
    std::string error;
    // Each format's own decoder must reject the other formats' bytes, while detectImageFormat
    // tells all three apart by content.
    EXPECT_FALSE(platform::decodePng(jpeg.data(), jpeg.size(), DecodeLimits{}, image, error));
    EXPECT_FALSE(platform::decodeJpeg(webp.data(), webp.size(), DecodeLimits{}, image, error));
    EXPECT_FALSE(platform::decodeWebp(png.data(), png.size(), DecodeLimits{}, image, error));
    EXPECT_EQ(platform::detectImageFormat(png.data(), png.size()), platform::ImageFormat::Png);
    EXPECT_EQ(platform::detectImageFormat(jpeg.data(), jpeg.size()), platform::ImageFormat::Jpeg);
    EXPECT_EQ(platform::detectImageFormat(webp.data(), webp.size()), platform::ImageFormat::WebP);
}

TEST(PngEncode, FileRoundTripsExactPixels)
{
    TempDir dir;
    Bytes rgba;
    // Fifteen opaque pixels in row-major order, pixel i being i*17, 255-i, i, 255, so pixel 14 is
    // 238, 241, 14.
    for (int i = 0; i < 5 * 3; ++i)
        rgba.insert(rgba.end(), {std::uint8_t(i * 17), std::uint8_t(255 - i), std::uint8_t(i), 255});
    const std::string path = dir.file("shot.png");
    std::string error;
    ASSERT_TRUE(platform::writePngFile(path, rgba.data(), 5, 3, error)) << error;

    const Bytes file = TempDir::read(path);
    Image image;
    ASSERT_TRUE(platform::decodePng(file.data(), file.size(), DecodeLimits{}, image, error)) << error;
    EXPECT_EQ(image.width, 5);
    EXPECT_EQ(image.height, 3);
    EXPECT_EQ(image.pixels, rgba);  // opaque: premultiplying changes nothing
}

TEST(PngEncode, UnwritablePathFailsWithoutLeavingAFile)
{
    TempDir dir;
    const std::uint8_t pixel[4] = {1, 2, 3, 4};
    std::string error;
    // The missing directories make the write fail, and the reason must name the path.
    const std::string path = dir.file("missing/dir/shot.png");
    EXPECT_FALSE(platform::writePngFile(path, pixel, 1, 1, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    // A zero width is refused, and no bytes may be left at that path.
    EXPECT_FALSE(platform::writePngFile(dir.file("empty.png"), pixel, 0, 1, error));
    EXPECT_TRUE(TempDir::read(dir.file("empty.png")).empty());
}

}  // namespace
}  // namespace ve::test
