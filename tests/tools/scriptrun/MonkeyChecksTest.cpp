// The random-press run's checks beyond the way out: a request that changes the world goes once
// per press (each press of a double press judged alone) and never while the one before it
// waits, and a pop-up's close, or a tip's OK or cancel, leaves it (a tip the server sent unasked,
// or one a timer put up, excuses none). Each is shown firing on the
// fault and holding where the game behaves.
#include "tools/scriptrun/MonkeyRequests.h"
#include "tools/scriptrun/MonkeyWayBack.h"
#include "tools/scriptrun/MonkeyWayOuts.h"

#include "cscommon/msg/MsgCatalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace scriptrun {
namespace {

standin::Request request(uint16_t id, uint16_t seq, const std::string& body = "")
{
    standin::Request r;
    r.id = id;
    r.seq = seq;
    r.body = body;
    return r;
}

std::set<uint16_t> g_waiting;
bool waiting(uint16_t seq) { return g_waiting.count(seq) != 0; }

TEST(MonkeyRequests, AWorldChangingRequestSentTwiceFails)
{
    const uint16_t reset = RequestMsg<CSTrialTowerResetWraper>::id;
    const uint16_t buy = RequestMsg<CSBuyItemWraper>::id;
    const uint16_t info = RequestMsg<CSRequestPlayerInfoWraper>::id;
    const uint16_t prize = RequestMsg<CSDanFetchPrizeWraper>::id;
    EXPECT_EQ(worldRequestName(reset), "CSTrialTowerReset");
    EXPECT_EQ(worldRequestName(info), "");
    struct Case {
        const char* what;
        int presses;   // in each step
        // Where each press after the first began among the first step's requests.
        std::vector<size_t> laterPresses;
        std::vector<std::vector<standin::Request>> steps;
        std::set<uint16_t> waitingAfterFirst;   // the requests unanswered once the first step ended
        const char* fails;                      // what the failure names, or null
    };
    const Case cases[] = {
        {"one press, two resets", 1, {}, {{request(reset, 1), request(reset, 2)}}, {}, "CSTrialTowerReset sent twice by one step"},
        {"a double press, the first reset sent with no wait", 2, {1}, {{request(reset, 0), request(reset, 0)}}, {},
         "the first with no wait for its answer"},
        {"a double press, the first reset answered before the second", 2, {1}, {{request(reset, 1), request(reset, 2)}}, {},
         nullptr},
        // Each press of a double press is judged as a press alone.
        {"a double press, its first press sending one purchase twice", 2, {2},
         {{request(buy, 1, "A"), request(buy, 2, "A")}}, {}, "CSBuyItem sent twice by one step of 2 press(es), both by its press 1"},
        {"a double press, its second press sending one reset twice", 2, {1},
         {{request(reset, 1), request(reset, 2), request(reset, 3)}}, {}, "both by its press 2"},
        {"a triple press, a reset answered before each press after the first", 3, {1, 2},
         {{request(reset, 1), request(reset, 2), request(reset, 3)}}, {}, nullptr},
        {"a reset again while the first waits", 1, {}, {{request(reset, 1)}, {request(reset, 2)}}, {1},
         "CSTrialTowerReset sent again (request 2) while request 1"},
        {"a reset again once the first was answered", 1, {}, {{request(reset, 1)}, {request(reset, 2)}}, {}, nullptr},
        {"a purchase and a reset in one press", 1, {}, {{request(buy, 1), request(reset, 2)}}, {}, nullptr},
        {"one press, the two parts of a prize (one kind, two bodies)", 1, {},
         {{request(prize, 1, "Type: 0"), request(prize, 2, "Type: 1")}}, {}, nullptr},
        {"one press, the same part of a prize twice", 1, {},
         {{request(prize, 1, "Type: 1"), request(prize, 2, "Type: 1")}}, {}, "CSDanFetchPrize sent twice by one step"},
        {"another purchase while the first waits", 1, {}, {{request(buy, 1, "A")}, {request(buy, 2, "B")}}, {1}, nullptr},
        {"the same purchase while the first waits", 1, {}, {{request(buy, 1, "A")}, {request(buy, 2, "A")}}, {1},
         "CSBuyItem sent again (request 2) while request 1"},
        {"the same purchase under the same number, as after a reconnect", 1, {},
         {{request(buy, 6, "A")}, {request(buy, 6, "A")}}, {6}, nullptr},
        {"a look-up twice, then again while waiting", 1, {}, {{request(info, 1), request(info, 2)}, {request(info, 3)}},
         {1, 2}, nullptr},
    };
    for (const Case& c : cases) {
        RequestTwiceCheck check;
        std::string said;
        for (size_t i = 0; i < c.steps.size() && said.empty(); ++i) {
            g_waiting = i == 0 ? std::set<uint16_t>{} : c.waitingAfterFirst;
            said = check.afterStep(c.steps[i], c.presses, i == 0 ? c.laterPresses : std::vector<size_t>{}, waiting);
        }
        if (c.fails)
            EXPECT_NE(said.find(c.fails), std::string::npos) << c.what << ": " << said;
        else
            EXPECT_EQ(said, "") << c.what;
    }
}

// The game's table of ways out, and the pop-up below whose ways out are its closebtn and, where
// it has one, its backdrop (a tap beside its buttons closes it).
WayOutTable tableWithSellDialog()
{
    WayOutTable table = wayOutTable();
    WayOut close, backdrop;
    close.name = "closebtn";
    backdrop.name = "Panel";
    table.push_back({"SellDialog", HolderKind::Popup, {}, {close, backdrop}});
    return table;
}

// A stage with a pop-up of two buttons: its close (closebtn) and another (sellbtn), or a tip's
// OK over it.
ControlGroup popup()
{
    ControlGroup group;
    group.holder = "SellDialog";
    group.chain = {"TouchGroup", "SellDialog", "VeScene"};
    for (const char* name : {"closebtn", "sellbtn"}) {
        Control c;
        c.name = name;
        c.kind = "Button";
        c.holder = group.holder;
        c.box = ve::VeRect(name[0] == 'c' ? 700 : 300, 100, 100, 50);
        c.centre = ve::VePoint(c.box.getMinX() + 50, 125);
        group.controls.push_back(c);
    }
    return group;
}

// A system tip's OK (a TipLayer's captioned button); `id` its object id.
ControlGroup tip(unsigned id = 7)
{
    ControlGroup group;
    group.holder = "TipLayer";
    group.tip = true;
    group.chain = {"VeMenu", "TipLayer", "SysTipLayer", "VeScene"};
    Control ok;
    ok.kind = "MenuItemBtn";
    ok.holder = group.holder;
    ok.inTip = true;
    ok.id = id;
    ok.box = ve::VeRect(450, 200, 120, 50);
    group.controls.push_back(ok);
    return group;
}

// What the way-back check says first over a run of steps on the home screen, each made into the
// stage after it by `after`; "" when it says nothing.
template <typename Step, typename MakeAfter>
std::string firstSaid(const WayOutTable& table, const std::vector<Step>& steps, MakeAfter after)
{
    WayBackCheck check(table);
    for (const Step& s : steps) {
        WayBackCheck::After made = after(s);
        made.screen = "HomeLayer";
        const std::string said = check.afterStep(made);
        if (!said.empty())
            return said;
    }
    return "";
}

TEST(MonkeyWayBack, ClosesCancelsAndEveryButtonOfATipAreWaysBack)
{
    // A dialog is a tip by what it is (TipDialog), not by its name or by what holds it: the
    // level notice is a UITipLayer held by the quit layer, the sign-in prize's by its screen.
    struct Case {
        const char* name;
        const char* kind;
        const char* holder;
        bool inTip;
        bool wayBack;
        const char* parent = "";   // the name of the widget's parent
    };
    const Case cases[] = {
        {"closebtn", "Button", "CorpsBgUI", false, true},
        {"Button_cancel", "Button", "BuyTipLayer", true, true},
        {"Button_queding", "Button", "UITipLayer", true, true},
        {"Button_queding_1", "Button", "UITipLayer", true, true},
        {"Button_fetch", "Button", "RewardTipLayer", true, true},
        {"", "MenuItemBtn", "TipLayer", true, true},
        {"Button_queding", "Button", "ForgetSkillTipLayer", false, false},   // a dialog's OK that acts
        {"Button_queding", "Button", "SomeTipLayer", false, false},          // named like a tip, is none
        {"btn_confirm", "Button", "RegisterLayer", false, false},            // a form's OK: may say what is wrong
        {"", "VeMenuItemImage", "TipLayer", true, false},                    // a tip's dimmed background
        {"Panel", "Layout", "UITipLayer", true, false},                      // a tip's panel, no button
        {"sellbtn", "Button", "SellDialog", false, false},
        {"Button_cancel", "Button", "FriendListUILayer", false, false},      // the friends' Delete
        // Closes named otherwise, and a cancel outside a tip: known by the pop-up's class.
        {"btn_cls", "Button", "BuyDiamondLayer", false, true},
        {"Button_cancel", "Button", "ForgetSkillTipLayer", false, true},
        {"Button_27", "Button", "ForgetSkillTipLayer", false, true},
        {"Image_6_0", "ImageView", "SelectServantUpLevelLayer", false, true},
        {"closebtn", "Button", "StoneSelLayer", false, true},
        {"btn_close", "Button", "BuyDiamondLayer", false, false},            // not a name of this pop-up
        // One name, two meanings in one screen: the training result's OK, a slot's request.
        {"surebtn", "Button", "HeroSkillTrain", false, true, "Panel"},
        {"surebtn", "Button", "HeroSkillTrain", false, false, "Image_10_0"},
        // The tutorial's dialog over a screen that has one.
        {"backimage", "ImageView", "MainMapLayer", false, true},
        {"backimage", "ImageView", "CorpScienceUI", false, false},
    };
    for (const Case& c : cases) {
        Control control;
        control.name = c.name;
        control.kind = c.kind;
        control.holder = c.holder;
        control.inTip = c.inTip;
        control.parent = c.parent;
        EXPECT_EQ(isWayBack(control), c.wayBack) << c.name << " in " << c.holder;
    }
}

TEST(MonkeyWayBack, APopUpsCloseThatLeavesItOnStageFails)
{
    PlayerChoices withPopup, withTip, nextTip, none, removing, filled, framed;
    withPopup.groups = {popup()};
    // The pop-up on a backdrop that covers the screen.
    framed.groups = {popup()};
    Control backdrop;
    backdrop.name = "Panel";
    backdrop.kind = "Layout";
    backdrop.holder = "SellDialog";
    backdrop.box = ve::VeRect(0, 0, 1024, 614);
    framed.groups[0].controls.push_back(backdrop);
    // The pop-up with the first row of its list, which it fills a frame after it opened.
    filled.groups = {popup()};
    Control row;
    row.name = "row_1";
    row.kind = "Layout";
    row.holder = "SellDialog";
    row.box = ve::VeRect(300, 400, 400, 60);
    filled.groups[0].controls.push_back(row);
    withTip.groups = {tip()};
    // Another tip in the place of the first (its OK another object, with a greater id).
    nextTip.groups = {tip(8)};
    // The same pop-up in a mode of its own (rows to tick), which its cancel leaves.
    removing.groups = {popup()};
    Control tick;
    tick.name = "CheckBox_remove";
    tick.kind = "CheckBox";
    tick.holder = "SellDialog";
    tick.box = ve::VeRect(300, 300, 40, 40);
    removing.groups[0].controls.push_back(tick);
    const std::vector<std::vector<std::string>> takers = {popup().chain}, tipTakers = {tip().chain};
    const ve::VePoint close(750, 125), sell(350, 125), ok(510, 225);
    // A step: the stage after it, whether it pressed (where, taken by whom), tips standing,
    // whether an answer is awaited, the clock.
    struct StepAfter {
        const PlayerChoices* stage;
        bool pressed;
        ve::VePoint at;
        bool onTip;
        size_t tips;
        bool waiting;
        double seconds;
        size_t pressTips = 0;   // of the tips, those the press made as the game handled it
    };
    struct Case {
        const char* what;
        std::vector<StepAfter> steps;
        const char* fails;
    };
    const Case cases[] = {
        {"a dead close", {{&withPopup, false, {}, false, 0, false, 0}, {&withPopup, true, close, false, 0, false, 0.3},
                          {&withPopup, false, {}, false, 0, false, 1.4}},
         "closebtn (Button in SellDialog)"},
        {"a dead close, then a tap beside it at once",
         {{&withPopup, false, {}, false, 0, false, 0}, {&withPopup, true, close, false, 0, false, 0.3},
          {&withPopup, true, ve::VePoint(100, 500), false, 0, false, 0.4}},
         "closebtn (Button in SellDialog)"},
        {"a close that closes a frame later",
         {{&withPopup, false, {}, false, 0, false, 0}, {&withPopup, true, close, false, 0, false, 0.3},
          {&none, false, {}, false, 0, false, 0.4}},
         nullptr},
        {"a dead close pressed in the step after the pop-up opened, its list filling then",
         {{&none, false, {}, false, 0, false, 0}, {&withPopup, false, {}, false, 0, false, 0.1},
          {&filled, true, close, false, 0, false, 0.3}, {&filled, false, {}, false, 0, false, 0.5}},
         "closebtn (Button in SellDialog)"},
        {"a close pressed in the step after the pop-up opened, that closes",
         {{&none, false, {}, false, 0, false, 0}, {&withPopup, false, {}, false, 0, false, 0.1},
          {&filled, true, close, false, 0, false, 0.3}, {&none, false, {}, false, 0, false, 0.5}},
         nullptr},
        {"a button on a backdrop that closes, the pop-up staying",
         {{&framed, false, {}, false, 0, false, 0}, {&framed, true, sell, false, 0, false, 0.3},
          {&framed, false, {}, false, 0, false, 0.6}},
         nullptr},
        {"a dead backdrop, tapped beside the buttons",
         {{&framed, false, {}, false, 0, false, 0}, {&framed, true, ve::VePoint(100, 500), false, 0, false, 0.3},
          {&framed, false, {}, false, 0, false, 0.6}},
         "Panel (Layout in SellDialog)"},
        {"a close that closes", {{&withPopup, false, {}, false, 0, false, 0}, {&none, true, close, false, 0, false, 0.3},
                                 {&none, false, {}, false, 0, false, 1.4}},
         nullptr},
        {"another button that keeps the pop-up",
         {{&withPopup, false, {}, false, 0, false, 0}, {&withPopup, true, sell, false, 0, false, 0.3},
          {&withPopup, false, {}, false, 0, false, 1.4}},
         nullptr},
        {"a close that shows a tip (a refusal)",
         {{&withPopup, false, {}, false, 0, false, 0}, {&withPopup, true, close, false, 1, false, 0.3, 1},
          {&withPopup, false, {}, false, 1, false, 1.4}},
         nullptr},
        {"a close whose answer is awaited, then leaves",
         {{&withPopup, false, {}, false, 0, false, 0}, {&withPopup, true, close, false, 0, true, 0.3},
          {&withPopup, false, {}, false, 0, true, 1.4}, {&none, false, {}, false, 0, false, 2.0}},
         nullptr},
        {"a close whose answer is awaited, then stays",
         {{&withPopup, false, {}, false, 0, false, 0}, {&withPopup, true, close, false, 0, true, 0.3},
          {&withPopup, false, {}, false, 0, false, 1.4}, {&withPopup, false, {}, false, 0, false, 2.5}},
         "closebtn"},
        {"a close that leaves a mode of the pop-up, not the pop-up",
         {{&removing, false, {}, false, 0, false, 0}, {&withPopup, true, close, false, 0, false, 0.3},
          {&withPopup, false, {}, false, 0, false, 1.4}},
         nullptr},
        {"a dead close in a mode of the pop-up",
         {{&removing, false, {}, false, 0, false, 0}, {&removing, true, close, false, 0, false, 0.3},
          {&removing, false, {}, false, 0, false, 1.4}},
         "closebtn (Button in SellDialog)"},
        {"a tip's dead OK", {{&withTip, false, {}, false, 1, false, 0}, {&withTip, true, ok, true, 1, false, 0.3},
                             {&withTip, false, {}, false, 1, false, 1.4}},
         "(unnamed) (MenuItemBtn in TipLayer)"},
        {"a tip's OK, and in the same step the next tip pushed in its place",
         {{&withTip, false, {}, false, 1, false, 0}, {&nextTip, true, ok, true, 1, false, 0.3},
          {&nextTip, false, {}, false, 1, false, 1.4}},
         nullptr},
        {"a tip's OK that answers one tip of two",
         {{&withTip, false, {}, false, 2, false, 0}, {&withTip, true, ok, true, 1, false, 0.3},
          {&withTip, false, {}, false, 1, false, 1.4}},
         nullptr},
    };
    const WayOutTable table = tableWithSellDialog();
    for (const Case& c : cases) {
        const std::string said = firstSaid(table, c.steps, [&](const StepAfter& s) {
            WayBackCheck::After after;
            after.choices = s.stage;
            after.tips = s.tips;
            after.pressed = s.pressed;
            after.at = s.at;
            after.takers = s.onTip ? &tipTakers : &takers;
            after.waiting = s.waiting;
            after.seconds = s.seconds;
            after.pressTips = s.pressTips;
            return after;
        });
        if (c.fails)
            EXPECT_NE(said.find(c.fails), std::string::npos) << c.what << ": " << said;
        else
            EXPECT_EQ(said, "") << c.what;
    }
}

// A step of the close cases below, on the pop-up of closebtn and sellbtn: the stage after it,
// where it pressed (null: no press), the tips standing, those of them the press made as the game
// handled it, whether the press sent a request, the messages the server sent unasked that the
// game read in the step, the clock.
struct CloseStep {
    const PlayerChoices* stage;
    const ve::VePoint* at;
    size_t tips;
    size_t pressTips;
    bool sent;
    size_t unasked;
    double seconds;
};
struct CloseCase {
    const char* what;
    std::vector<CloseStep> steps;
    bool fails;   // naming the close
};

void expectCloseCases(const std::vector<CloseCase>& cases)
{
    const WayOutTable table = tableWithSellDialog();
    const std::vector<std::vector<std::string>> takers = {popup().chain};
    for (const CloseCase& c : cases) {
        const std::string said = firstSaid(table, c.steps, [&](const CloseStep& s) {
            WayBackCheck::After after;
            after.choices = s.stage;
            after.tips = s.tips;
            after.pressTips = s.pressTips;
            after.pressSent = s.sent;
            after.unasked = s.unasked;
            after.pressed = s.at != nullptr;
            after.at = s.at ? *s.at : ve::VePoint();
            after.takers = &takers;
            after.seconds = s.seconds;
            return after;
        });
        if (c.fails)
            EXPECT_NE(said.find("closebtn (Button in SellDialog)"), std::string::npos) << c.what << ": " << said;
        else
            EXPECT_EQ(said, "") << c.what;
    }
}

const ve::VePoint kClose(750, 125), kSell(350, 125);

TEST(MonkeyWayBack, ATipTheServerSentUnaskedExcusesNoDeadClose)
{
    // A system tip or a level rise the server pushed comes over the pop-up whatever its close
    // does: the pop-up stands beneath it, and only a tip beyond one for each message the server
    // sent unasked is the press's. Each press here sent a request, whose answer may bring its
    // refusal.
    PlayerChoices withPopup, underTip, underTwoTips, tipAlone;
    withPopup.groups = {popup()};
    underTip.groups = {tip()};
    underTip.beneathTips = {popup()};
    underTwoTips = underTip;
    underTwoTips.groups = {tip(9)};
    tipAlone.groups = {tip()};
    expectCloseCases({
        {"a dead close, a pushed tip read in its step",
         {{&withPopup, nullptr, 0, 0, false, 0, 0}, {&underTip, &kClose, 1, 0, true, 1, 0.3},
          {&underTip, nullptr, 1, 0, false, 0, 0.6}},
         true},
        {"a dead close, a pushed level rise read in the step after it",
         {{&withPopup, nullptr, 0, 0, false, 0, 0}, {&withPopup, &kClose, 0, 0, true, 0, 0.3},
          {&underTip, nullptr, 1, 0, false, 1, 0.6}},
         true},
        {"a close refused with a tip, a pushed tip read in its step too",
         {{&withPopup, nullptr, 0, 0, false, 0, 0}, {&underTwoTips, &kClose, 2, 0, true, 1, 0.3},
          {&underTwoTips, nullptr, 2, 0, false, 0, 0.6}},
         false},
        {"a close refused with a tip, after a pushed message that showed none",
         {{&withPopup, nullptr, 0, 0, false, 1, 0}, {&underTip, &kClose, 1, 0, true, 0, 0.3},
          {&underTip, nullptr, 1, 0, false, 0, 0.6}},
         false},
        {"a close that closes, a pushed tip read in its step",
         {{&withPopup, nullptr, 0, 0, false, 0, 0}, {&tipAlone, &kClose, 1, 0, true, 1, 0.3},
          {&tipAlone, nullptr, 1, 0, false, 0, 0.6}},
         false},
    });
}

TEST(MonkeyWayBack, OnlyATipThePressBroughtExcusesADeadClose)
{
    // A tip is the close's when the game made it handling the press (its refusal) or when the
    // press sent a request, whose answer may bring one; what a timer put up (the shop's payment
    // notice) or another control's press brought is none of the close's doing.
    PlayerChoices withPopup, underTip;
    withPopup.groups = {popup()};
    underTip.groups = {tip()};
    underTip.beneathTips = {popup()};
    expectCloseCases({
        {"a dead close, a timer's tip come in its step",
         {{&withPopup, nullptr, 0, 0, false, 0, 0}, {&underTip, &kClose, 1, 0, false, 0, 0.3},
          {&underTip, nullptr, 1, 0, false, 0, 0.6}},
         true},
        {"a dead close, a timer's tip come in the step after it",
         {{&withPopup, nullptr, 0, 0, false, 0, 0}, {&withPopup, &kClose, 0, 0, false, 0, 0.3},
          {&underTip, nullptr, 1, 0, false, 0, 0.6}},
         true},
        {"a dead close, then another button refusing with a tip",
         {{&withPopup, nullptr, 0, 0, false, 0, 0}, {&withPopup, &kClose, 0, 0, false, 0, 0.3},
          {&underTip, &kSell, 1, 1, false, 0, 0.6}},
         true},
        {"a close that refuses with a tip as it is pressed",
         {{&withPopup, nullptr, 0, 0, false, 0, 0}, {&underTip, &kClose, 1, 1, false, 0, 0.3},
          {&underTip, nullptr, 1, 0, false, 0, 0.6}},
         false},
        {"a close whose request the server refuses with a tip a step later",
         {{&withPopup, nullptr, 0, 0, false, 0, 0}, {&withPopup, &kClose, 0, 0, true, 0, 0.3},
          {&underTip, nullptr, 1, 0, false, 0, 0.6}},
         false},
    });
}

} // namespace
} // namespace scriptrun
