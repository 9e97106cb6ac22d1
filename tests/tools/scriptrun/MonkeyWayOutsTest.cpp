// The random-press run's table of ways out: every class of the game that can be put on stage has
// a row (a new pop-up without one fails here, and in a run that meets it), every tip is a tip,
// every pop-up has a way out, and every way out the table names is in the layout files its class
// loads, or is a picture the resources hold. On stage, a menu item is told by its picture and a
// class the table does not know is named.
#include "tools/scriptrun/Games.h"
#include "tools/scriptrun/MonkeyStage.h"
#include "tools/scriptrun/MonkeyWayOuts.h"
#include "tools/scriptrun/Runner.h"
#include "tools/scriptrun/Session.h"
#include "tools/scriptrun/Stage.h"
#include "tests/tools/scriptrun/StagedGame.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/modules/TalkModule.h"
#include "Classes/social/TalkLayer.h"
#include "engine/core/VeDirector.h"
#include "engine/core/VeFileUtils.h"
#include "engine/layers/VeScene.h"
#include "engine/ui/WidgetSearch.h"
#include "tests/support/TempDir.h"
#include "tools/standin/StandinTables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace scriptrun {
namespace {

std::string sourceRoot()
{
    const char* env = std::getenv("VELM_SOURCE_DIR");
    return env ? env : standin::StandinTables::defaultResDir() + "/..";
}

// Every class the game's sources declare, with its bases (their last name, "VeLayer" for
// "public ve::VeLayer").
std::map<std::string, std::vector<std::string>> declaredClasses()
{
    std::map<std::string, std::vector<std::string>> classes;
    const std::regex declaration(R"(\bclass\s+(\w+)\s*(?:final\s*)?:\s*([^{;]+)\{)");
    const std::regex base(R"((?:(?:public|protected|private)\s+)?(?:\w+::)*(\w+))");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sourceRoot() + "/Classes")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp")
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), declaration), end; it != end; ++it) {
            std::vector<std::string>& bases = classes[(*it)[1]];
            std::stringstream list((*it)[2].str());
            for (std::string item; std::getline(list, item, ',');) {
                std::smatch m;
                const std::string trimmed = std::regex_replace(item, std::regex(R"(^\s+|\s+$)"), "");
                if (std::regex_match(trimmed, m, base))
                    bases.push_back(m[1]);
            }
        }
    }
    return classes;
}

bool derivesFrom(const std::map<std::string, std::vector<std::string>>& classes, const std::string& name,
                 const std::set<std::string>& roots)
{
    if (roots.count(name))
        return true;
    const auto found = classes.find(name);
    if (found == classes.end())
        return false;
    for (const std::string& b : found->second)
        if (derivesFrom(classes, b, roots))
            return true;
    return false;
}

TEST(MonkeyWayOuts, EveryClassTheGameCanPutOnStageHasARowThatSaysWhatItIs)
{
    const auto classes = declaredClasses();
    ASSERT_GT(classes.size(), 100u) << "the scan of " << sourceRoot() << "/Classes found too little";
    // Layers, touch groups, scenes and plain nodes: what holds a screen's controls. Widgets (a
    // list's rows, a button) and menu items are controls, held by one of these.
    const std::set<std::string> nodes = {"VeNode", "VeLayer", "VeLayerColor", "VeScene", "TouchGroup", "VeMenu"};
    const std::set<std::string> controls = {"Widget", "Layout", "Button", "ImageView", "VeSprite", "VeMenuItem",
                                            "VeMenuItemImage", "VeMenuItemSprite"};
    std::set<std::string> onStage, tips;
    for (const auto& [name, bases] : classes) {
        if (derivesFrom(classes, name, nodes) && !derivesFrom(classes, name, controls))
            onStage.insert(name);
        if (derivesFrom(classes, name, {"TipDialog"}) && name != "TipDialog")
            tips.insert(name);
    }
    ASSERT_TRUE(onStage.count("BuyDiamondLayer") && onStage.count("UITipLayer") && onStage.count("GameMainScene"));
    ASSERT_FALSE(onStage.count("MenuItemBtn") || onStage.count("RuneWidget"));
    ASSERT_TRUE(tips.count("TipLayer") && tips.count("BuyPhysicalTipLayer"));

    const WayOutTable& table = wayOutTable();
    std::set<std::string> rows;
    for (const WayOutRow& r : table) {
        EXPECT_TRUE(rows.insert(r.holder).second) << r.holder << " has two rows";
        EXPECT_TRUE(onStage.count(r.holder)) << r.holder << ": a row for no class of the game that goes on stage";
        EXPECT_EQ(r.kind == HolderKind::Tip, tips.count(r.holder) != 0) << r.holder << ": a tip is a TipDialog";
        if (r.kind == HolderKind::Popup)
            EXPECT_FALSE(r.ways.empty()) << r.holder << ": a pop-up with no way out";
        if (r.kind == HolderKind::None)
            EXPECT_TRUE(r.ways.empty() && r.layouts.empty()) << r.holder;
    }
    for (const std::string& name : onStage)
        EXPECT_TRUE(rows.count(name)) << name << " has no row in the table of ways out (tools/scriptrun/MonkeyWayOuts.cpp)";
}

