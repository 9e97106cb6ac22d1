/*
 * Checks a sound file's bytes before any decoder sees them, and rewrites WAV files. checkSoundFile
 * picks the kind from the leading bytes and hands off to checkWav, checkOgg or checkMp3. These
 * read only inside the buffer through le16, le32 and startsWith, and refuse through refuse.
 * checkWav replaces the buffer with a canonical header plus whole sample blocks, while
 * clampRiffChunks rewrites an overlong chunk length in place.
 */
#include "platform/sound/SoundFileCheck.h"

#include <algorithm>
#include <cstring>

namespace ve::platform {
namespace {

std::uint32_t le16(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8; }
// Little-endian reads; le16 yields 32 bits, so the shift by 16 cannot overflow. Bytes 44 AC 00 00
// read as 0xAC44, which is 44100.
std::uint32_t le32(const std::uint8_t* p) { return le16(p) | le16(p + 2) << 16; }
void putLe16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void putLe32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    putLe16(out, v & 0xFFFF);
    putLe16(out, v >> 16);
}
bool startsWith(const std::vector<std::uint8_t>& bytes, std::size_t at, const char* text)
{
    const std::size_t n = std::strlen(text);
    return at + n <= bytes.size() && std::memcmp(bytes.data() + at, text, n) == 0;
}

bool refuse(std::string& why, std::string text)
{
    why = std::move(text);
    return false;
}

bool channelsAndRateFit(unsigned channels, std::uint32_t rate, std::string& why)
{
    if (channels < kMinSoundChannels || channels > kMaxSoundChannels)
        return refuse(why, std::to_string(channels) + " channels (1 to 8 are played)");
    if (rate < kMinSoundRate || rate > kMaxSoundRate)
        return refuse(why, "a rate of " + std::to_string(rate) + " Hz (8000 to 192000 are played)");
    return true;
}

// WAV format tags: integer PCM, IEEE float, and extensible, whose real tag sits in the chunk's
// extension.
constexpr std::uint32_t kPcm = 1;
constexpr std::uint32_t kFloat = 3;
constexpr std::uint32_t kExtensible = 0xFFFE;
// What follows the sample format's code in the GUID of an extensible format chunk.
constexpr std::uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// The WAV's format chunk, checked; `tag` comes back as PCM or float.
bool checkWavFormat(const std::uint8_t* fmt, std::uint32_t length, std::uint32_t& tag, std::string& why)
{
    if (length < 16)
        return refuse(why, "a format chunk of " + std::to_string(length) + " bytes");
    // Offsets in the fmt body are tag 0, channels 2, rate 4, block alignment 12 and bits per
    // sample 14; the byte rate at 8 is not read.
    tag = le16(fmt);
    const unsigned channels = le16(fmt + 2);
    const std::uint32_t rate = le32(fmt + 4);
    const std::uint32_t blockAlign = le16(fmt + 12);
    const std::uint32_t bits = le16(fmt + 14);
    if (tag == kExtensible) {
        // The extension must be whole (40 bytes, with its size field at 16 at least 22) and the
        // GUID tail at 26 must match; the two bytes at 24 then give the real tag.
        if (length < 40 || le16(fmt + 16) < 22 || std::memcmp(fmt + 26, kGuidTail, sizeof kGuidTail) != 0)
            return refuse(why, "an extensible format chunk without a known sample format");
        tag = le16(fmt + 24);
    }
    if (tag != kPcm && tag != kFloat)
        return refuse(why, "sample format " + std::to_string(tag) + " (PCM and float are played)");
    const bool bitsFit = tag == kPcm ? (bits == 8 || bits == 16 || bits == 24 || bits == 32) : bits == 32;
    if (!bitsFit)
        return refuse(why, std::to_string(bits) + "-bit " + (tag == kPcm ? "PCM" : "float") + " samples");
    if (!channelsAndRateFit(channels, rate, why))
        return false;
    // Two 16-bit channels need 4. Since channels is at least 1 and bits at least 8, a block
    // alignment that passes is at least 1, and the division in checkWav relies on this.
    if (blockAlign != channels * bits / 8)
        return refuse(why, "a block alignment of " + std::to_string(blockAlign) + " bytes for " +
                               std::to_string(channels) + " channels of " + std::to_string(bits) + " bits");
    return true;
}

bool checkWav(std::vector<std::uint8_t>& bytes, std::string& why)
{
    const std::size_t size = bytes.size();
    const std::uint8_t* fmt = nullptr;
    std::uint32_t fmtLength = 0;
    for (std::size_t at = 12; at + 8 <= size;) {
        const std::size_t body = at + 8;
        // A chunk running past the file's end holds what is there.
        const std::size_t length = std::min<std::size_t>(le32(bytes.data() + at + 4), size - body);
        if (startsWith(bytes, at, "fmt ") && !fmt) {
            fmt = bytes.data() + body;
            fmtLength = static_cast<std::uint32_t>(length);
        } else if (startsWith(bytes, at, "data")) {
            if (!fmt)
                return refuse(why, "sound data before the format chunk");
            std::uint32_t tag = 0;
            if (!checkWavFormat(fmt, fmtLength, tag, why))
                return false;
            const std::uint32_t blockAlign = le16(fmt + 12);
            // The data is cut to whole blocks: 1001 bytes at 4 bytes a block keep 1000.
            const std::size_t samples = length / blockAlign * blockAlign;
            if (samples == 0)
                return refuse(why, "no sound data");
            // The canonical header is 44 bytes: the RIFF size (36 plus the data), a 16-byte fmt
            // chunk with the resolved tag, a byte rate recomputed as rate times block alignment
            // (44100 × 4 = 176400), then the data chunk.
            std::vector<std::uint8_t> out;
            out.reserve(44 + samples);
            out.insert(out.end(), {'R', 'I', 'F', 'F'});
            putLe32(out, static_cast<std::uint32_t>(36 + samples));
            out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
            putLe32(out, 16);
            putLe16(out, tag);
            putLe16(out, le16(fmt + 2));
            putLe32(out, le32(fmt + 4));
            putLe32(out, le32(fmt + 4) * blockAlign);
            putLe16(out, blockAlign);
            putLe16(out, le16(fmt + 14));
            out.insert(out.end(), {'d', 'a', 't', 'a'});
            putLe32(out, static_cast<std::uint32_t>(samples));
            out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(body),
                       bytes.begin() + static_cast<std::ptrdiff_t>(body + samples));
            bytes.swap(out);
            return true;
        }
        // Chunks are padded to an even length: a 7-byte chunk at 12 puts the next one at 28.
        at = body + length + (length & 1);
    }
    return refuse(why, fmt ? "no data chunk" : "no format chunk");
}

