/*
 * Exercises the zlib-based inflate helpers with streams produced by a local deflate call. The
 * cases cover in-memory inflation with a size hint, the kInflateLimit output cap, gzip files
 * written through gzopen, and files that carry a 16-byte header in front of a zlib stream. Every
 * success must return the exact byte count and content. Every failure must return 0 or -1 and
 * leave the output pointer null. The Inflated holder frees whatever buffer a call produced with
 * std::free.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/support/ZipUtils.h"
#include "tests/engine/support/TempDir.h"

namespace ve {
namespace {

using Bytes = std::vector<unsigned char>;

// Compressible but not trivially repetitive.
Bytes sample(std::size_t size) {
    Bytes b(size);
    // A linear congruential step picks one of eight letters from bits 16 to 18, and every 13th
    // byte is raised by one, so the data compresses without being a single repeated run.
    std::uint32_t x = 12345;
    for (std::size_t i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        b[i] = static_cast<unsigned char>("abcdefgh"[(x >> 16) & 7] + (i % 13 == 0));
    }
    return b;
}

// windowBits 15 writes a zlib header, 31 a gzip one.
Bytes deflateWith(const Bytes& data, int windowBits) {
    z_stream s{};
    // Level 9 and memory level 8; windowBits picks the header as noted above.
    EXPECT_EQ(deflateInit2(&s, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound sizes the buffer so that a single Z_FINISH call can finish the whole stream,
    // which the next check requires.
    Bytes out(deflateBound(&s, data.size()) + 32);
    s.next_in = const_cast<Bytef*>(data.data());
    s.avail_in = static_cast<uInt>(data.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    // Shrunk to the bytes actually written.
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// Owns a result buffer and frees it with std::free when it leaves scope; a null data pointer gives
// no bytes whatever the length says.
struct Inflated {
    int length;
    unsigned char* data;
    ~Inflated() { std::free(data); }
    Bytes bytes() const { return data ? Bytes(data, data + length) : Bytes(); }
};

TEST(InflateMemory, Streams) {
    const Bytes big = sample(600 * 1024);
    const Bytes small = sample(1000);
    Bytes truncated = deflateWith(big, 15);
    // Half of a 600 KiB stream: the input simply ends before the stream does.
    truncated.resize(truncated.size() / 2);
    Bytes corrupt = deflateWith(small, 15);
    // Two bytes flipped in the middle of the stream, which must make inflation fail.
    corrupt[corrupt.size() / 2] ^= 0x55;
    corrupt[corrupt.size() / 2 + 1] ^= 0xAA;
    // Raw sample bytes with no zlib header at all.
    const Bytes notCompressed(small.begin(), small.begin() + 100);
    // Cut where the 1000-byte hint is exactly used up but the stream's checksum is missing.
    const Bytes smallStream = deflateWith(small, 15);
    // A zlib stream ends with a 4-byte Adler-32 checksum. Dropping it leaves all 1000 bytes
    // decodable, so a hint of 1000 fills up exactly, yet the call must still fail because the
    // stream never ends.
    const Bytes noChecksum(smallStream.begin(), smallStream.end() - 4);

    struct Case {
        const char* name;
        Bytes input;
        // Initial output size; the buffer grows past it as needed, and hints of 0 or 3 must still
        // work.
        unsigned int hint;
        Bytes expected;  // empty: failure expected
    } cases[] = {
        {"zlib, grows past hint", deflateWith(big, 15), 256 * 1024, big},
        {"gzip header detected", deflateWith(big, 31), 256 * 1024, big},
        {"small hint grows many times", deflateWith(small, 15), 3, small},
        {"zero hint still grows", deflateWith(small, 31), 0, small},
        {"exact hint", deflateWith(small, 15), 1000, small},
        {"truncated stream", truncated, 256 * 1024, {}},
        {"truncated, output full at cut", noChecksum, 1000, {}},
        {"corrupt stream", corrupt, 256 * 1024, {}},
        {"not compressed", notCompressed, 256 * 1024, {}},
        {"empty input", {}, 256 * 1024, {}},
    };
    for (const Case& c : cases) {
        unsigned char sentinel = 0;
        unsigned char* out = &sentinel;  // must be overwritten
        Inflated r{0, nullptr};
        // Returns the output length and sets out to the buffer; on failure the length is 0 and out
        // is null.
        r.length = inflateMemoryWithHint(c.input.data(), static_cast<unsigned>(c.input.size()), &out, c.hint);
        r.data = out;
        if (c.expected.empty()) {
            EXPECT_EQ(r.length, 0) << c.name;
            EXPECT_EQ(r.data, nullptr) << c.name;
        } else {
            EXPECT_EQ(r.length, static_cast<int>(c.expected.size())) << c.name;
            EXPECT_TRUE(r.bytes() == c.expected) << c.name;
        }
    }

    Inflated d{0, nullptr};
    // inflateMemory, with no hint, must give the same 1000 bytes.
    d.length = inflateMemory(smallStream.data(), static_cast<unsigned>(smallStream.size()), &d.data);
    EXPECT_TRUE(d.bytes() == small);
}

TEST(InflateMemory, OutputIsCapped) {
    // 16 MiB + 1 of zeros compresses to a few KiB; it must be refused, not grown without end.
    const Bytes zeros(kInflateLimit + 1, 0);
    const Bytes bomb = deflateWith(zeros, 15);
    ASSERT_LT(bomb.size(), 100u * 1024u);
    unsigned char* out = nullptr;
    unsigned int length = 7;
    // The raw variant, with a 1024-byte hint, returns the zlib code Z_MEM_ERROR once the cap is
    // passed, and resets out to null and length from 7 to 0.
    EXPECT_EQ(inflateMemoryRaw(bomb.data(), static_cast<unsigned>(bomb.size()), &out, &length, 1024), Z_MEM_ERROR);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(length, 0u);

    // Exactly at the limit is fine.
    const Bytes limit = deflateWith(Bytes(kInflateLimit, 0), 15);
    Inflated r{0, nullptr};
    r.length = inflateMemory(limit.data(), static_cast<unsigned>(limit.size()), &r.data);
    EXPECT_EQ(r.length, static_cast<int>(kInflateLimit));
}

class CompressedFiles : public ve::testing::TempDir {
protected:
    // Writes through zlib's gz API so the file carries a real gzip wrapper; for empty data gzwrite
    // is skipped, and the file comes only from gzopen and gzclose.
    std::string writeGZip(const std::string& name, const Bytes& data) {
        const std::string full = path(name);
        gzFile f = gzopen(full.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        if (!data.empty()) {
            EXPECT_EQ(gzwrite(f, data.data(), static_cast<unsigned>(data.size())), int(data.size()));
        }
        gzclose(f);
        return full;
    }

    // Lays out a 16-byte header: four signature bytes, type and version as big-endian 16-bit
    // values, four zero bytes, then the uncompressed length as a big-endian 32-bit value, followed
    // by the stream. For type 0, version 2 and length 70000, the bytes after the signature are 00
    // 00 00 02 00 00 00 00 00 01 11 70.
    static Bytes vez(const char* signature, unsigned type, unsigned version, std::uint32_t length, const Bytes& stream) {
        Bytes b(signature, signature + 4);
        b.push_back(static_cast<unsigned char>(type >> 8));
        b.push_back(static_cast<unsigned char>(type));
        b.push_back(static_cast<unsigned char>(version >> 8));
        b.push_back(static_cast<unsigned char>(version));
        b.insert(b.end(), {0, 0, 0, 0});
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<unsigned char>(length >> shift));
        b.insert(b.end(), stream.begin(), stream.end());
        return b;
    }
};

TEST_F(CompressedFiles, GZipFile) {
    struct Case {
        const char* name;
        // The sizes sit around 524288 bytes, the chunk size named by the cases: exactly at it, one
        // byte past it and many times past it, plus empty.
        std::size_t size;
    } cases[] = {
        {"empty", 0},
        {"small", 1000},
        {"exactly one chunk", 524288},
        {"one chunk and a byte", 524289},
        {"several growths", 5 * 1024 * 1024 + 17},
    };
    for (const Case& c : cases) {
        const Bytes data = sample(c.size);
        const std::string file = writeGZip(std::string(c.name) + ".gz", data);
        Inflated r{0, nullptr};
        r.length = inflateGZipFile(file.c_str(), &r.data);
        EXPECT_EQ(r.length, static_cast<int>(c.size)) << c.name;
        EXPECT_TRUE(r.bytes() == data) << c.name;
    }

    unsigned char* out = nullptr;
    // A missing file returns -1 and leaves out null.
    EXPECT_EQ(inflateGZipFile(path("missing.gz").c_str(), &out), -1);
    EXPECT_EQ(out, nullptr);

    // A gzip stream cut in half must fail the file reader in the same way.
    Bytes truncated = deflateWith(sample(200000), 31);
    truncated.resize(truncated.size() / 2);
    const std::string cut = write("cut.gz", truncated);
    EXPECT_EQ(inflateGZipFile(cut.c_str(), &out), -1);
    EXPECT_EQ(out, nullptr);
}

TEST_F(CompressedFiles, GZipFileIsCapped) {
    // Exactly kInflateLimit decompressed bytes are accepted; one byte more makes the whole read
    // fail with -1 and no buffer.
    const std::string atLimit = writeGZip("limit.gz", Bytes(kInflateLimit, 'x'));
    Inflated r{0, nullptr};
    r.length = inflateGZipFile(atLimit.c_str(), &r.data);
    EXPECT_EQ(r.length, static_cast<int>(kInflateLimit));

    const std::string over = writeGZip("over.gz", Bytes(kInflateLimit + 1, 'x'));
    unsigned char* out = nullptr;
    EXPECT_EQ(inflateGZipFile(over.c_str(), &out), -1);
    EXPECT_EQ(out, nullptr);
}

TEST_F(CompressedFiles, VEZFile) {
    const Bytes data = sample(70000);
    const Bytes stream = deflateWith(data, 15);
    const auto size = static_cast<std::uint32_t>(data.size());
    const Bytes truncatedStream(stream.begin(), stream.begin() + stream.size() / 2);
    // Header carrying the right length but no stream after it.
    const Bytes headerOnly = vez("VEZ!", 0, 0, size, {});

    // Among the cases, only signature "VEZ!" with type 0 and versions 0 or 2 succeed; the declared
    // length must match the inflated size exactly, so one byte more or less is refused.
    struct Case {
        const char* name;
        Bytes file;
        bool ok;
    } cases[] = {
        {"version 0", vez("VEZ!", 0, 0, size, stream), true},
        {"version 2", vez("VEZ!", 0, 2, size, stream), true},
        {"version 3", vez("VEZ!", 0, 3, size, stream), false},
        {"compression type 1", vez("VEZ!", 1, 0, size, stream), false},
        {"enciphered variant", vez("VEZp", 0, 0, size, stream), false},
        {"unknown signature", vez("ZEV!", 0, 0, size, stream), false},
        {"header claims more", vez("VEZ!", 0, 0, size + 1, stream), false},
        {"header claims less", vez("VEZ!", 0, 0, size - 1, stream), false},
        {"header claims huge", vez("VEZ!", 0, 0, 0xFFFFFFF0u, stream), false},
        {"truncated stream", vez("VEZ!", 0, 0, size, truncatedStream), false},
        {"header only", headerOnly, false},
        {"15 bytes", Bytes(headerOnly.begin(), headerOnly.begin() + 15), false},
        {"4 bytes", Bytes{'V', 'E', 'Z', '!'}, false},
        {"empty file", {}, false},
    };
    // Each file is read both from disk and from memory, and the two results must agree in length
    // and bytes, failures included.
    for (const Case& c : cases) {
        const std::string file = write("f.vez", c.file);
        Inflated r{0, nullptr};
        r.length = inflateVEZFile(file.c_str(), &r.data);
        Inflated fromMemory{0, nullptr};
        fromMemory.length = inflateVEZData(c.file.data(), c.file.size(), &fromMemory.data);
        EXPECT_EQ(fromMemory.length, r.length) << c.name;
        EXPECT_TRUE(fromMemory.bytes() == r.bytes()) << c.name;
        if (c.ok) {
            EXPECT_EQ(r.length, static_cast<int>(size)) << c.name;
            EXPECT_TRUE(r.bytes() == data) << c.name;
        } else {
            EXPECT_EQ(r.length, -1) << c.name;
            EXPECT_EQ(r.data, nullptr) << c.name;
        }
    }
    unsigned char* out = nullptr;
    // A missing file also returns -1.
    EXPECT_EQ(inflateVEZFile(path("missing.vez").c_str(), &out), -1);
}

}  // namespace
}  // namespace ve
