// The login screen: the update's progress reaches the bar from the download worker through the
// frame, and who counts as a new player.
#include "tests/Classes/common/ScreenTestSupport.h"

#include "Classes/core/DownloadMgr.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/SoundMgr.h"
#include "Classes/login/LandingLayer.h"
#include "Classes/login/LoginLayer.h"
#include "Classes/login/ServerListLayer.h"
#include "engine/label/VeLabelTTF.h"
#include "engine/render/VeTextureCache.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TouchGroup.h"
#include "tools/standin/HttpStandin.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

using namespace screentest;

namespace {

TEST(LoginRules, NewPlayersByNickname)
{
    const std::pair<const char*, bool> names[] = {{"USER_42", true}, {"user_7", true}, {"User_", true},
                                                   {"USER", false}, {"Bob", false},   {"xUSER_1", false},
                                                   {"", false}};
    for (const auto& [name, fresh] : names)
        EXPECT_EQ(LoginLayer::isNewPlayerName(name), fresh) << name;
}

class LoginLayerTest : public ScreenTest {
protected:
    void TearDown() override
    {
        LogicPlayer& player = LogicPlayer::instance();
        player.setFetchContinuousPrize(0);
        player.setContinuousLoginDay(0);
        player.setMoneyCoin(0);
        player.setMoneyDiamond(0);
        ScreenTest::TearDown();
    }
};

// The worker downloads while the frame draws the bar: the percent only grows, stands part-way
// while a file is held back, the bar is centred, and the bar and its text go once the files
// are in. Built with
// VELM_TSAN (./tsan.sh) this is the race check of the hand-over.
TEST_F(LoginLayerTest, UpdateProgressReachesTheBarFromTheWorker)
{
    ASSERT_NE(runGameScene(), nullptr);
    standin::HttpStandin* http = updateServer();
    const std::string a(1 << 20, 'a'), b(1 << 20, 'b');
    http->route("/velm/new_apk.txt", {200, "1,current"});
    http->route("/velm/assets/res_crc.txt", {200, standin::HttpStandin::manifestLine("update/a.bin", a) + "\r\n" +
                                                       standin::HttpStandin::manifestLine("update/b.bin", b) + "\r\n"});
    http->route("/velm/assets/update/a.bin", {200, a});
    standin::HttpStandin::Response held{200, b};
    held.stallAfter = b.size() / 2;
    held.held = true;
    http->route("/velm/assets/update/b.bin", held);
    auto* login = dynamic_cast<LoginLayer*>(GameMainScene::getActiveLayer());
    ASSERT_NE(login, nullptr);
    runFor(LoginLayer::LOGO_SECONDS + 0.1f);
    ASSERT_TRUE(login->isUpdateBarShown());
    ve::ui::LoadingBar* bar = login->getUpdateBar();

    std::vector<int> seen;
    auto frames = [&](const std::function<bool()>& until) {
        for (int i = 0; i < 20000 && !until(); ++i) {
            frame();
            if (seen.empty() || seen.back() != bar->getPercent())
                seen.push_back(bar->getPercent());
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    };
    frames([&] { return bar->getPercent() >= 70; });
    EXPECT_TRUE(login->isUpdateBarShown());
    EXPECT_GE(bar->getPercent(), 70);
    EXPECT_LT(bar->getPercent(), 100);
    EXPECT_NE(std::string(login->getUpdateLabel()->getString()).find("%"), std::string::npos);
    // The bar is drawn centred on the screen: it fills from its left end at x 262.
    const ve::test::Frame shot = readBack();
    const int row = 614 - static_cast<int>(LoginLayer::UPDATE_BAR_Y) - 7;
    EXPECT_GT(shot.at(270, row).r, 150);
    EXPECT_LT(shot.at(100, row).r, 100);
    http->release();
    frames([&] { return !login->isUpdateBarShown(); });
    ASSERT_FALSE(login->isUpdateBarShown());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 100);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(login->getUpdateLabel()->isVisible());
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.file("update/b.bin")));
}

// What the logo's end puts up (the form, the busy animation, the update bar and its text) is
// made while the logo stands, yet nothing of it shows, and the check does not start, before the
// logo's two seconds are over; the frame that ends the logo reads no more pictures.
TEST_F(LoginLayerTest, TheFormIsMadeDuringTheLogoAndShownOnlyAtItsEnd)
{
    ASSERT_NE(runGameScene(), nullptr);
    auto* login = dynamic_cast<LoginLayer*>(GameMainScene::getActiveLayer());
    ASSERT_NE(login, nullptr);
    ve::VeTextureCache* textures = ve::VeTextureCache::instance();
    const unsigned withLogo = textures->count();
    const unsigned childrenWithLogo = login->getChildrenCount();
    runFor(LoginLayer::PREPARE_AFTER_SECONDS + 0.2f);
    const unsigned made = textures->count();
    // The form's dozen pictures, the bar's and the animation's.
    EXPECT_GE(made, withLogo + 12);
    for (const char* picture : {"gameui/update_progress.png", "gameui/dly/dly_0.png"})
        EXPECT_NE(textures->textureForKey(picture), nullptr) << picture;
    EXPECT_EQ(login->getSubLayer(), nullptr);
    EXPECT_FALSE(login->isUpdateBarShown());
    EXPECT_EQ(login->getChildrenCount(), childrenWithLogo);
    EXPECT_FALSE(DownloadMgr::instance().getProgress().checking);
    // What is left of the logo's time (the program has the frame that ends it due then).
    const float left = LoginLayer::LOGO_SECONDS - LoginLayer::PREPARE_AFTER_SECONDS - 0.2f;
    EXPECT_GT(login->logoSecondsLeft(), left - 1.0f / 30);
    EXPECT_LE(login->logoSecondsLeft(), left + 1.0f / 30);

    runFor(LoginLayer::LOGO_SECONDS - LoginLayer::PREPARE_AFTER_SECONDS);
    EXPECT_EQ(login->logoSecondsLeft(), 0.0f);
    EXPECT_NE(dynamic_cast<LandingLayer*>(login->getSubLayer()), nullptr);
    // The form, the busy animation, the bar and its text.
    EXPECT_EQ(login->getChildrenCount(), childrenWithLogo + 4);
    EXPECT_EQ(login->getUpdateBar()->getParent(), login);
    EXPECT_EQ(login->getUpdateLabel()->getParent(), login);
    EXPECT_EQ(textures->count(), made);
}