// The first page holds the Vorbis identification header alone (the mixer looks for the codec
// at that place too); every later page belongs to the same stream, since a chained stream may
// change the channels or the rate mid-file.
bool checkOgg(const std::vector<std::uint8_t>& bytes, std::string& why)
{
    constexpr std::size_t kIdHeader = 28;   // a page header with one segment
    // The first page must have stream structure version 0, a header type that is exactly
    // beginning-of-stream, and one segment of 30 bytes, the identification packet's length. That
    // packet must start with 1 and the codec name.
    if (bytes.size() < kIdHeader + 30 || bytes[4] != 0 || bytes[5] != 2 || bytes[26] != 1 || bytes[27] != 30 ||
        !startsWith(bytes, kIdHeader, "\x01vorbis"))
        return refuse(why, "an Ogg file whose first page is not a Vorbis stream's start");
    const std::uint8_t* id = bytes.data() + kIdHeader;
    const unsigned blocks = id[28];
    // Packet offsets are version 7, channels 11, rate 12, block-size exponents 28 (low nibble
    // short, high nibble long) and framing bit 29. Byte 0xB8 gives 256 and 2048, which pass; the
    // short size may not exceed the long one.
    if (le32(id + 7) != 0 || (id[29] & 1) == 0 || (blocks & 15) < 6 || (blocks & 15) > (blocks >> 4) || (blocks >> 4) > 13)
        return refuse(why, "a Vorbis header that is not version 0 with block sizes of 64 to 8192");
    if (!channelsAndRateFit(id[11], le32(id + 12), why))
        return false;
    const std::uint32_t serial = le32(bytes.data() + 14);
    std::size_t at = 0;
    while (at + 27 <= bytes.size()) {
        if (!startsWith(bytes, at, "OggS"))
            return refuse(why, "no Ogg page at byte " + std::to_string(at));
        const std::size_t segments = bytes[at + 26];
        // A page whose segment table runs past the end is accepted as it stands.
        if (at + 27 + segments > bytes.size())
            break;   // a cut last page: the decoder stops there
        // A later page flagged as a stream start, or carrying another serial, would bring a header
        // that was never checked.
        if (at > 0 && ((bytes[at + 5] & 2) != 0 || le32(bytes.data() + at + 14) != serial))
            return refuse(why, "a second Ogg stream at byte " + std::to_string(at));
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i)
            body += bytes[at + 27 + i];
        at += 27 + segments + body;
    }
    return true;
}

