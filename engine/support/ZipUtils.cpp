/*
 * Decompresses zlib, gzip and VEZ-wrapped data into malloc'd buffers that the caller frees, never
 * letting output grow past kInflateLimit. In-memory streams inflate into a buffer that starts at a
 * hint and doubles. Gzip files are read in growing chunks. VEZ data carries its exact output size
 * in a 16-byte header and is expanded in one uncompress call. On failure the out pointer is left
 * null and an error code, 0 or -1, is returned.
 */
#include "engine/support/ZipUtils.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/support/VeFileData.h"

namespace ve {

namespace {

constexpr unsigned int kGZipChunk = 512u * 1024u;
// Header layout as read below: four magic bytes, a big-endian 16-bit type at offset 4 and version
// at offset 6, and the big-endian 32-bit uncompressed size at offset 12; bytes 8 to 11 are not
// read.
constexpr std::size_t kVEZHeaderSize = 16;

std::uint32_t readBigEndian32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
           std::uint32_t(p[3]);
}

unsigned int readBigEndian16(const unsigned char* p) { return unsigned(p[0]) << 8 | unsigned(p[1]); }

}  // namespace

// Each pass fills the buffer, and when inflate stops with the buffer full, the buffer is grown and
// inflate resumes where it left off. With a hint of 1000 the buffer goes 1000, 2000, 4000 and so
// on until the stream ends, capped at kInflateLimit.
int inflateMemoryRaw(const unsigned char* in, unsigned int inLength, unsigned char** out,
                     unsigned int* outLength, unsigned int hint) {
    *out = nullptr;
    *outLength = 0;

    // A zero hint could never grow by doubling.
    unsigned int size = std::clamp(hint, 1u, kInflateLimit);
    auto* buffer = static_cast<unsigned char*>(std::malloc(size));
    if (buffer == nullptr) return Z_MEM_ERROR;

    z_stream stream{};
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = inLength;
    stream.next_out = buffer;
    stream.avail_out = size;

    // 15 + 32: recognise a zlib or a gzip header by itself.
    int err = inflateInit2(&stream, 15 + 32);
    if (err != Z_OK) {
        std::free(buffer);
        return err;
    }

    auto fail = [&](int code) {
        inflateEnd(&stream);
        std::free(buffer);
        return code;
    };

    for (;;) {
        err = inflate(&stream, Z_NO_FLUSH);
        if (err == Z_STREAM_END) break;
        if (err == Z_NEED_DICT) return fail(Z_DATA_ERROR);
        if (err != Z_OK && err != Z_BUF_ERROR) return fail(err);
        // Room left but no end of stream: the input stopped short.
        if (stream.avail_out != 0) return fail(Z_DATA_ERROR);
        if (size >= kInflateLimit) return fail(Z_MEM_ERROR);

        // Past half the limit, doubling would overshoot, so the size jumps straight to the limit;
        // one more full buffer after that fails on the check above.
        const unsigned int grown = size > kInflateLimit / 2 ? kInflateLimit : size * 2;
        auto* bigger = static_cast<unsigned char*>(std::realloc(buffer, grown));
        if (bigger == nullptr) return fail(Z_MEM_ERROR);
        buffer = bigger;
        // Output resumes after the bytes already produced, addressed from the new block because
        // realloc may move it.
        stream.next_out = buffer + size;
        stream.avail_out = grown - size;
        size = grown;
    }

    *outLength = size - stream.avail_out;
    *out = buffer;
    // The buffer is handed out even if this reports an error; inflateMemoryWithHint frees it in
    // that case.
    return inflateEnd(&stream);
}

int inflateMemoryWithHint(const unsigned char* in, unsigned int inLength, unsigned char** out,
                          unsigned int hint) {
    unsigned int length = 0;
    const int err = inflateMemoryRaw(in, inLength, out, &length, hint);
    if (err != Z_OK || *out == nullptr) {
        std::free(*out);
        *out = nullptr;
        return 0;
    }
    return static_cast<int>(length);
}

int inflateMemory(const unsigned char* in, unsigned int inLength, unsigned char** out) {
    return inflateMemoryWithHint(in, inLength, out, kInflateDefaultHint);
}

int inflateGZipFile(const char* path, unsigned char** out) {
    *out = nullptr;
    if (path == nullptr) return -1;
    gzFile file = gzopen(path, "rb");
    if (file == nullptr) return -1;

    unsigned int chunk = kGZipChunk;
    auto* buffer = static_cast<unsigned char*>(std::malloc(chunk));
    if (buffer == nullptr) {
        gzclose(file);
        return -1;
    }
    auto fail = [&]() {
        std::free(buffer);
        gzclose(file);
        return -1;
    };

    unsigned int total = 0;
    for (;;) {
        const int got = gzread(file, buffer + total, chunk);
        if (got < 0) return fail();
        if (got == 0) break;
        total += static_cast<unsigned int>(got);
        if (static_cast<unsigned int>(got) < chunk) break;
        // One byte past the limit is room enough to tell a file of exactly the limit from a
        // larger one.
        if (total > kInflateLimit) return fail();
        // The next read asks for twice the last, but never beyond one byte past the limit. For
        // example, after 512 KiB has been read, the next chunk asks for 1 MiB and the buffer grows
        // to total plus chunk.
        chunk = std::min(chunk * 2, kInflateLimit + 1 - total);
        auto* bigger = static_cast<unsigned char*>(std::realloc(buffer, total + chunk));
        if (bigger == nullptr) return fail();
        buffer = bigger;
    }
    // A short read also ends the loop when the stream stops before its end; zlib records
    // that as an error rather than as end of file.
    int errnum = Z_OK;
    gzerror(file, &errnum);
    if (errnum != Z_OK) return fail();
    gzclose(file);
    *out = buffer;
    return static_cast<int>(total);
}

int inflateVEZFile(const char* path, unsigned char** out) {
    *out = nullptr;
    if (path == nullptr) return -1;
    std::vector<unsigned char> data;
    if (!readWholeFile(path, data)) return -1;
    return inflateVEZData(data.data(), data.size(), out);
}

int inflateVEZData(const unsigned char* data, std::size_t size, unsigned char** out) {
    *out = nullptr;
    if (data == nullptr || size < kVEZHeaderSize) return -1;

    const unsigned char* header = data;
    const unsigned int type = readBigEndian16(header + 4);
    const unsigned int version = readBigEndian16(header + 6);
    // "VEZp" files are enciphered under a key this program never sets, so they are refused.
    if (std::memcmp(header, "VEZ!", 4) != 0 || type != 0 || version > 2) return -1;

    const std::uint32_t expected = readBigEndian32(header + 12);
    if (expected > kInflateLimit) return -1;

    // At least one byte is allocated so that a zero expected size still yields a real buffer to
    // return.
    auto* buffer = static_cast<unsigned char*>(std::malloc(std::max<std::uint32_t>(expected, 1)));
    if (buffer == nullptr) return -1;
    uLongf produced = expected;
    const int err = uncompress(buffer, &produced, data + kVEZHeaderSize,
                               static_cast<uLong>(size - kVEZHeaderSize));
    // A stream that expands to fewer bytes than the header declares is refused; one that would
    // expand to more makes uncompress fail.
    if (err != Z_OK || produced != expected) {
        std::free(buffer);
        return -1;
    }
    *out = buffer;
    return static_cast<int>(produced);
}

}  // namespace ve
