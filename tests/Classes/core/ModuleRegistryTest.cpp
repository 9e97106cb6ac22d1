// The module registry: the sixteen feature modules in their fixed order, whatever the link or
// load order, with short-lived module objects registered only while they live.
#include "Classes/modules/ArenaModule.h"
#include "Classes/modules/BattleModule.h"
#include "Classes/modules/CorpsModule.h"
#include "Classes/modules/EggModule.h"
#include "Classes/modules/FriendAssistModule.h"
#include "Classes/modules/FriendModule.h"
#include "Classes/core/LogicFrame.h"
#include "Classes/modules/LoginModule.h"
#include "Classes/modules/MailModule.h"
#include "Classes/modules/MainCityModule.h"
#include "Classes/modules/PlayerModule.h"
#include "Classes/modules/RuneModule.h"
#include "Classes/core/SaveData.h"
#include "Classes/modules/TalkModule.h"
#include "Classes/modules/TaskModule.h"
#include "Classes/modules/TradeModule.h"
#include "Classes/modules/TrainModule.h"
#include "Classes/modules/TrialTowerModule.h"
#include "Classes/net/ComLooper.h"
#include "cscommon/battle/SkillEffect.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <typeinfo>

namespace {
const std::vector<const std::type_info*>& tabledOrder()
{
    static const std::vector<const std::type_info*> order = {
        &typeid(EggModule),   &typeid(LoginModule),    &typeid(CorpsModule),        &typeid(RuneModule),
        &typeid(TradeModule), &typeid(TaskModule),     &typeid(TrainModule),        &typeid(FriendModule),
        &typeid(TalkModule),  &typeid(TrialTowerModule), &typeid(BattleModule),     &typeid(MailModule),
        &typeid(FriendAssistModule), &typeid(PlayerModule), &typeid(ArenaModule),   &typeid(MainCityModule),
    };
    return order;
}

std::vector<const std::type_info*> typesOf(const std::vector<IModule*>& modules)
{
    std::vector<const std::type_info*> types;
    for (IModule* m : modules) types.push_back(&typeid(*m));
    return types;
}

std::string names(const std::vector<const std::type_info*>& types)
{
    std::string text;
    for (const auto* t : types) text += std::string(t->name()) + " ";
    return text;
}
} // namespace

// The core (the player model, the store's purchase flow ...) stands below the feature modules:
// nothing any of its files includes, directly or through the client's own headers, is a
// module's. The modules register with it instead.
TEST(ModuleRegistry, CoreIncludesNoFeatureModule)
{
    const char* env = std::getenv("VELM_SOURCE_DIR");
    const std::string root = env ? env : VELM_SOURCE_DIR_DEFAULT;
    const std::string tag = "#include \"";
    std::set<std::string> seen;
    std::vector<std::string> todo;
    for (const auto& entry : std::filesystem::directory_iterator(root + "/Classes/core"))
        todo.push_back("Classes/core/" + entry.path().filename().string());
    ASSERT_NE(std::find(todo.begin(), todo.end(), "Classes/core/LogicPlayer.cpp"), todo.end());
    ASSERT_NE(std::find(todo.begin(), todo.end(), "Classes/core/MyObserver.cpp"), todo.end());
    std::vector<std::string> upward;
    while (!todo.empty()) {
        const std::string file = todo.back();
        todo.pop_back();
        if (!seen.insert(file).second)
            continue;
        std::ifstream in(root + "/" + file);
        ASSERT_TRUE(in) << file;
        for (std::string line; std::getline(in, line);) {
            if (line.compare(0, tag.size(), tag) != 0)
                continue;
            const std::string name = line.substr(tag.size(), line.find('"', tag.size()) - tag.size());
            if (name.rfind("Classes/modules/", 0) == 0)
                upward.push_back(file + " includes " + name);
            else if (name.rfind("Classes/", 0) == 0)
                todo.push_back(name);
        }
    }
    EXPECT_GT(seen.size(), 3u);
    EXPECT_EQ(upward, std::vector<std::string>());
}

TEST(ModuleRegistry, SixteenModulesInTheTabledOrder)
{
    const auto modules = LogicFrame::modules();
    EXPECT_EQ(typesOf(modules), tabledOrder()) << names(typesOf(modules));
    // The login module is a looper as well, and still listed once.
    EXPECT_EQ(SingleInstanceMgr::instance().getInstance<LoginModule>().size(), 1u);
    EXPECT_EQ(ComLooper::getLoopers().count(&LoginModule::instance()), 1u);
    EXPECT_EQ(modules[1], &LoginModule::instance());
    EXPECT_EQ(modules[13], &PlayerModule::instance());
}

TEST(ModuleRegistry, ShortLivedModulesAreListedOnlyWhileTheyLive)
{
    {
        MainCityModule temporary;
        EggModule early;
        const auto modules = LogicFrame::modules();
        ASSERT_EQ(modules.size(), 18u);
        // Each joins its kind's place, after the long-lived one.
        EXPECT_EQ(modules[0], &EggModule::instance());
        EXPECT_EQ(modules[1], &early);
        EXPECT_EQ(modules[16], &MainCityModule::instance());
        EXPECT_EQ(modules[17], &temporary);
    }
    EXPECT_EQ(typesOf(LogicFrame::modules()), tabledOrder());
}

namespace {
// Records the passes of every module it is built as, in one shared journal.
struct Journal {
    std::vector<std::string> lines;
};
Journal g_journal;

class ProbeModule : public IModule {
public:
    ProbeModule(ModuleOrder order, std::string name) : IModule(order), m_name(std::move(name)) {}
    ErrorCode initialize() override { g_journal.lines.push_back("init " + m_name); return EC_SUCCESS; }
    ErrorCode registerMsg() override { g_journal.lines.push_back("reg " + m_name); return EC_SUCCESS; }
    void shutdown() override { g_journal.lines.push_back("down " + m_name); }

private:
    std::string m_name;
};
} // namespace

// Both start-up passes and shutdown visit the modules in order; no module registers its
// handlers before every module has started.
TEST(ModuleRegistry, LogicFrameStartsAndStopsModulesInOrder)
{
    g_journal.lines.clear();
    ProbeModule last(MODULE_MAIN_CITY, "city");
    ProbeModule first(MODULE_EGG, "egg");
    ProbeModule middle(MODULE_BATTLE, "battle");
    ASSERT_TRUE(LogicFrame::instance().initialize());
    LogicFrame::instance().update(0.0f);
    LogicFrame::instance().shutdown();
    EXPECT_EQ(g_journal.lines, (std::vector<std::string>{"init egg", "init battle", "init city", "reg egg",
                                                         "reg battle", "reg city", "down egg", "down battle",
                                                         "down city"}));
}

// The battle engine's rune-guide count follows the saved "fuwenshu" setting while the battle
// module runs: absent counts as 3, and a change made mid-battle is seen at the next read.
TEST(ModuleRegistry, BattleModuleReadsTheSavedGuideCount)
{
    ve::test::TempDir dir;
    ASSERT_TRUE(SaveData::instance().initIn(dir.path() + "/"));
    ASSERT_EQ(BattleModule::instance().initialize(), EC_SUCCESS);
    EXPECT_EQ(readGuideCount(), 3);
    SaveData::instance().setValue("fuwenshu", 0);
    EXPECT_EQ(readGuideCount(), 0);
    SaveData::instance().setValue("fuwenshu", 2);
    EXPECT_EQ(readGuideCount(), 2);
    BattleModule::instance().shutdown();
    SaveData::instance().close();
    EXPECT_EQ(readGuideCount(), 3);
}