// The title music is asked for in the frame after the one that puts the form up: the first
// sound opens the sound device and its libraries, which the form's frame should not wait for.
TEST_F(LoginLayerTest, TheTitleMusicStartsInTheFrameAfterTheForms)
{
    SoundMgr::instance().playMusic("");   // whatever an earlier test left playing
    ASSERT_NE(runGameScene(), nullptr);
    auto* login = dynamic_cast<LoginLayer*>(GameMainScene::getActiveLayer());
    ASSERT_NE(login, nullptr);
    for (int i = 0; i < 600 && !dynamic_cast<LandingLayer*>(login->getSubLayer()); ++i) {
        EXPECT_EQ(SoundMgr::instance().getMusic(), "");
        frame();
    }
    ASSERT_NE(dynamic_cast<LandingLayer*>(login->getSubLayer()), nullptr);
    EXPECT_EQ(SoundMgr::instance().getMusic(), "");
    frame();
    EXPECT_EQ(SoundMgr::instance().getMusic(), "sound/title.mp3");
}

TEST_F(LoginLayerTest, BackFromTheServerListTheFormStandsOnTheLogosPicture)
{
    ASSERT_NE(runGameScene(), nullptr);
    auto* login = dynamic_cast<LoginLayer*>(GameMainScene::getActiveLayer());
    ASSERT_NE(login, nullptr);
    runFor(LoginLayer::LOGO_SECONDS + 0.1f);
    login->showServerList();
    auto* list = dynamic_cast<ServerListLayer*>(login->getSubLayer());
    ASSERT_NE(list, nullptr);
    list->onBack(nullptr);
    auto* fresh = dynamic_cast<LoginLayer*>(GameMainScene::getActiveLayer());
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(fresh, login);
    EXPECT_EQ(fresh->logoSecondsLeft(), 0.0f);
    frame();
    // The corners lie outside every form and panel: only what stands behind them shows there.
    const ve::test::Frame shot = readBack();
    for (const auto& [x, y] : {std::pair{8, 8}, std::pair{1015, 8}, std::pair{8, 605}, std::pair{1015, 605}}) {
        const auto pixel = shot.at(x, y);
        EXPECT_GT(pixel.r + pixel.g + pixel.b, 30) << "black at " << x << "," << y;
    }
}

TEST_F(LoginLayerTest, AFailedCheckStaysNamedOnScreen)
{
    ASSERT_NE(runGameScene(), nullptr);   // no manifest: the check fails
    auto* login = dynamic_cast<LoginLayer*>(GameMainScene::getActiveLayer());
    ASSERT_NE(login, nullptr);
    runFor(LoginLayer::LOGO_SECONDS + 0.1f);
    for (int i = 0; i < 20000 && login->isUpdateBarShown(); ++i) {
        frame();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_FALSE(login->isUpdateBarShown());
    EXPECT_FALSE(login->getUpdateBar()->isVisible());
    ve::VeLabelTTF* text = login->getUpdateLabel();
    ASSERT_TRUE(text->isVisible());
    EXPECT_NE(std::string(text->getString()).find("update failed"), std::string::npos);

    // Even a reason naming a long address wraps inside the screen, under the login panel the
    // player goes on with (the logo's art lies above the panel).
    const std::string reason = std::string(text->getString()) +
                               " (http://update-server-of-a-rather-long-name.example.invalid:8080/velm/assets/res_crc.txt)";
    text->setString(reason.c_str());
    login->showLoginPanel();
    frame();
    const ve::VeRect box = text->boundingBox();
    EXPECT_GE(box.getMinX(), 0.0f);
    EXPECT_LE(box.getMaxX(), 1024.0f);
    EXPECT_GE(box.getMinY(), 0.0f);
    auto* panel = dynamic_cast<ve::ui::TouchGroup*>(login->getSubLayer());
    ASSERT_NE(panel, nullptr);
    for (const char* name : {"server_discricts", "btn_enter"}) {
        ve::ui::Widget* widget = panel->getWidgetByName(name);
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_LT(box.getMaxY(), centreOf(widget).y - widget->getContentSize().height / 2) << name;
    }
}

} // namespace
