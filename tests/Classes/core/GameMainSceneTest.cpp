// The game scene on the real GL surface: its children and their z-orders after start-up, the
// save file and server list it sets up, screen switching, and the game log layer's lines.
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/common/QuitLayer.h"
#include "Classes/common/SysTipLayer.h"
#include "Classes/core/SaveData.h"
#include "Classes/core/WaitRequestLayer.h"
#include "Classes/core/XmlMap.h"
#include "Classes/core/XmlServerListMap.h"
#include "Classes/core/DownloadMgr.h"
#include "Classes/core/Screens.h"
#include "Classes/modules/LoginModule.h"
#include "Classes/modules/PlayerModule.h"
#include "Classes/screens/RegisterScreens.h"
#include "engine/core/VeArray.h"
#include "engine/core/VeAutoreleasePool.h"
#include "engine/core/VeDirector.h"
#include "engine/core/VeFileUtilsLinux.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/TempDir.h"
#include "tools/standin/HttpStandin.h"

#include <algorithm>
#include <filesystem>

namespace {
// Reads the source tree from the VELM_SOURCE_DIR environment variable, falling back to the
// compiled-in default, so the assets can be found from any build directory.
std::string sourceDir()
{
    const char* dir = std::getenv("VELM_SOURCE_DIR");
    return dir ? dir : VELM_SOURCE_DIR_DEFAULT;
}

// Scans only the parent's direct children, in order, and returns the first whose dynamic type is
// T, writing its z-order to zOrder; on a miss it returns null and leaves zOrder as it was.
template <class T>
ve::VeNode* childOf(ve::VeNode* parent, int& zOrder)
{
    ve::VeArray* children = parent->getChildren();
    // A node with no children may have no array at all, so the null check comes before count().
    for (unsigned i = 0; children && i < children->count(); ++i) {
        auto* node = dynamic_cast<ve::VeNode*>(children->objectAtIndex(i));
        if (dynamic_cast<T*>(node)) {
            zOrder = node->getZOrder();
            return node;
        }
    }
    return nullptr;
}
} // namespace

class GameMainSceneTest : public ve::test::GLTest {};

TEST_F(GameMainSceneTest, StartsWithItsOverlaysStoresAndServerList)
{
    standin::HttpStandin http;
    ASSERT_TRUE(http.start());
    http.route("/qx/serverlist.xml", {200, standin::HttpStandin::serverList(2001, 2002)});
    ASSERT_TRUE(DownloadMgr::instance().setServer("127.0.0.1:" + std::to_string(http.port())));
    ve::test::TempDir data;
    ve::VeFileUtilsLinux::setResourceDirectory(sourceDir() + "/assets");
    ve::VeFileUtilsLinux::setWritableDirectory(data.path());
    // The server list is a singleton, so an earlier test's entries are cleared first; otherwise
    // they could pass the check below without this download.
    XmlServerListMap::instance().clear();
    // Screens are registered before the scene is created; their slots are reset at the end of the
    // test so later tests start empty.
    registerScreens();

    GameMainScene* scene = GameMainScene::create();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->isDataReady());
    EXPECT_TRUE(std::filesystem::is_regular_file(data.file("save.xml")));
    // The list arrives beside the frame loop.
    DownloadMgr::instance().waitForWorker();
    EXPECT_EQ(XmlServerListMap::instance().getServerInfo("S1").port, 2002);
    // Downloaded files are looked up first.
    EXPECT_EQ(ve::VeFileUtils::sharedFileUtils()->getSearchPaths().front(), data.path() + "/");

    // With z set to -1 first, a failed lookup leaves either -1 or the previous layer's z-order, so
    // the z-order check fails too rather than passing by chance.
    int z = -1;
    EXPECT_NE(childOf<WaitRequestLayer>(scene, z), nullptr);
    EXPECT_EQ(z, GameMainScene::Z_WAIT);
    EXPECT_NE(childOf<SysTipLayer>(scene, z), nullptr);
    EXPECT_EQ(z, GameMainScene::Z_SYS_TIP);
    EXPECT_NE(childOf<QuitLayer>(scene, z), nullptr);
    EXPECT_EQ(z, GameMainScene::Z_QUIT);
    ve::VeLayer* first = GameMainScene::getActiveLayer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getParent(), scene);
    EXPECT_EQ(first->getZOrder(), GameMainScene::Z_ACTIVE_LAYER);
    ve::VeNode* background = GameMainScene::getBackgroundNode();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getZOrder(), GameMainScene::Z_BACKGROUND);
    EXPECT_FALSE(background->isVisible());
    ASSERT_EQ(background->getChildrenCount(), 1u);
    auto* sprite = dynamic_cast<ve::VeNode*>(background->getChildren()->objectAtIndex(0));
    EXPECT_EQ(sprite->getPosition().x, 650);
    EXPECT_EQ(sprite->getPosition().y, 307);

    // Switching twice leaves only the newest screen; a screen that did not open (null) leaves
    // the current one.
    ve::VeLayer* second = ve::VeLayer::create();
    ve::VeLayer* third = ve::VeLayer::create();
    GameMainScene::switchActiveLayer(second, false);
    EXPECT_EQ(first->getParent(), nullptr);
    GameMainScene::switchActiveLayer(third, false);
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_EQ(GameMainScene::getActiveLayer(), third);
    EXPECT_EQ(third->getZOrder(), GameMainScene::Z_ACTIVE_LAYER);
    GameMainScene::switchActiveLayer(nullptr, false);
    EXPECT_EQ(GameMainScene::getActiveLayer(), third);
    EXPECT_EQ(third->getParent(), scene);

    // Clearing the autorelease pool releases the scene. The static accessor must then return null,
    // and a later switch must be ignored rather than reach a freed scene.
    ve::VePoolManager::sharedPoolManager()->getCurrentPool()->clear();   // the scene goes
    EXPECT_EQ(GameMainScene::getActiveLayer(), nullptr);
    GameMainScene::switchActiveLayer(ve::VeLayer::create(), false);   // no scene: ignored
    // The save store, writable directory, screen slots and tip handlers are process-wide, so each
    // is reset here for the tests that follow.
    SaveData::instance().close();
    ve::VeFileUtilsLinux::setWritableDirectory("");
    for (ScreenSlotBase* slot : ScreenSlotBase::all())
        slot->reset();
    LoginModule::instance().setTipHandler(nullptr);
    PlayerModule::instance().setTipByIdHandler(nullptr);
}

