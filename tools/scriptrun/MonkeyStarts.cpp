#include "tools/scriptrun/MonkeyStarts.h"

#include "tools/standin/StandinTables.h"

#include "Classes/core/ScreenSlot.h"
#include "cscommon/table/TableEnv.h"

#include <algorithm>
#include <map>
#include <set>

namespace scriptrun {

namespace {

// Not screens of their own (the scene's overlays, the money bar, the screen a logged-in player
// leaves), or screens the returning player cannot reach (character creation, the corps of a
// member: the player has a character and no corps).
const std::set<std::string> kNotOpened = {"SysTipLayer",    "QuitLayer",       "LoginLayer",
                                          "MainMenuMoney",  "SelectInfoLayer", "CorpMemberUI"};
// Opened over the main map, as the main menu and the money bar open them.
const std::set<std::string> kPopups = {"TalkLayer", "BuyPhysicalTipLayer", "BuyDiamondLayer", "BuyCoinTipLayer"};

// The main map's summon hall, past the day's sign-in the returning player is offered first (its
// building where it stands on the sample map as the main map first shows it).
const std::vector<std::string> kToSummonHall = {"wait node QianDaoUILayer", "tap button_qiandao",
                                                "tap Button_queding_1",     "wait no node QianDaoUILayer",
                                                "tap @370,220",             "wait screen YingLingDianTypeLayerNew"};

// The skill-forgetting question over its screen, where forgetting spends coins: the returning
// player's first hero replaced by one with skills to forget (the world knows none of them, so a
// forgetting sent is refused), chosen, and its question open.
const std::vector<std::string> kToForgetQuestion = {
    "push-sync ServantPack { IdType: 900004 Level: 5 Stone: 2 SkillId: 1001 SkillId: 1002 SkillId: 1003 "
    "SkillId: 0 SkillId: 1004 SkillId: 1005 }",
    "idle 0.3", "test-open ForgetSkillUILayer", "wait screen ForgetSkillUILayer", "tap text \"Dara\""};

const std::vector<std::string> kGuestLogin = {"wait widget btn_anony within 15", "tap btn_anony",
                                              "wait widget btn_enter", "tap btn_enter"};

// The last step of each tutorial module of the table, by module (1-based).
bool guideModules(const std::string& resDir, std::map<int, int>& lastStep, std::string& error)
{
    const std::string path = resDir + "/table/newguide.csv";
    std::string content;
    standin::StandinTable table;
    if (!readFileBytes(path, content) || !table.parse("newguide", content, error)) {
        error = path + ": " + (error.empty() ? "cannot be read" : error);
        return false;
    }
    for (const standin::TableRow& row : table.rows()) {
        const int module = row.num("RESULTPARA5"), step = row.num("RESULTPARA6");
        if (module >= 1 && module <= 256 && step >= 1 && step <= 255)
            lastStep[module] = std::max(lastStep[module], step);
    }
    return true;
}

} // namespace

std::vector<std::string> monkeySlots()
{
    std::vector<std::string> names;
    for (const ScreenSlotBase* slot : ScreenSlotBase::all())
        if (dynamic_cast<const ScreenSlot<>*>(slot) && !kNotOpened.count(slot->name()))
            names.push_back(slot->name());
    std::sort(names.begin(), names.end());
    return names;
}

std::string monkeyStartNames()
{
    std::string names = "any, login, story, returning, summons, slot, forget";
    for (const std::string& slot : monkeySlots())
        names += ", " + slot;
    return names;
}

bool monkeyStartExists(const std::string& wanted)
{
    if (wanted.empty() || wanted == "any" || wanted == "login" || wanted == "story" || wanted == "returning" ||
        wanted == "summons" || wanted == "slot" || wanted == "forget")
        return true;
    const std::vector<std::string> slots = monkeySlots();
    return std::find(slots.begin(), slots.end(), wanted) != slots.end();
}

bool makeMonkeyStart(const std::string& wanted, MonkeyRandom& random, const std::string& resDir, MonkeyStart& start,
                     std::string& error)
{
    // "any" draws among the first four (summons is asked for by name), as it always has.
    static const char* const kinds[] = {"login", "story", "returning", "slot"};
    std::string kind = wanted.empty() || wanted == "any" ? kinds[random.below(4)] : wanted;
    const std::vector<std::string> slots = monkeySlots();
    std::string slot;
    if (kind == "slot") {
        slot = slots[random.below(slots.size())];
    } else if (std::find(slots.begin(), slots.end(), kind) != slots.end()) {
        slot = kind;
        kind = "slot";
    } else if (kind != "login" && kind != "story" && kind != "returning" && kind != "summons" && kind != "forget") {
        error = "no start \"" + wanted + "\" (one of: " + monkeyStartNames() + ")";
        return false;
    }
    start = {};
    start.name = slot.empty() ? kind : "slot " + slot;
    if (kind == "login")
        return true;
    if (kind == "story") {
        start.lines = kGuestLogin;
        start.lines.push_back("wait screen InterludeAnimation within 20");
        return true;
    }
    start.lines.push_back("standin player returning");
    if (kind == "summons") {
        start.lines.push_back("test-login");
        start.lines.push_back("test-main-map");
        start.lines.insert(start.lines.end(), kToSummonHall.begin(), kToSummonHall.end());
        return true;
    }
    if (kind == "forget") {
        start.lines.push_back("test-login");
        start.lines.insert(start.lines.end(), kToForgetQuestion.begin(), kToForgetQuestion.end());
        // The question of a random skill or of a chosen one.
        start.lines.push_back(random.chance(0.5) ? "tap Button_random" : "tap Button_fix");
        start.lines.push_back("wait widget Panel_24");
        return true;
    }
    if (kind == "returning") {
        start.lines.insert(start.lines.end(), kGuestLogin.begin(), kGuestLogin.end());
        start.lines.push_back("wait screen MainMapLayer within 20");
        return true;
    }
    // Each module of the tutorial somewhere from not begun to done.
    std::map<int, int> lastStep;
    if (!guideModules(resDir, lastStep, error))
        return false;
    std::string progress;
    const int modules = lastStep.empty() ? 0 : lastStep.rbegin()->first;
    for (int m = 1; m <= modules; ++m)
        progress += (m > 1 ? "," : "") + std::to_string(random.between(0, lastStep.count(m) ? lastStep[m] : 0));
    if (!progress.empty())
        start.lines.push_back("standin guide " + progress);
    start.lines.push_back("test-login");
    if (kPopups.count(slot)) {
        start.lines.push_back("test-main-map");
        start.lines.push_back("test-open " + slot + " popup");
    } else {
        start.lines.push_back("test-open " + slot);
    }
    return true;
}

} // namespace scriptrun
