// The server list: how far it scrolls, what counts as a tap, that only rows inside the visible
// window can be chosen, and that a first start without a list still has a server and asks for
// the list again when the player opens the choice.
#include "tests/Classes/common/ScreenTestSupport.h"

#include "Classes/core/DownloadMgr.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/SaveData.h"
#include "Classes/core/XmlServerListMap.h"
#include "Classes/login/LoginLayer.h"
#include "Classes/login/ServerListLayer.h"
#include "Classes/modules/LoginModule.h"
#include "engine/effects/VeClippingNode.h"
#include "tools/standin/HttpStandin.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>

using namespace screentest;

namespace {

TEST(ServerListRules, ScrollMaximumAndLoadTexts)
{
    const std::pair<size_t, float> maxima[] = {{0, 0}, {4, 0}, {5, 0}, {6, 60}, {7, 120}};
    for (const auto& [rows, maximum] : maxima)
        EXPECT_EQ(ServerListLayer::scrollMaximum(rows), maximum) << rows;
    EXPECT_STREQ(ServerListLayer::stateKey(0), "kong_xian");
    EXPECT_STREQ(ServerListLayer::stateKey(1), "yong_ji");
    EXPECT_STREQ(ServerListLayer::stateKey(2), "bao_man");
    EXPECT_STREQ(ServerListLayer::stateKey(7), "");
    EXPECT_STREQ(ServerListLayer::stateKey(-1), "");
}

class ServerListTest : public ScreenTest {
protected:
    // The login screen showing a list of seven servers, "S2" remembered.
    ServerListLayer* showList(LoginLayer*& login)
    {
        if (!runGameScene())
            return nullptr;
        DownloadMgr::instance().waitForWorker();
        XmlServerListMap::instance().clear();
        if (!XmlServerListMap::instance().parse(standin::HttpStandin::serverList(2001, 2002, 7)))
            return nullptr;
        login = dynamic_cast<LoginLayer*>(GameMainScene::getActiveLayer());
        if (!login)
            return nullptr;
        login->setCurrentServer("S2");
        login->showServerList();
        frame();
        return dynamic_cast<ServerListLayer*>(login->getSubLayer());
    }

    // A design point of the list window's space.
    static ve::VePoint world(ServerListLayer* list, float x, float y)
    {
        return list->getWindow()->convertToWorldSpace(ve::VePoint(x, y));
    }
};

TEST_F(ServerListTest, DragsScrollWithinTheMaximumAndOnlyVisibleRowsAreTapped)
{
    LoginLayer* login = nullptr;
    ServerListLayer* list = showList(login);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getRows().size(), 7u);
    EXPECT_EQ(list->getMaximum(), 120.0f);
    ASSERT_NE(list->getRememberedRow(), nullptr);
    EXPECT_EQ(list->getRows()[0].node->getPosition().y, 147.0f);

    // A drag of 200 points up stops at the maximum and chooses nothing.
    const ve::VePoint centre = world(list, 0, 0);
    touchDown(centre);
    for (int i = 1; i <= 10; ++i)
        touchMove(ve::VePoint(centre.x, centre.y + 20.0f * static_cast<float>(i)));
    touchUp(ve::VePoint(centre.x, centre.y + 200));
    frame();
    EXPECT_EQ(list->getScrollOffset(), 120.0f);
    EXPECT_EQ(list->getRows()[6].node->getPosition().y, -93.0f);
    EXPECT_EQ(login->getSubLayer(), list);

    // Row 1 now lies above the window, clipped away: a tap on its spot chooses nothing.
    const ve::VePoint hidden = world(list, 0, 147.0f - 60.0f + 120.0f);
    ASSERT_FALSE(list->windowRect().containsPoint(ve::VePoint(0, 207)));
    EXPECT_EQ(list->rowAt(ve::VePoint(0, 207)), -1);
    tap(hidden);
    frame();
    EXPECT_EQ(login->getSubLayer(), list);
    EXPECT_EQ(SaveData::instance().getValue(LoginModule::KEY_GAME_SERVER), "S2");

    // Half a point down and back sums to nothing: a tap, on row 3 (S4), inside the window.
    const ve::VePoint row3 = world(list, 0, 147.0f - 180.0f + 120.0f);
    touchDown(row3);
    touchMove(ve::VePoint(row3.x, row3.y - 0.5f));
    touchMove(row3);
    touchUp(row3);
    frame();
    EXPECT_EQ(SaveData::instance().getValue(LoginModule::KEY_GAME_SERVER), "S4");
    EXPECT_EQ(login->getCurrentServer(), "S4");
    EXPECT_TRUE(login->isPanelShown());
}

TEST_F(ServerListTest, TheWheelScrollsARowANotchWithinTheMaximum)
{
    LoginLayer* login = nullptr;
    ServerListLayer* list = showList(login);
    ASSERT_NE(list, nullptr);
    const ve::VePoint centre = world(list, 0, 0);
    // Notches up (positive) and down (negative) with the offset after each; a sideways notch
    // moves nothing.
    const std::pair<float, float> notches[] = {{0, 0}, {1, 0}, {-1, 60}, {-3, 120}, {0.5f, 90}, {-0.5f, 120}, {4, 0}};
    for (const auto& [up, offset] : notches) {
        wheel(centre, 0, up);
        EXPECT_EQ(list->getScrollOffset(), offset) << up;
    }
    wheel(centre, -2, 0);
    EXPECT_EQ(list->getScrollOffset(), 0.0f);
    wheel(centre, 0, -1);
    EXPECT_EQ(list->getRows()[0].node->getPosition().y, 147.0f + 60.0f);
    EXPECT_EQ(login->getSubLayer(), list) << "the wheel chooses nothing";
}