using MonkeyWayOutsStage = StagedGame;

TEST_F(MonkeyWayOutsStage, EveryWayOutTheTableNamesIsInItsLayoutsOrItsPicture)
{
    ve::VeFileUtils* files = ve::VeFileUtils::sharedFileUtils();
    for (const WayOutRow& r : wayOutTable()) {
        std::vector<ScreenLayout> layouts(r.layouts.size());
        for (size_t i = 0; i < r.layouts.size(); ++i)
            EXPECT_TRUE(layouts[i].load(r.layouts[i])) << r.holder << ": " << layouts[i].fault();
        for (const WayOut& way : r.ways) {
            if (way.kind == WayOut::Picture) {
                EXPECT_TRUE(files->isFileExist(files->fullPathForFilename(way.name.c_str())))
                    << r.holder << ": " << way.describe();
                continue;
            }
            bool found = false;
            for (ScreenLayout& layout : layouts) {
                ve::ui::Widget* w = layout.root() ? ve::ui::findWidgetByName(layout.root(), way.name.c_str()) : nullptr;
                // The first of the name; with a parent named, the one whose parent it is.
                if (w && !way.parent.empty()) {
                    auto* parent = dynamic_cast<ve::ui::Widget*>(w->getParent());
                    w = parent && parent->getName() == way.parent ? w : nullptr;
                }
                found = found || w != nullptr;
            }
            EXPECT_TRUE(found) << r.holder << ": " << way.describe() << " is in none of its layouts";
        }
    }
}

TEST_F(MonkeyWayOutsStage, AMenuItemIsToldByItsPictureAndAClassOutsideTheTableIsNamed)
{
    // The chat, opened: of its menu items only the minimise button leaves the panel.
    TalkLayer* chat = TalkLayer::create();
    ASSERT_NE(chat, nullptr);
    scene->addChild(chat);
    chat->menuEventOpen(nullptr);
    Runner runner(session, out.path());
    runner.frame();
    PlayerChoices choices = choicesNow(runner);
    std::vector<const Control*> ways;
    size_t items = 0;
    for (const ControlGroup& group : choices.groups)
        for (const Control& c : group.controls) {
            items += c.holder == "TalkLayer";
            if (isWayOut(wayOutTable(), c))
                ways.push_back(&c);
        }
    EXPECT_GT(items, 3u);
    ASSERT_EQ(ways.size(), 1u);
    EXPECT_EQ(ways[0]->holder, "TalkLayer");
    EXPECT_TRUE(unknownHolders(wayOutTable(), choices).empty());

    // A class the table does not know, and one it says holds nothing, each with what it holds.
    ControlGroup stranger;
    stranger.holder = "NewShopLayer";
    Control buy;
    buy.name = "buybtn";
    buy.kind = "Button";
    buy.holder = stranger.holder;
    stranger.controls = {buy};
    ControlGroup quiet = stranger;
    quiet.holder = buy.holder = "QuitLayer";
    quiet.controls = {buy};
    choices.groups.push_back(stranger);
    choices.groups.push_back(quiet);
    EXPECT_EQ(unknownHolders(wayOutTable(), choices),
              (std::vector<std::string>{"NewShopLayer (holding buybtn (Button in NewShopLayer))",
                                        "QuitLayer (the table says it holds nothing; it holds buybtn (Button in QuitLayer))"}));
}

TEST_F(MonkeyWayOutsStage, TheChatsMenuOfASendersNameIsKnownByItsClassAndEachItemLeavesIt)
{
    TalkLayer* chat = TalkLayer::create();
    ASSERT_NE(chat, nullptr);
    scene->addChild(chat);
    chat->menuEventOpen(nullptr);
    SCTalk talk;
    talk.set_fromplayer(21);
    talk.set_toplayer(1);
    talk.set_nickname("Ann");
    talk.set_msg("hello");
    SCTalkWraper message;
    message.init(talk);
    TalkModule::instance().msgTalk(message);
    Runner runner(session, out.path());
    // The chat takes in what arrived at its next tick.
    runner.idle(2 * TalkLayer::TICK);
    ve::VeNode* name = nullptr;
    for (const ShownText& text : shownTexts())
        name = text.text.rfind("Ann", 0) == 0 ? text.node : name;
    ASSERT_NE(name, nullptr);
    runner.touchDown(nodeCentre(name));
    runner.frame();
    runner.touchUp(nodeCentre(name));
    runner.frame();
    ASSERT_TRUE(chat->hasPopup());

    // Private talk and adding a friend, held by the menu's own class, each a way out of it.
    const PlayerChoices choices = choicesNow(runner);
    size_t items = 0;
    for (const ControlGroup& group : choices.groups)
        for (const Control& c : group.controls)
            if (group.holder == "ChatPlayerMenu") {
                ++items;
                EXPECT_TRUE(isWayOut(wayOutTable(), c)) << c.describe();
            }
    EXPECT_EQ(items, 2u);
    const std::vector<std::string> unknown = unknownHolders(wayOutTable(), choices);
    EXPECT_TRUE(unknown.empty()) << listed(unknown);
}

} // namespace
} // namespace scriptrun
