// The framework inside the running game scene: a screen whose layout lacks a widget does not
// open and the player stays where he is; the wait overlay's time-out and the given-up
// connection bring back the login screen's place, without the money bar, with the tip.
#include "tests/Classes/common/ScreenTestSupport.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/common/SysTipLayer.h"
#include "Classes/common/TipLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/Screens.h"
#include "Classes/core/WaitRequestLayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

using namespace screentest;

namespace {

// A layer that says which slot made it.
class Marker : public ve::VeLayer {
public:
    static Marker* create(const std::string& what)
    {
        auto* marker = new Marker();
        marker->init();
        marker->autorelease();
        marker->what = what;
        return marker;
    }
    std::string what;
};

// A screen built by the pattern: a button and a label from its layout file.
class ProbeScreen : public ve::VeLayer {
public:
    static ProbeScreen* create(const std::string& file)
    {
        auto* screen = new ProbeScreen();
        if (screen->init(file)) {
            screen->autorelease();
            return screen;
        }
        screen->release();
        return nullptr;
    }
    using VeLayer::init;
    bool init(const std::string& file)
    {
        if (!VeLayer::init())
            return false;
        ScreenLayout layout;
        if (!layout.loadIntoNewGroup(this, file))
            return false;
        m_pButton = layout.find<ve::ui::Button>("btn_x");
        m_pLabel = layout.find<ve::ui::Label>("lab_y");
        if (!layout.ok())
            return false;
        m_pLabel->setText("ready");
        return true;
    }
    ve::ui::Button* m_pButton = nullptr;
    ve::ui::Label* m_pLabel = nullptr;
};

std::vector<Marker*> markersOf(ve::VeNode* node, const std::string& what)
{
    std::vector<Marker*> found;
    for (Marker* marker : childrenOf<Marker>(node)) {
        if (marker->what == what)
            found.push_back(marker);
    }
    return found;
}

class GameSceneTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        screens::LoginLayer.set([] { return Marker::create("login"); });
        screens::MainMenuMoney.set([] { return Marker::create("money"); });
        game = runGameScene();
        ASSERT_NE(game, nullptr);
    }
    SysTipLayer* sysTips() const { return childrenOf<SysTipLayer>(game).at(0); }
    std::vector<std::string> tips() const
    {
        std::vector<std::string> texts;
        for (TipLayer* tip : childrenOf<TipLayer>(sysTips()))
            texts.push_back(tipText(tip));
        return texts;
    }
    GameMainScene* game = nullptr;
};

} // namespace