TEST_F(ServerListTest, AFewServersNeverScroll)
{
    ASSERT_NE(runGameScene(), nullptr);
    DownloadMgr::instance().waitForWorker();
    XmlServerListMap::instance().clear();
    ASSERT_TRUE(XmlServerListMap::instance().parse(standin::HttpStandin::serverList(2001, 2002, 4)));
    auto* login = dynamic_cast<LoginLayer*>(GameMainScene::getActiveLayer());
    ASSERT_NE(login, nullptr);
    login->showServerList();
    frame();
    auto* list = dynamic_cast<ServerListLayer*>(login->getSubLayer());
    ASSERT_NE(list, nullptr);
    const ve::VePoint centre = world(list, 0, 0);
    touchDown(centre);
    touchMove(ve::VePoint(centre.x, centre.y + 100));
    touchUp(ve::VePoint(centre.x, centre.y + 100));
    frame();
    EXPECT_EQ(list->getScrollOffset(), 0.0f);
    EXPECT_EQ(list->getRows()[3].node->getPosition().y, 147.0f - 180.0f);
}

// A first start whose list fetch failed: the last server of the empty list, its default entry,
// is taken and written at once; opening the server choice asks for the list again, and once it
// comes its rows show and its last server takes the placeholder's place.
TEST_F(ServerListTest, AFirstStartWithoutAListTakesTheDefaultAndAsksAgain)
{
    ASSERT_NE(runGameScene(), nullptr);
    standin::HttpStandin* http = updateServer();
    DownloadMgr::instance().waitForWorker();
    http->route("/qx/serverlist.xml", {404, ""});
    XmlServerListMap::instance().clear();
    SaveData::instance().setStringValue(LoginModule::KEY_GAME_SERVER, "");
    LoginLayer* login = LoginLayer::create(false, "");
    ASSERT_NE(login, nullptr);
    GameMainScene::switchActiveLayer(login, false);
    const std::string placeholder = XmlServerListMap::ServerInfo().name;
    EXPECT_EQ(login->getCurrentServer(), placeholder);
    EXPECT_EQ(SaveData::instance().store().getValue(LoginModule::KEY_GAME_SERVER), placeholder);

    http->route("/qx/serverlist.xml", {200, standin::HttpStandin::serverList(2001, 2002, 3)});
    login->showServerList();
    auto* list = dynamic_cast<ServerListLayer*>(login->getSubLayer());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->getRows().empty());
    for (int i = 0; i < 20000 && list->getRows().empty(); ++i) {
        frame();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_EQ(list->getRows().size(), 3u);
    EXPECT_EQ(list->getMaximum(), 0.0f);
    EXPECT_EQ(login->getCurrentServer(), "S3");
    EXPECT_EQ(SaveData::instance().store().getValue(LoginModule::KEY_GAME_SERVER), "S3");
    EXPECT_NE(list->getRememberedRow(), nullptr);
}

// save.xml is rewritten (a new file renamed into place, waited for on disk) only for a real
// choice of server: a login screen or form that finds the remembered name, or takes the
// placeholder of an empty list, leaves the file as it was; the placeholder reaches the file with
// the next save of the store.
TEST_F(ServerListTest, TheStoreIsWrittenOnlyForARealChoice)
{
    ASSERT_NE(runGameScene(), nullptr);
    DownloadMgr::instance().waitForWorker();
    SaveData& save = SaveData::instance();
    const std::string path = save.store().getPath();
    auto fileId = [&] {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        return st.st_ino;
    };
    auto fileHolds = [&](const std::string& text) {
        std::ifstream in(path);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str().find(text) != std::string::npos;
    };
    const std::string placeholder = XmlServerListMap::ServerInfo().name;

    struct Case {
        const char* name;
        std::string remembered;  // saved before the screen is made
        bool listed;             // the server list holds S1 to S3
        const char* argument;    // LoginLayer::create's server
        bool written;
        const char* current;
    };
    const Case cases[] = {
        {"the remembered server again", "S2", true, "", false, "S2"},
        {"the same server named", "S2", true, "S2", false, "S2"},
        {"another server named", "S2", true, "S3", true, "S3"},
        {"nothing remembered, a list", "", true, "", true, "S3"},
        {"nothing remembered, no list", "", false, "", false, ""},
        {"the placeholder remembered, no list", placeholder, false, "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XmlServerListMap::instance().clear();
        if (c.listed) {
            ASSERT_TRUE(XmlServerListMap::instance().parse(standin::HttpStandin::serverList(2001, 2002, 3)));
        }
        save.setStringValue(LoginModule::KEY_GAME_SERVER, c.remembered);
        ASSERT_TRUE(save.save());
        const auto before = fileId();
        LoginLayer* login = LoginLayer::create(false, c.argument);
        ASSERT_NE(login, nullptr);
        GameMainScene::switchActiveLayer(login, false);
        frame();
        const std::string current = *c.current ? c.current : placeholder;
        EXPECT_EQ(login->getCurrentServer(), current);
        EXPECT_EQ(save.getValue(LoginModule::KEY_GAME_SERVER), current);
        EXPECT_EQ(fileId() != before, c.written);
        if (c.written) {
            EXPECT_TRUE(fileHolds("value=\"" + current + "\""));
        }
    }
    // The placeholder kept in memory goes to the file with the next save.
    ASSERT_TRUE(save.save());
    EXPECT_TRUE(fileHolds("value=\"" + placeholder + "\""));
}

} // namespace
