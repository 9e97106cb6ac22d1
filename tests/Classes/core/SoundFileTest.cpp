// Sound files (an update can replace any) are checked before SDL_mixer decodes them: headers its
// decoders cannot take are refused with a line naming the fault, and every shape that is let
// through loads and plays through the real mixer on SDL's silent audio driver.
#include "platform/sound/SoundFileCheck.h"
#include "platform/sound/SoundPlayer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends v as two little-endian bytes, low byte first, so 0x1234 becomes 0x34 then 0x12.
void le16(Bytes& b, unsigned v)
{
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Four little-endian bytes, written as the low 16 bits and then the high 16 bits.
void le32(Bytes& b, std::uint32_t v)
{
    le16(b, v & 0xFFFF);
    le16(b, v >> 16);
}
// Writes one RIFF chunk: the four-character id, the body length, the body, and a zero pad byte
// after an odd-length body. The length field leaves out the pad, so a 605-byte body takes 4 + 4 +
// 605 + 1 = 614 bytes.
void chunk(Bytes& b, const char* id, const Bytes& body)
{
    b.insert(b.end(), id, id + 4);
    le32(b, static_cast<std::uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() & 1) b.push_back(0);
}
// Builds a whole WAVE file from the chunks in the order given. The RIFF length counts the WAVE tag
// and every chunk, so a file with no chunks says 4.
Bytes riff(std::initializer_list<std::pair<const char*, Bytes>> chunks)
{
    Bytes body = {'W', 'A', 'V', 'E'};
    for (const auto& [id, content] : chunks) chunk(body, id, content);
    Bytes b = {'R', 'I', 'F', 'F'};
    le32(b, static_cast<std::uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}
// Fields of a format chunk; the defaults describe plain 16-bit stereo at 22050 Hz.
struct Format {
    unsigned tag = 1, channels = 2;
    std::uint32_t rate = 22050;
    unsigned bits = 16;
    int blockAlign = -1;   // channels x bytes per sample unless given
};
Bytes fmt(const Format& f)
{
    // The block size also sets the byte rate: 2 channels of 16 bits give 4 bytes, and 22050 x 4 =
    // 88200 bytes per second. An explicit blockAlign lets a row write values that disagree with
    // the other fields.
    const unsigned block = f.blockAlign >= 0 ? static_cast<unsigned>(f.blockAlign) : f.channels * f.bits / 8;
    Bytes b;
    le16(b, f.tag);
    le16(b, f.channels);
    le32(b, f.rate);
    le32(b, f.rate * block);
    le16(b, block);
    le16(b, f.bits);
    return b;
}
Bytes samples(std::size_t n)
{
    Bytes b(n);
    // Each byte is i x 37 modulo 256 (0, 37, 74, ...), so the data is never all one value.
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 37);
    return b;
}
// With the default 4000 data bytes, 16-bit stereo holds 1000 whole frames.
Bytes wav(const Format& f, std::size_t dataBytes = 4000) { return riff({{"fmt ", fmt(f)}, {"data", samples(dataBytes)}}); }

Bytes fixture(const std::string& name)
{
    // Fixtures are looked up under VELM_SOURCE_DIR when it is set, and relative to the working
    // directory otherwise.
    const char* source = std::getenv("VELM_SOURCE_DIR");
    return ve::test::TempDir::read(std::string(source ? source : ".") + "/tests/Classes/core/fixtures/sound/" + name);
}

} // namespace

