/*
 * chunk() and row() only collect data, in call order and without checks; build() then writes the
 * signature, IHDR, the collected chunks, one IDAT holding every row, and IEND, each with a
 * big-endian length and a CRC. Since nothing is validated, short rows, bad depths or missing
 * palettes come out as given. build() is const and may be called any number of times.
 */
#pragma once
// Builds PNG files byte by byte (stored, uncompressed deflate), so tests can make any colour
// type and bit depth, and damage exactly the part they want to.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace ve::test {

struct PngChunk {
    std::string type;
    std::vector<std::uint8_t> data;
};

class PngBuilder {
public:
    PngBuilder(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType)
        : width_(width), height_(height), bitDepth_(bitDepth), colourType_(colourType)
    {
    }

    // A chunk placed between IHDR and IDAT (PLTE, tRNS, ...).
    PngBuilder& chunk(std::string type, std::vector<std::uint8_t> data)
    {
        extra_.push_back({std::move(type), std::move(data)});
        return *this;
    }
    // Filtered scanlines are added here without the filter byte; each row gets filter 0.
    PngBuilder& row(std::vector<std::uint8_t> bytes)
    {
        raw_.push_back(0);
        // An empty row still adds its filter byte, so row({}) gives an IDAT of one raw byte
        // whatever the header's size.
        raw_.insert(raw_.end(), bytes.begin(), bytes.end());
        return *this;
    }

    std::vector<std::uint8_t> build() const
    {
        std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        std::vector<std::uint8_t> ihdr;
        put32(ihdr, width_);
        put32(ihdr, height_);
        ihdr.push_back(static_cast<std::uint8_t>(bitDepth_));
        ihdr.push_back(static_cast<std::uint8_t>(colourType_));
        ihdr.insert(ihdr.end(), {0, 0, 0});
        writeChunk(out, "IHDR", ihdr);
        for (const PngChunk& c : extra_) writeChunk(out, c.type, c.data);
        writeChunk(out, "IDAT", zlibStored(raw_));
        writeChunk(out, "IEND", {});
        return out;
    }

private:
    static void put32(std::vector<std::uint8_t>& v, std::uint32_t x)
    {
        for (int shift = 24; shift >= 0; shift -= 8) v.push_back(static_cast<std::uint8_t>(x >> shift));
    }
    static std::uint32_t crc32(const std::uint8_t* p, std::size_t n, std::uint32_t crc = 0xFFFFFFFFu)
    {
        for (std::size_t i = 0; i < n; ++i) {
            crc ^= p[i];
            // Reflected CRC-32 with polynomial 0xEDB88320; 0u - (crc & 1u) is all ones when the
            // low bit is set and zero otherwise, replacing a branch.
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return crc;
    }
    static void writeChunk(std::vector<std::uint8_t>& out, const std::string& type,
                           const std::vector<std::uint8_t>& data)
    {
        put32(out, static_cast<std::uint32_t>(data.size()));
        // The CRC covers type and data but not the length, so it starts after the length field.
        const std::size_t start = out.size();
        out.insert(out.end(), type.begin(), type.end());
        out.insert(out.end(), data.begin(), data.end());
        put32(out, crc32(out.data() + start, out.size() - start) ^ 0xFFFFFFFFu);
    }
    static std::vector<std::uint8_t> zlibStored(const std::vector<std::uint8_t>& raw)
    {
        // zlib header: deflate with a 32K window, and 0x7801 = 30721 = 31*991 passes the
        // divisible-by-31 check.
        std::vector<std::uint8_t> z = {0x78, 0x01};
        std::size_t pos = 0;
        do {
            // Stored blocks hold at most 65535 bytes, so 70000 raw bytes give blocks of 65535 and
            // 4465; the do-while still writes one empty final block when raw is empty.
            const std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
            // First header byte: BFINAL set on the last block, block type 00 (stored); then LEN
            // little-endian and its ones' complement NLEN.
            z.push_back(pos + n == raw.size() ? 1 : 0);
            z.push_back(static_cast<std::uint8_t>(n));
            z.push_back(static_cast<std::uint8_t>(n >> 8));
            z.push_back(static_cast<std::uint8_t>(~n));
            z.push_back(static_cast<std::uint8_t>(~n >> 8));
            z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + n));
            pos += n;
        } while (pos < raw.size());
        // Adler-32 of the uncompressed bytes, written big-endian with sum b in the high half.
        std::uint32_t a = 1, b = 0;
        for (std::uint8_t byte : raw) {
            a = (a + byte) % 65521;
            b = (b + a) % 65521;
        }
        put32(z, (b << 16) | a);
        return z;
    }

    std::uint32_t width_, height_;
    int bitDepth_, colourType_;
    std::vector<PngChunk> extra_;
    std::vector<std::uint8_t> raw_;
};

}  // namespace ve::test