// A damaged save.xml with every name for a damaged copy taken: the game does not start, and
// the message names the file and that cause, not the data directory's permissions.
TEST_F(GameMainSceneTest, ADamagedSaveFileWithNoNameLeftIsNamedAsSuch)
{
    ve::test::TempDir data;
    // The file is cut off in the middle of an attribute, so it cannot be parsed.
    const std::string save = data.write(SaveData::FILE_NAME, "<element key=\"anonymousid\" value=\"gu");
    // Every set-aside name from 0 to MAX_SET_ASIDE-1 is taken, so the damaged file has nowhere to
    // be moved and start-up must fail.
    for (int n = 0; n < XmlMap::MAX_SET_ASIDE; ++n)
        data.write(XmlMap::setAsideName(SaveData::FILE_NAME, n), "older damage");
    ve::VeFileUtilsLinux::setResourceDirectory(sourceDir() + "/assets");
    ve::VeFileUtilsLinux::setWritableDirectory(data.path());
    std::vector<std::string> sunk;
    GameLogLayer::setSink([&](const std::string& line) { sunk.push_back(line); });
    EXPECT_EQ(GameMainScene::create(), nullptr);
    // The sink is removed before any ASSERT can return early, so it never points at the destroyed
    // vector.
    GameLogLayer::setSink(nullptr);
    // rfind with position 0 only matches at the start, so this finds the first line that begins
    // with "[error] ".
    const auto shown = std::find_if(sunk.begin(), sunk.end(), [](const std::string& line) {
        return line.rfind("[error] ", 0) == 0;
    });
    ASSERT_NE(shown, sunk.end()) << ::testing::PrintToString(sunk);
    EXPECT_EQ(shown->rfind("[error] cannot use the save file: " + save + " cannot be read (", 0), 0u) << *shown;
    EXPECT_NE(shown->find("every name for a damaged copy, " + save + ".bad to " + save + ".bad.99, is taken"),
              std::string::npos)
        << *shown;
    // The cause is the lack of free names, so the message must not blame the directory's
    // permissions.
    EXPECT_EQ(shown->find("writable"), std::string::npos) << *shown;
    SaveData::instance().close();
    ve::VeFileUtilsLinux::setWritableDirectory("");
}

TEST_F(GameMainSceneTest, LogLayerStacksLinesUpwards)
{
    std::vector<std::string> sunk;
    GameLogLayer::setSink([&](const std::string& line) { sunk.push_back(line); });
    // This line is logged before any layer is attached, so it reaches the sink (sunk[0]) but is
    // not shown on screen.
    GAME_LOG("not shown: %d", 1);
    GameLogLayer* layer = GameLogLayer::create();
    layer->attach();
    for (int i = 0; i < 3; ++i) GAME_LOG("line %d", i);
    ASSERT_EQ(layer->lines().size(), 3u);
    EXPECT_EQ(layer->lines()[2]->getPosition().y, 64);
    EXPECT_EQ(layer->lines()[0]->getPosition().y, 16);
    // Far longer than the text buffer, so the line is cut to TEXT_BUFFER_SIZE-1 characters,
    // leaving room for the terminator.
    const std::string longText(20000, 'x');
    GAME_LOG("%s", longText.c_str());
    // Five lines: the one before attach, the three numbered ones, and the long one.
    ASSERT_EQ(sunk.size(), 5u);
    EXPECT_EQ(sunk[0], "not shown: 1");
    EXPECT_EQ(sunk[4].size(), GameLogLayer::TEXT_BUFFER_SIZE - 1);
    // Releasing the pool destroys the layer, which must clear the attached pointer.
    ve::VePoolManager::sharedPoolManager()->getCurrentPool()->clear();   // the layer goes
    EXPECT_EQ(GameLogLayer::attached(), nullptr);
    GameLogLayer::setSink(nullptr);
}
