// The sound switch over a recording sound player: the remembered setting, what plays while on
// or off, and the remembered music restarting once when sound comes back.
#include "Classes/core/SaveData.h"
#include "Classes/core/SoundMgr.h"
#include "engine/core/VeFileUtilsLinux.h"
#include "platform/sound/SoundFileCheck.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {
// Replaces the real player and records each call as one line, in order, so tests can compare the
// whole sequence the sound manager asked for.
class RecordingSoundPlayer : public ve::platform::SoundPlayer {
public:
    void playBackgroundMusic(const std::string& path, bool loop) override
    {
        calls.push_back(std::string(loop ? "loop " : "once ") + name(path));
    }
    void stopBackgroundMusic(bool) override { calls.push_back("stop music"); }
    void pauseBackgroundMusic() override { calls.push_back("pause music"); }
    void resumeBackgroundMusic() override { calls.push_back("resume music"); }
    void playEffect(const std::string& path, bool) override { calls.push_back("effect " + name(path)); }
    void stopAllEffects() override { calls.push_back("stop effects"); }

    std::vector<std::string> calls;

private:
    // Paths arrive resolved; the tests compare the name below the resource directory.
    static std::string name(const std::string& path)
    {
        const std::string root = ve::VeFileUtilsLinux::resourceDirectory();
        // rfind at position 0 checks for the resource directory as a prefix and drops it; paths
        // outside that directory are kept whole.
        return path.rfind(root, 0) == 0 ? path.substr(root.size()) : path;
    }
};

struct SoundMgrTest : ::testing::Test {
    void SetUp() override
    {
        ve::VeFileUtilsLinux::setResourceDirectory(res.path());
        // Placeholder files at the paths the tests use; the recording player never opens them, so
        // their content does not matter.
        res.write("sound/title.mp3", std::string("x"));
        res.write("sound/win.mp3", std::string("x"));
        // Settings go to a fresh temporary directory for each test, so savemusic starts absent.
        ASSERT_TRUE(SaveData::instance().initIn(data.path() + "/"));
    }
    void TearDown() override
    {
        SaveData::instance().close();
        // Clears the resource directory so later tests do not resolve paths into this test's
        // temporary directory.
        ve::VeFileUtilsLinux::setResourceDirectory("");
    }
    ve::test::TempDir res, data;
    RecordingSoundPlayer player;
};
} // namespace

TEST_F(SoundMgrTest, OnlyFalseSwitchesSoundOff)
{
    // The rows run in order on the same settings. The first row leaves savemusic absent and relies
    // on the fresh store, and each later row overwrites the value. Only "false" turns sound off;
    // "off" and an empty string both count as on.
    const std::pair<const char*, bool> rows[] = {{nullptr, true}, {"false", false}, {"true", true}, {"off", true}, {"", true}};
    for (const auto& [value, on] : rows) {
        if (value) SaveData::instance().setStringValue("savemusic", value);
        // Builds a new manager for each row, since the setting is read when a manager is built.
        SoundMgr sound(&player);
        EXPECT_EQ(sound.isSoundOn(), on) << (value ? value : "(absent)");
    }
}

TEST_F(SoundMgrTest, OffPlaysNothingButRemembersAndOnRestartsTheMusicOnce)
{
    SaveData::instance().setStringValue("savemusic", "false");
    SoundMgr sound(&player);
    // While sound is off, neither call reaches the player, but the music name is kept.
    sound.playMusic("sound/title.mp3");
    sound.playEffect("sound/win.mp3");
    EXPECT_TRUE(player.calls.empty());
    EXPECT_EQ(sound.getMusic(), "sound/title.mp3");

    // Turning sound on plays the remembered music once, not looped, and saves "true" at once.
    sound.turnOn();
    EXPECT_EQ(player.calls, std::vector<std::string>{"once sound/title.mp3"});
    EXPECT_EQ(SaveData::instance().getValue("savemusic"), "true");
    sound.playEffect("sound/win.mp3");
    // Music asked for while sound is on loops, and turning sound off stops the effects before the
    // music.
    sound.playMusic("sound/title.mp3");
    sound.turnOff();
    EXPECT_EQ(player.calls, (std::vector<std::string>{"once sound/title.mp3", "effect sound/win.mp3",
                                                      "loop sound/title.mp3", "stop effects", "stop music"}));
    // The setting is saved at once and survives a restart.
    SaveData::instance().close();
    // Reopening the same directory reads back the "false" saved by turnOff.
    ASSERT_TRUE(SaveData::instance().initIn(data.path() + "/"));
    EXPECT_FALSE(SoundMgr(&player).isSoundOn());
}

// A WAV effect whose chunk claims more bytes than the file holds is cut to what it holds before
// the decoder, which allocates what the chunk claims, sees it; other files are left alone.
TEST(SoundEffectFile, ChunksClaimingMoreThanTheFileAreCutToIt)
{
    // Builds a minimal WAV with the RIFF length left at 0 and a 2-byte format chunk (1, 0). A data
    // chunk of the given length follows, then dataBytes bytes of 0x55.
    auto riff = [](std::uint32_t dataLength, std::size_t dataBytes) {
        std::vector<std::uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E',
                                       'f', 'm', 't', ' ', 2, 0, 0, 0, 1, 0,
                                       'd', 'a', 't', 'a'};
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(dataLength >> (8 * i)));
        b.resize(b.size() + dataBytes, 0x55);
        return b;
    };
    // Each row gives whether the call reports a cut and what the data length is afterwards. Claims
    // of both 0xFFFFFFF0 and 7 come down to the 6 bytes actually held.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool cut;
        std::uint32_t dataLength;   // what the data chunk says afterwards
    } rows[] = {
        {"chunks that fit", riff(6, 6), false, 6},
        {"a data chunk claiming 4 GB", riff(0xFFFFFFF0u, 6), true, 6},
        {"a data chunk claiming one byte more than it holds", riff(7, 6), true, 6},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<std::uint8_t> bytes = row.bytes;
        EXPECT_EQ(ve::platform::clampRiffChunks(bytes), row.cut);
        // The data length sits at bytes 26 to 29: 12 bytes of RIFF header, 8 + 2 for the format
        // chunk and 4 for "data". The top byte is widened first because 0xFF shifted left by 24
        // would overflow int.
        const std::uint32_t length = bytes[26] | bytes[27] << 8 | bytes[28] << 16 | static_cast<std::uint32_t>(bytes[29]) << 24;
        EXPECT_EQ(length, row.dataLength);
    }
    // A file starting with an ID3 tag and an empty vector are not RIFF, so the call reports no cut
    // and changes nothing.
    for (std::vector<std::uint8_t> other : {std::vector<std::uint8_t>{'I', 'D', '3', 4, 0, 0}, std::vector<std::uint8_t>{}}) {
        const std::vector<std::uint8_t> before = other;
        EXPECT_FALSE(ve::platform::clampRiffChunks(other));
        EXPECT_EQ(other, before);
    }
}