// MPEG audio layer III; the rate and channels come from the header's fixed tables.
bool mp3FrameHeader(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    if (at + 4 > bytes.size())
        return false;
    const std::uint8_t* h = bytes.data() + at;
    const unsigned version = (h[1] >> 3) & 3, layer = (h[1] >> 1) & 3, bitrate = h[2] >> 4, rate = (h[2] >> 2) & 3;
    // Needs the 11-bit sync, a version that is not the reserved one, layer bits 01 (layer III), a
    // bitrate index that is neither free nor bad, and no reserved rate or emphasis.
    return h[0] == 0xFF && (h[1] & 0xE0) == 0xE0 && version != 1 && layer == 1 && bitrate != 0 && bitrate != 15 &&
           rate != 3 && (h[3] & 3) != 2;
}

bool checkMp3(const std::vector<std::uint8_t>& bytes, std::string& why)
{
    std::size_t at = 0;
    if (startsWith(bytes, 0, "ID3")) {
        // ID3v2 sizes are four 7-bit bytes, so a set top bit means a broken tag.
        if (bytes.size() < 10 || ((bytes[6] | bytes[7] | bytes[8] | bytes[9]) & 0x80) != 0)
            return refuse(why, "a broken ID3 tag");
        const std::size_t tag = static_cast<std::size_t>(bytes[6]) << 21 | bytes[7] << 14 | bytes[8] << 7 | bytes[9];
        // Size bytes 00 00 02 01 give 257, so the frame is looked for at 267, or at 277 with a
        // footer, once zero padding is skipped. Only that first frame is checked.
        at = 10 + tag + ((bytes[5] & 0x10) != 0 ? 10 : 0);
        while (at < bytes.size() && bytes[at] == 0)
            ++at;
    }
    if (!mp3FrameHeader(bytes, at))
        return refuse(why, "no MPEG layer III frame at byte " + std::to_string(at));
    return true;
}

} // namespace

bool clampRiffChunks(std::vector<std::uint8_t>& bytes)
{
    const std::size_t size = bytes.size();
    if (!startsWith(bytes, 0, "RIFF")) return false;
    for (std::size_t at = 12; at + 8 <= size;) {
        std::uint8_t* field = bytes.data() + at + 4;
        const std::uint32_t length = le32(field);
        const std::size_t left = size - at - 8;
        if (length > left) {
            // The length field is rewritten, little-endian, to what is left. At byte 36 of a
            // 1000-byte file, a larger claim becomes 956, so the chunk now ends at the file's end.
            for (int i = 0; i < 4; ++i) field[i] = static_cast<std::uint8_t>(left >> (8 * i));
            return true;
        }
        at += 8 + length + (length & 1);
    }
    return false;
}

bool checkSoundFile(std::vector<std::uint8_t>& bytes, SoundKind& kind, std::string& why)
{
    // The mixer reads twelve bytes to tell the kinds apart.
    if (bytes.size() < 12)
        return refuse(why, "a file of " + std::to_string(bytes.size()) + " bytes");
    if (startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WAVE")) {
        kind = SoundKind::Wav;
        return checkWav(bytes, why);
    }
    if (startsWith(bytes, 0, "OggS")) {
        kind = SoundKind::OggVorbis;
        return checkOgg(bytes, why);
    }
    // A first byte of 0xFF is taken as an MPEG frame sync; a RIFF file that is not WAVE falls
    // through to the refusal.
    if (startsWith(bytes, 0, "ID3") || bytes[0] == 0xFF) {
        kind = SoundKind::Mp3;
        return checkMp3(bytes, why);
    }
    return refuse(why, "not a WAV, Ogg Vorbis or MP3 file");
}

}  // namespace ve::platform