TEST(SoundFileCheck, RefusesWhatTheDecodersCannotTake)
{
    Bytes ogg = fixture("tone.ogg");
    ASSERT_GT(ogg.size(), 60u);
    // Returns a copy of the Ogg fixture with one byte replaced, leaving the fixture itself
    // unchanged for the other rows.
    auto oggWith = [&](std::size_t at, std::uint8_t value) {
        Bytes b = ogg;
        b[at] = value;
        return b;
    };
    // The fixture followed by a second copy of itself, which the check is expected to refuse as a
    // second stream.
    Bytes secondStream = ogg;
    secondStream.insert(secondStream.end(), ogg.begin(), ogg.end());
    // Builds a format chunk tagged 0xFFFE whose extension gives 22 bytes, then the valid bits, the
    // channel mask, a format code of 2 and a fixed tail. The row expects the check to find sample
    // format 2 through this extension.
    Bytes extensibleAdpcm = fmt({0xFFFE, 2, 22050, 16});
    le16(extensibleAdpcm, 22);
    le16(extensibleAdpcm, 16);
    le32(extensibleAdpcm, 3);
    const Bytes guidTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    le16(extensibleAdpcm, 2);
    extensibleAdpcm.insert(extensibleAdpcm.end(), guidTail.begin(), guidTail.end());

    // Each row holds a file, what it is, and a phrase the refusal must contain. The "no whole
    // sample" row has 3 data bytes, less than one 4-byte frame of 16-bit stereo. The Ogg rows
    // patch byte 39 for the channel count and bytes 40 to 43 for the little-endian rate, so 1, 0,
    // 0, 0 reads as 1 Hz.
    const struct {
        const char* what;
        Bytes bytes;
        const char* why;
    } rows[] = {
        {"4352 channels", wav({1, 4352, 44100, 16}), "4352 channels"},
        {"no channels", wav({1, 0, 44100, 16}), "0 channels"},
        {"nine channels", wav({1, 9, 44100, 16}), "9 channels"},
        {"a rate of 0", wav({1, 2, 0, 16}), "rate of 0 Hz"},
        {"a rate of 4 GHz", wav({1, 2, 4000000000u, 16}), "rate of 4000000000 Hz"},
        {"a block alignment of 0", wav({1, 2, 22050, 16, 0}), "block alignment of 0"},
        {"a block alignment too large", wav({1, 2, 22050, 16, 8704}), "block alignment of 8704"},
        {"12-bit samples", wav({1, 2, 22050, 12}), "12-bit PCM"},
        {"64-bit float", wav({3, 2, 22050, 64}), "64-bit float"},
        {"MS ADPCM", wav({2, 2, 22050, 4, 1024}), "sample format 2"},
        {"ADPCM inside an extensible chunk", riff({{"fmt ", extensibleAdpcm}, {"data", samples(400)}}), "sample format 2"},
        {"a short format chunk", riff({{"fmt ", Bytes(14, 1)}, {"data", samples(400)}}), "format chunk of 14 bytes"},
        {"data before the format", riff({{"data", samples(400)}, {"fmt ", fmt({})}}), "before the format"},
        {"no data chunk", riff({{"fmt ", fmt({})}}), "no data chunk"},
        {"no whole sample", wav({1, 2, 22050, 16}, 3), "no sound data"},
        {"an Ogg stream of 0 channels", oggWith(39, 0), "0 channels"},
        {"an Ogg stream of 200 channels", oggWith(39, 200), "200 channels"},
        {"an Ogg stream at 1 Hz", [&] { Bytes b = oggWith(40, 1); b[41] = b[42] = b[43] = 0; return b; }(), "rate of 1 Hz"},
        {"an Ogg Opus stream", [&] { Bytes b = ogg; std::copy_n("OpusHead", 8, b.begin() + 28); return b; }(), "not a Vorbis"},
        {"a chained Ogg stream", secondStream, "second Ogg stream"},
        {"an MP3 frame of layer I", [] { Bytes b(64, 0); b[0] = 0xFF; b[1] = 0xFF; b[2] = 0x90; return b; }(), "no MPEG layer III"},
        {"an MP3 frame of a reserved rate", [] { Bytes b(64, 0); b[0] = 0xFF; b[1] = 0xFB; b[2] = 0x9C; return b; }(), "no MPEG layer III"},
        {"an ID3 tag over nothing", [] { Bytes b = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 2}; b.resize(40, 0x41); return b; }(), "no MPEG layer III"},
        {"a tracker module", [] { Bytes b(2000, 0); std::copy_n("M.K.", 4, b.begin() + 1080); return b; }(), "not a WAV, Ogg Vorbis or MP3"},
        {"MIDI", [] { Bytes b = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96}; return b; }(), "not a WAV, Ogg Vorbis or MP3"},
        {"AIFF", [] { Bytes b = {'F', 'O', 'R', 'M', 0, 0, 0, 4, 'A', 'I', 'F', 'F'}; return b; }(), "not a WAV, Ogg Vorbis or MP3"},
        {"FLAC", [] { Bytes b = {'f', 'L', 'a', 'C', 0, 0, 0, 34, 0, 0, 0, 0}; return b; }(), "not a WAV, Ogg Vorbis or MP3"},
        {"eleven bytes", Bytes(11, 0xFF), "a file of 11 bytes"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // checkSoundFile takes the bytes by non-const reference and may rewrite them, so each row
        // works on a copy.
        Bytes bytes = row.bytes;
        ve::platform::SoundKind kind{};
        std::string why;
        EXPECT_FALSE(ve::platform::checkSoundFile(bytes, kind, why));
        // Only a substring is required, so the refusal may carry more wording around the phrase.
        EXPECT_NE(why.find(row.why), std::string::npos) << why;
    }
}

