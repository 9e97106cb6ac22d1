// The sound switch over a recording sound player: the remembered setting, what plays while on
// or off, and the remembered music restarting once when sound comes back.
#include "Classes/core/SaveData.h"
#include "Classes/core/SoundMgr.h"
#include "engine/core/VeFileUtilsLinux.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {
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
        return path.rfind(root, 0) == 0 ? path.substr(root.size()) : path;
    }
};

struct SoundMgrTest : ::testing::Test {
    void SetUp() override
    {
        ve::VeFileUtilsLinux::setResourceDirectory(res.path());
        res.write("sound/title.mp3", std::string("x"));
        res.write("sound/win.mp3", std::string("x"));
        ASSERT_TRUE(SaveData::instance().initIn(data.path() + "/"));
    }
    void TearDown() override
    {
        SaveData::instance().close();
        ve::VeFileUtilsLinux::setResourceDirectory("");
    }
    ve::test::TempDir res, data;
    RecordingSoundPlayer player;
};
} // namespace

TEST_F(SoundMgrTest, OnlyFalseSwitchesSoundOff)
{
    const std::pair<const char*, bool> rows[] = {{nullptr, true}, {"false", false}, {"true", true}, {"off", true}, {"", true}};
    for (const auto& [value, on] : rows) {
        if (value) SaveData::instance().setStringValue("savemusic", value);
        SoundMgr sound(&player);
        EXPECT_EQ(sound.isSoundOn(), on) << (value ? value : "(absent)");
    }
}

TEST_F(SoundMgrTest, OffPlaysNothingButRemembersAndOnRestartsTheMusicOnce)
{
    SaveData::instance().setStringValue("savemusic", "false");
    SoundMgr sound(&player);
    sound.playMusic("sound/title.mp3");
    sound.playEffect("sound/win.mp3");
    EXPECT_TRUE(player.calls.empty());
    EXPECT_EQ(sound.getMusic(), "sound/title.mp3");

    sound.turnOn();
    EXPECT_EQ(player.calls, std::vector<std::string>{"once sound/title.mp3"});
    EXPECT_EQ(SaveData::instance().getValue("savemusic"), "true");
    sound.playEffect("sound/win.mp3");
    sound.playMusic("sound/title.mp3");
    sound.turnOff();
    EXPECT_EQ(player.calls, (std::vector<std::string>{"once sound/title.mp3", "effect sound/win.mp3",
                                                      "loop sound/title.mp3", "stop effects", "stop music"}));
    // The setting is saved at once and survives a restart.
    SaveData::instance().close();
    ASSERT_TRUE(SaveData::instance().initIn(data.path() + "/"));
    EXPECT_FALSE(SoundMgr(&player).isSoundOn());
}