TEST_F(GameSceneTest, ScreenWhoseLayoutLacksAWidgetDoesNotOpen)
{
    ASSERT_NE(dynamic_cast<Marker*>(GameMainScene::getActiveLayer()), nullptr);   // the login slot's screen
    const std::string good = dir.write("probe_ok.json", layoutJson("probe_ok.json", {{"Button", "btn_x", 100, 100, 80, 40},
                                                                                      {"Label", "lab_y", 300, 100, 80, 40}}));
    ProbeScreen* current = ProbeScreen::create(good);
    ASSERT_NE(current, nullptr);
    GameMainScene::switchActiveLayer(current, true);
    ASSERT_EQ(GameMainScene::getActiveLayer(), current);
    EXPECT_EQ(markersOf(current, "money").size(), 1u);

    const struct {
        const char* name;
        std::string file;
        std::string fault;
    } rows[] = {
        {"missing widget", dir.write("probe_1.json", layoutJson("probe_1.json", {{"Label", "lab_y", 1, 1, 9, 9}})),
         "has no Button \"btn_x\""},
        {"wrong kind", dir.write("probe_2.json", layoutJson("probe_2.json", {{"Label", "btn_x", 1, 1, 9, 9},
                                                                             {"Label", "lab_y", 1, 1, 9, 9}})),
         "has \"btn_x\" as a Label, not a Button"},
        {"unreadable file", dir.write("probe_3.json", "{ \"widgetTree\": "), "cannot be read"},
        {"no file", dir.file("probe_4.json"), "cannot be read"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        logLines.clear();
        ProbeScreen* next = ProbeScreen::create(row.file);
        EXPECT_EQ(next, nullptr);
        GameMainScene::switchActiveLayer(next, true);
        EXPECT_EQ(GameMainScene::getActiveLayer(), current);
        EXPECT_EQ(current->getParent(), game);
        // One line names the file and the widget.
        size_t faults = 0;
        for (const std::string& line : logLines)
            faults += line.find("layout " + row.file + " " + row.fault) != std::string::npos;
        EXPECT_EQ(faults, 1u);
        EXPECT_TRUE(logged("the next screen did not open; the current one stays"));
        frame();
    }
    EXPECT_EQ(std::string(current->m_pLabel->getStringValue()), "ready");
}

// What a screen can do without (the game's own additions) is looked up as optional: its absence
// is no fault and logs nothing, while a file that is there but broken still is one.
TEST_F(GameSceneTest, OptionalWidgetsAndFilesMayBeMissing)
{
    const std::string good = dir.write("optional_ok.json", layoutJson("optional_ok.json", {{"Button", "btn_x", 100, 100, 80, 40}}));
    const std::string broken = dir.write("optional_bad.json", "{ \"widgetTree\": ");
    logLines.clear();

    ScreenLayout layout;
    ASSERT_TRUE(layout.loadOptional(good));
    ASSERT_NE(layout.root(), nullptr);
    EXPECT_NE(layout.findOptional<ve::ui::Button>("btn_x"), nullptr);
    EXPECT_EQ(layout.findOptional<ve::ui::Label>("lab_missing"), nullptr);
    EXPECT_EQ(layout.findOptional<ve::ui::Label>("btn_x"), nullptr);   // of another kind
    EXPECT_TRUE(layout.ok());

    ScreenLayout absent;
    EXPECT_FALSE(absent.loadOptional(dir.file("optional_none.json")));
    EXPECT_EQ(absent.root(), nullptr);
    EXPECT_TRUE(absent.ok());
    EXPECT_FALSE(logged("layout "));

    ScreenLayout bad;
    EXPECT_FALSE(bad.loadOptional(broken));
    EXPECT_FALSE(bad.ok());
    EXPECT_TRUE(logged("layout " + broken + " cannot be read"));
}

TEST_F(GameSceneTest, TimeOutBringsBackTheLoginPlaceWithoutTheMoneyBar)
{
    ve::VeLayer* screen = ve::VeLayer::create();
    screen->retain();   // kept to see that it left the scene
    GameMainScene::switchActiveLayer(screen, true);
    ASSERT_EQ(markersOf(screen, "money").size(), 1u);
    frame();

    // The overlay's count runs in the scene: nothing but frames drive it. The first request's
    // own 200 s decide; the later one does not put them off.
    WaitRequestLayer::addWaitRequest(7);
    frame(150.0f);
    WaitRequestLayer::addWaitRequest(8);
    frame(49.0f);
    EXPECT_EQ(GameMainScene::getActiveLayer(), screen);
    frame(1.5f);
    auto* login = dynamic_cast<Marker*>(GameMainScene::getActiveLayer());
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->what, "login");
    EXPECT_TRUE(markersOf(login, "money").empty());
    EXPECT_EQ(screen->getParent(), nullptr);
    EXPECT_FALSE(WaitRequestLayer::isRequestInProcess(7));
    EXPECT_FALSE(WaitRequestLayer::isRequestInProcess(8));
    EXPECT_EQ(tips(), std::vector<std::string>{"Connection_lost"});
    EXPECT_TRUE(logged("no answer to request 7 for 200 s (2 pending)"));
    screen->release();
}

TEST_F(GameSceneTest, GivenUpConnectionTakesTheSameRoad)
{
    ve::VeLayer* screen = ve::VeLayer::create();
    GameMainScene::switchActiveLayer(screen, true);
    WaitRequestLayer::addWaitRequest(3);
    WaitRequestLayer::connectionLost();
    auto* login = dynamic_cast<Marker*>(GameMainScene::getActiveLayer());
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(markersOf(login, "money").empty());
    EXPECT_FALSE(WaitRequestLayer::isRequestInProcess(3));
    EXPECT_FALSE(WaitRequestLayer::current()->isSwallowingTouches());
    EXPECT_EQ(tips(), std::vector<std::string>{"Connection_lost"});
}