// The decoder reads only what was checked: loop points, tags and padding chunks are left out,
// the format chunk is the plain one, and the data ends at its last whole sample frame.
TEST(SoundFileCheck, WavKeepsOnlyItsCheckedFormatAndData)
{
    // A 24-bit stereo chunk in the extensible form with a format code of 1, expected to come back
    // as the plain tag-1 chunk.
    Bytes extensible = fmt({0xFFFE, 2, 44100, 24});
    le16(extensible, 22);
    le16(extensible, 24);
    le32(extensible, 3);
    le16(extensible, 1);
    const Bytes guidTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    extensible.insert(extensible.end(), guidTail.begin(), guidTail.end());
    Bytes loops(36, 0xEE);   // a sampler chunk that claims loops it does not hold
    loops[28] = 0xFF;
    // The LIST chunk has 9 bytes and so gets a pad byte. The data holds 605 bytes: 100 whole
    // 6-byte frames of 24-bit stereo plus 5 bytes left over.
    Bytes bytes = riff({{"LIST", Bytes(9, 'x')}, {"fmt ", extensible}, {"smpl", loops}, {"data", samples(6 * 100 + 5)}});

    ve::platform::SoundKind kind{};
    std::string why;
    ASSERT_TRUE(ve::platform::checkSoundFile(bytes, kind, why)) << why;
    EXPECT_EQ(kind, ve::platform::SoundKind::Wav);
    // The expected result is a plain file with the same format and the 600 bytes that make whole
    // frames.
    Bytes expected = wav({1, 2, 44100, 24}, 600);
    EXPECT_EQ(bytes, expected);

    // Ogg and MP3 files that pass the check must be left byte for byte as they were.
    for (const char* name : {"tone.ogg", "tone.mp3"}) {
        Bytes file = fixture(name);
        const Bytes before = file;
        EXPECT_TRUE(ve::platform::checkSoundFile(file, kind, why)) << name << ": " << why;
        EXPECT_EQ(file, before) << name;
    }
}

namespace {

// The real mixer on SDL's silent driver; what it said on stderr is what the test reads.
struct MixerFiles : ::testing::Test {
    void SetUp() override
    {
        // Set before the player is created so that SDL opens its silent dummy driver instead of a
        // real device.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        player = ve::platform::createMixerSoundPlayer();
    }
    // Plays a file as music and as an effect; what the player said.
    std::string play(const std::string& path)
    {
        ::testing::internal::CaptureStderr();
        // The same file is loaded both as music and as an effect, and everything is stopped before
        // the captured output is read.
        player->playBackgroundMusic(path, false);
        player->playEffect(path, false);
        player->stopAllEffects();
        player->stopBackgroundMusic(true);
        return ::testing::internal::GetCapturedStderr();
    }
    ve::test::TempDir dir;
    std::unique_ptr<ve::platform::SoundPlayer> player;
};

} // namespace

TEST_F(MixerFiles, HostileHeadersAreRefusedBeforeTheDecoder)
{
    // The file is named .mp3 but holds a WAV header with 4352 channels. The expected refusal names
    // that count, so the extension does not decide the check.
    const std::string said = play(dir.write("music.mp3", wav({1, 4352, 44100, 16})));
    EXPECT_NE(said.find("music.mp3 not loaded: 4352 channels"), std::string::npos) << said;
    // Said once for the file, not once per use.
    EXPECT_EQ(said.find("not loaded", said.find("not loaded") + 1), std::string::npos) << said;
    // 3000 spaces named .ogg match none of the three accepted formats.
    EXPECT_NE(play(dir.write("mod.ogg", Bytes(3000, 0x20))).find("not a WAV, Ogg Vorbis or MP3"), std::string::npos);
}

TEST_F(MixerFiles, EveryShapeLetThroughLoadsAndPlays)
{
    // Each data size is a whole number of frames. Six 24-bit channels make 18-byte frames, three
    // 32-bit channels 12, eight float channels 32 and seven 16-bit channels 14, each times 300.
    // The default 4000 bytes fill 4000 mono 8-bit frames.
    const struct {
        const char* name;
        Bytes bytes;
    } files[] = {
        {"mono_8000_u8.wav", wav({1, 1, 8000, 8})},
        {"stereo_44100_s16.wav", wav({1, 2, 44100, 16})},
        {"six_48000_s24.wav", wav({1, 6, 48000, 24}, 18 * 300)},
        {"three_96000_s32.wav", wav({1, 3, 96000, 32}, 12 * 300)},
        {"eight_192000_f32.wav", wav({3, 8, 192000, 32}, 32 * 300)},
        {"seven_11025_s16.wav", wav({1, 7, 11025, 16}, 14 * 300)},
        {"tone.ogg", fixture("tone.ogg")},
        {"tone.mp3", fixture("tone.mp3")},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        ASSERT_FALSE(file.bytes.empty());
        // An empty capture means that neither loading nor playing wrote anything to stderr.
        EXPECT_EQ(play(dir.write(file.name, file.bytes)), "");
    }
}
