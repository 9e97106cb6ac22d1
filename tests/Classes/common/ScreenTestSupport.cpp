#include "tests/Classes/common/ScreenTestSupport.h"

#include "Classes/common/TipLayer.h"
#include "Classes/common/UIUtil.h"
#include "Classes/core/DownloadMgr.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/SaveData.h"
#include "Classes/core/Screens.h"
#include "Classes/core/XmlServerListMap.h"
#include "Classes/heroes/RuneCompoundUILayer.h"
#include "Classes/modules/LoginModule.h"
#include "Classes/modules/PlayerModule.h"
#include "Classes/modules/TaskModule.h"
#include "Classes/screens/RegisterScreens.h"
#include "cscommon/msg/netmsg.pb.h"
#include "cscommon/table/NewGuideTable.h"
#include "cscommon/table/PlayerLvUpTable.h"
#include "cscommon/table/TableData.h"
#include "cscommon/table/UITextTable.h"
#include "engine/armature/VeArmatureDataManager.h"
#include "engine/core/VeFileUtilsLinux.h"
#include "engine/input/VeDoubleClickGuard.h"
#include "engine/input/VeEGLViewProtocol.h"
#include "engine/label/VeLabelTTF.h"
#include "engine/menu/VeMenu.h"
#include "engine/render/VeGLStateCache.h"
#include "engine/render/VeTextureCache.h"
#include "engine/sprites/VeSpriteFrameCache.h"
#include "engine/ui/TouchGroup.h"
#include "platform/base/AddressSanitizer.h"
#include "tools/standin/HttpStandin.h"

#include <fstream>
#include <memory>
#include <sstream>

#if VE_ADDRESS_SANITIZER
// Provided by the sanitizer runtime and declared only in builds that link it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace screentest {

namespace {
// The game's design size. kHeight flips y for every touch and wheel event injected below.
constexpr float kWidth = 1024, kHeight = 614;

std::unique_ptr<standin::HttpStandin>& httpStandin()
{
    static std::unique_ptr<standin::HttpStandin> s_http;
    return s_http;
}

// Puts the player singletons back to a fresh state: base level 0, the 64 guide-step entries
// zeroed, TaskModule fed an answer whose isfinished is -1, and the login account emptied.
void resetPlayer()
{
    LogicPlayer& player = LogicPlayer::instance();
    player.setBaseLevel(0);
    for (int i = 0; i < 64; ++i)
        player.setGuideStepArray(i, 0);
    SCIsTaskFinished none;
    none.set_isfinished(-1);
    SCIsTaskFinishedWraper answer;
    answer.init(none);
    TaskModule::instance().msgIsTaskFinished(answer);
    LoginModule::instance().setLoginAccount("", "");
}
} // namespace

std::string sourceDir()
{
    // VELM_SOURCE_DIR names the source tree. When it is unset, paths resolve against the working
    // directory.
    const char* dir = std::getenv("VELM_SOURCE_DIR");
    return dir ? dir : ".";
}

std::string fixtureText(const std::string& name)
{
    // Read in binary so the CSV bytes reach the loaders unchanged. A missing file gives an empty
    // string, not an error.
    std::ifstream in(sourceDir() + "/tests/Classes/common/fixtures/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {
// Builds the comma-separated children of one parent and recurses for each widget's own children. A
// null parent selects the widgets that sit at the root.
std::string widgetsJson(const std::vector<WidgetSpec>& widgets, const char* parent)
{
    std::string children;
    for (const WidgetSpec& w : widgets) {
        // Skips the widget unless both parents are null or both name the same widget. The first
        // test catches one null against one set; the second compares the names.
        if ((parent == nullptr) != (w.parent == nullptr) || (parent && std::string(parent) != w.parent))
            continue;
        const std::string kind = w.kind;
        // Every widget gets its name, centre, size and ignoreSize false. Buttons add touchability
        // and a nine-slice the size of the widget; labels add a placeholder text.
        std::string options = "\"name\": \"" + std::string(w.name) + "\", \"x\": " + std::to_string(w.x) +
                              ", \"y\": " + std::to_string(w.y) + ", \"width\": " + std::to_string(w.width) +
                              ", \"height\": " + std::to_string(w.height) + ", \"ignoreSize\": false";
        if (kind == "Button")
            options += ", \"touchAble\": true, \"scale9Enable\": true, \"scale9Width\": " + std::to_string(w.width) +
                       ", \"scale9Height\": " + std::to_string(w.height);
        if (kind == "Label")
            options += ", \"text\": \"text\", \"fontSize\": 20";
        // A separator goes before every sibling except the first.
        if (!children.empty())
            children += ",\n";
        // Children are found by parent name, so a name given to two widgets would put the same
        // children under both.
        children += "{ \"classname\": \"" + kind + "\", \"options\": { " + options + " }, \"children\": [" +
                    widgetsJson(widgets, w.name) + "] }";
    }
    return children;
}
} // namespace

std::string layoutJson(const std::string& rootName, const std::vector<WidgetSpec>& widgets)
{
    // The root is always a Layout of the 1024 x 614 design, named rootName, with the generated
    // widgets inside it.
    return "{ \"version\": \"1.2.0.1\", \"designWidth\": 1024, \"designHeight\": 614, \"widgetTree\": "
           "{ \"classname\": \"Layout\", \"options\": { \"name\": \"" +
           rootName + "\", \"width\": 1024, \"height\": 614 }, \"children\": [\n" + widgetsJson(widgets, nullptr) +
           "\n] } }\n";
}

void ScreenTest::SetUp()
{
    GLTest::SetUp();
    // If the base fixture failed fatally there is no surface to drive, so setup stops here.
    if (HasFatalFailure())
        return;
    ve::veGLInvalidateStateCache();
    ve::VeEGLViewProtocol::resetTouches();
    ve::VeFileUtilsLinux::setResourceDirectory(sourceDir() + "/assets");
    // Anything the game writes goes into this test's own temporary directory.
    ve::VeFileUtilsLinux::setWritableDirectory(dir.path());
    // Captured lines are searched by logged and printed only when the test fails (see TearDown).
    GameLogLayer::setSink([this](const std::string& line) { logLines.push_back(line); });

    director = ve::VeDirector::sharedDirector();
    // The director reads time only through this lambda, so time moves only when frame advances
    // clockNow.
    director->setTimeSource([this] { return clockNow; });
    // The tests press controls by hand, often a frame apart: each press is a gesture of its own,
    // never the second of a double click (the scripted runs and the input tests try those).
    ve::VeDoubleClickGuard::setClock([seconds = 0.0]() mutable { return seconds += 10.0; });
    // Frames are presented as the game's surface presents them: a view that never did left the
    // driver queueing every frame drawn, gigabytes within one long test and on into the next.
    ve::test::installInjectedView(kWidth, kHeight, kWidth, kHeight)->present = [this] { surface().swapBuffers(); };
    director->setProjection(ve::kVeDirectorProjection2D);

    // The tables are emptied before the fixture rows load, so no rows from an earlier test remain.
    TableData::resetForTests();
    loadFixtureTables();
    resetPlayer();
    registerScreens();
    // Quit requests only increment quits, which the tests check.
    GameMainScene::setQuitHandler([this] { ++quits; });
}

void ScreenTest::TearDown()
{
    ve::VeDoubleClickGuard::setClock(nullptr);
    if (director) {
        // end followed by one more mainLoop pass lets the director carry out the end. The scene is
        // then gone before the caches are purged below.
        director->end();
        director->mainLoop();
    }
    ve::extension::VeArmatureDataManager::purge();
    ve::VeSpriteFrameCache::purge();
    ve::VeTextureCache::purge();
    ve::VeEGLViewProtocol::resetTouches();
    TableData::resetForTests();
    // Every registered screen slot is emptied, so the next test starts with unfilled slots.
    for (ScreenSlotBase* slot : ScreenSlotBase::all())
        slot->reset();
    LoginModule::instance().setTipHandler(nullptr);
    PlayerModule::instance().setTipByIdHandler(nullptr);
    GameMainScene::setQuitHandler(nullptr);
    setShakeRandomSource(nullptr);
    resetPlayer();
    if (m_ownsSaveData) {
        // The login screen's update check runs beside the frame: it ends before its server goes.
        DownloadMgr::instance().waitForWorker();
        SaveData::instance().close();
        XmlServerListMap::instance().clear();
        if (httpStandin())
            httpStandin()->stop();
        httpStandin().reset();
    }
    ve::VeFileUtilsLinux::setWritableDirectory("");
    ve::VeFileUtils::sharedFileUtils()->setSearchPaths({});
    GameLogLayer::setSink(nullptr);
    // Log lines reach stderr only for a failing test, which keeps passing runs quiet.
    if (HasFailure()) {
        for (const std::string& line : logLines)
            std::fprintf(stderr, "log: %s\n", line.c_str());
    }
}

void ScreenTest::loadFixtureTables()
{
    // The tables are cleared first so that each load adds only the fixture rows. A failed
    // ASSERT_TRUE returns from this method only and records a fatal failure for the test.
    UITextTable::instance()->clearForTests();
    PlayerLvUpTable::instance()->clearForTests();
    NewGuideTable::instance()->clearForTests();
    ASSERT_TRUE(UITextTable::instance()->loadDataCsv(fixtureText("uitext.csv")));
    ASSERT_TRUE(PlayerLvUpTable::instance()->loadDataCsv(fixtureText("playerlvup.csv")));
    ASSERT_TRUE(NewGuideTable::instance()->loadDataCsv(fixtureText("newguide.csv")));
}

void ScreenTest::runPlainScene()
{
    // A fresh empty scene. One frame makes it the running scene before the overlay tests add to
    // it.
    scene = ve::VeScene::create();
    director->runWithScene(scene);
    frame();
}

GameMainScene* ScreenTest::runGameScene()
{
    httpStandin() = std::make_unique<standin::HttpStandin>();
    if (!httpStandin()->start()) {
        ADD_FAILURE() << "no HTTP stand-in";
        return nullptr;
    }
    httpStandin()->route("/qx/serverlist.xml", {200, standin::HttpStandin::serverList(2001, 2002)});
    if (!DownloadMgr::instance().setServer("127.0.0.1:" + std::to_string(httpStandin()->port()))) {
        ADD_FAILURE() << "update server refused";
        return nullptr;
    }
    XmlServerListMap::instance().clear();
    m_ownsSaveData = true;
    // The scene loads every sample table; the fixture rows go over three of them afterwards.
    TableData::resetForTests();
    GameMainScene* game = GameMainScene::create();
    if (!game) {
        ADD_FAILURE() << "the game scene did not start";
        return nullptr;
    }
    // The fixture rows go over the sample tables that create just loaded.
    loadFixtureTables();
    scene = game;
    director->runWithScene(game);
    frame();
    return game;
}

standin::HttpStandin* ScreenTest::updateServer() { return httpStandin().get(); }

void ScreenTest::frame(float seconds)
{
    // Virtual time is kept in microseconds, rounded to the nearest. frame(1/60) adds 16667 us,
    // moving clockNow from {1000, 0} to {1000, 16667}; totals past a million carry into tv_sec.
    const long long us = static_cast<long long>(clockNow.tv_sec) * 1000000 + clockNow.tv_usec +
                         static_cast<long long>(seconds * 1e6 + 0.5);
    clockNow.tv_sec = static_cast<long>(us / 1000000);
    clockNow.tv_usec = static_cast<long>(us % 1000000);
    director->mainLoop();
}

void ScreenTest::runFor(float seconds)
{
    // The epsilon stops float leftovers from adding a tiny extra frame. runFor(0.04) runs frames
    // of 1/60, 1/60 and about 0.00667 s.
    while (seconds > 1e-6f) {
        const float step = seconds > kFrame ? kFrame : seconds;
        frame(step);
        seconds -= step;
    }
}

// Design y counts up from the bottom while the view counts down, so y becomes 614 - y: the point
// (100, 100) reaches the view at y 514.
void ScreenTest::touchDown(const ve::VePoint& p, int id) { ve::test::touchBegan(id, p.x, kHeight - p.y); }

void ScreenTest::touchMove(const ve::VePoint& p, int id) { ve::test::touchMoved(id, p.x, kHeight - p.y); }

void ScreenTest::touchUp(const ve::VePoint& p, int id) { ve::test::touchEnded(id, p.x, kHeight - p.y); }

void ScreenTest::tap(ve::VeNode* node) { tap(centreOf(node)); }

void ScreenTest::wheel(const ve::VePoint& p, float notchesRight, float notchesUp)
{
    ve::VeDirector::sharedDirector()->getOpenGLView()->handleWheel(p.x, kHeight - p.y, notchesRight, notchesUp);
}

// Down and up at one point with no frame in between.
void ScreenTest::tap(const ve::VePoint& p, int id)
{
    touchDown(p, id);
    touchUp(p, id);
}

// Both branches return the centre of the node's content box in world space.
ve::VePoint centreOf(ve::VeNode* node)
{
    const ve::VeSize size = node->getContentSize();
    // A widget's own space has its anchor point at the origin; a plain node's, its corner.
    if (dynamic_cast<ve::ui::Widget*>(node)) {
        const ve::VePoint anchor = node->getAnchorPoint();
        return node->convertToWorldSpace(
            ve::VePoint(size.width * (0.5f - anchor.x), size.height * (0.5f - anchor.y)));
    }
    return node->convertToWorldSpace(ve::VePoint(size.width / 2, size.height / 2));
}

size_t nodesUnder(ve::VeNode* node)
{
    // Counts the node itself plus each child, recursively. A node with no children array counts 1.
    size_t count = 1;
    ve::VeArray* children = node->getChildren();
    for (unsigned i = 0; children && i < children->count(); ++i)
        count += nodesUnder(static_cast<ve::VeNode*>(children->objectAtIndex(i)));
    return count;
}

bool heapBytesInUse(size_t& bytes)
{
#if VE_ADDRESS_SANITIZER
    bytes = __sanitizer_get_current_allocated_bytes();
    return true;
#else
    bytes = 0;
    return false;
#endif
}

std::string tipText(TipLayer* tip)
{
    // The first label child holds the tip's text. "(no label)" makes a missing label fail any text
    // comparison.
    std::vector<ve::VeLabelTTF*> labels = childrenOf<ve::VeLabelTTF>(tip);
    return labels.empty() ? std::string("(no label)") : labels.front()->getString();
}

ve::VeMenu* tipButtons(TipLayer* tip)
{
    for (ve::VeMenu* menu : childrenOf<ve::VeMenu>(tip)) {
        // The buttons' menu is the tip's menu child at z-order 1; the result is null if there is
        // none.
        if (menu->getZOrder() == 1)
            return menu;
    }
    return nullptr;
}

RuneCompoundUILayer* ScreenTest::pressForgeUpgradeTab()
{
    RuneCompoundUILayer* forge = RuneCompoundUILayer::create();
    // EXPECT rather than ASSERT, so that this method can still return null to its caller.
    EXPECT_NE(forge, nullptr);
    if (!forge)
        return nullptr;
    GameMainScene::switchActiveLayer(forge, true);
    frame();
    // The upgrade tab is looked up by its layout name and tapped at its centre. The frame after
    // the tap lets the screen act on the press.
    ve::ui::Widget* tab = forge->getUILayer()->getWidgetByName("shengjiimage");
    EXPECT_NE(tab, nullptr);
    if (!tab)
        return nullptr;
    tap(tab);
    frame();
    return forge;
}

bool ScreenTest::logged(const std::string& fragment) const
{
    // Matches a substring anywhere in any captured line.
    for (const std::string& line : logLines) {
        if (line.find(fragment) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace screentest
