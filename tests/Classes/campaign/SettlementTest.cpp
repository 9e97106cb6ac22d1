// The settlement panel every battle host and the sweep share: which prize ids are heroes and
// items, which entries take the four slots, each slot's own count, the hidden prize area, and
// the add-friend button that asks once, and the rune shortcut after a loss under the forge's lock.
#include "tests/Classes/common/ScreenTestSupport.h"

#include "Classes/battle/PrizeId.h"
#include "Classes/battle/SettlementPanel.h"
#include "Classes/common/FeatureLock.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/heroes/RuneCompoundUILayer.h"
#include "Classes/heroes/RunePromotionUILayer.h"
#include "cscommon/msg/dbsync.pb.h"
#include "cscommon/table/PlayerLvUpTable.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/WidgetSearch.h"

#include <gtest/gtest.h>

using namespace screentest;

namespace {

// Builds a prize record whose ids and counts are parallel lists. Coin and experience are fixed at
// 120 and 30.
PBBattlePrizeWraper prizeOf(const std::vector<int>& ids, const std::vector<int>& counts)
{
    PBBattlePrize pb;
    for (int id : ids)
        pb.add_prize(id);
    for (int n : counts)
        pb.add_prizecount(n);
    pb.set_coin(120);
    pb.set_exp(30);
    PBBattlePrizeWraper prize;
    prize.init(pb);
    return prize;
}

// Each test runs the game scene and puts a new settlement panel on its active layer at z-order
// 100. One frame is drawn before the test starts.
class SettlementTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(runGameScene(), nullptr);
        panel = SettlementPanel::create();
        ASSERT_NE(panel, nullptr);
        GameMainScene::getActiveLayer()->addChild(panel, 100);
        frame();
    }

    // Looks a widget up by name under the panel's root. The dynamic_cast yields null when the name
    // is missing or names a widget of another kind.
    template <class W>
    W* widget(const std::string& name)
    {
        return dynamic_cast<W*>(ve::ui::findWidgetByName(panel->getRootWidget(), name.c_str()));
    }

    // Owned by the active layer it was added to, so the fixture never frees it.
    SettlementPanel* panel = nullptr;
};

} // namespace

TEST(PrizeIdTest, RangesNameHeroesAndItemsWithBothEndsExcluded)
{
    struct Case {
        int id;
        PrizeKind kind;
    };
    // Only -1 is empty, since -2 is Other. Heroes span 900001..999999 and items 1000001..1099999,
    // while 900000, 1000000 and 1100000 fall outside both.
    const std::vector<Case> cases = {
        {-1, PrizeKind::Empty},     {0, PrizeKind::Other},        {5, PrizeKind::Other},
        {900000, PrizeKind::Other}, {900001, PrizeKind::Hero},    {999999, PrizeKind::Hero},
        {1000000, PrizeKind::Other}, {1000001, PrizeKind::Item},  {1099999, PrizeKind::Item},
        {1100000, PrizeKind::Other}, {-2, PrizeKind::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(prizeKind(c.id), c.kind) << c.id;
}

TEST(PrizeIdTest, SlotsTakeNonEmptyEntriesInOrderAtMostFour)
{
    using Other = SettlementPanel::OtherPrize;
    struct Case {
        const char* what;
        std::vector<int> ids;
        Other other;
        std::vector<int> slots;
    };
    // The slots are indices into the id list. An empty -1 never takes a slot, the other prize 5
    // takes one only with KeepPicture, and the fifth entry is dropped once four slots are filled.
    const std::vector<Case> cases = {
        {"item, empty, hero, other: the battle keeps the other", {1000001, -1, 900001, 5}, Other::KeepPicture, {0, 2, 3}},
        {"the sweep skips the other", {1000001, -1, 900001, 5}, Other::Skip, {0, 2}},
        {"all empty", {-1, -1, -1, -1}, Other::KeepPicture, {}},
        {"more than four", {1000001, 1000002, 1000003, 1000004, 900001}, Other::KeepPicture, {0, 1, 2, 3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettlementPanel::prizeSlots(c.ids, c.other), c.slots) << c.what;
}

TEST_F(SettlementTest, SlotsShowEachPrizesOwnCountAndAnEmptyRecordHidesTheArea)
{
    // With Skip, only the item at index 0 and the hero at index 2 fill slots, so two are returned.
    EXPECT_EQ(panel->showPrizes(prizeOf({1000001, -1, 900001, 7}, {3, 0, 2, 9}), SettlementPanel::OtherPrize::Skip), 2);
    EXPECT_TRUE(panel->getPrizeArea()->isVisible());
    const std::vector<bool> shown = {true, true, false, false};
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(widget<ve::ui::ImageView>("icon_" + std::to_string(k))->isVisible(), shown[k - 1]) << k;
    EXPECT_EQ(std::string(widget<ve::ui::Label>("Label_num_1")->getStringValue()), "3");
    // The second slot shows 2, the hero's own count from index 2, not the 0 at index 1.
    EXPECT_EQ(std::string(widget<ve::ui::Label>("Label_num_2")->getStringValue()), "2");

    // A record with no prizes returns 0 and hides the whole prize area, not just the icons.
    EXPECT_EQ(panel->showPrizes(prizeOf({-1, -1, -1, -1}, {0, 0, 0, 0}), SettlementPanel::OtherPrize::KeepPicture), 0);
    EXPECT_FALSE(panel->getPrizeArea()->isVisible());
}

TEST_F(SettlementTest, AddFriendAsksOnceAndAFriendGetsNoButton)
{
    PBPlayerSummaryInfoWraper helper;
    helper.setPlayerId(0x123456789LL);
    int asked = 0;
    panel->showFriend(helper, false, 5, [&] { ++asked; });
    frame();
    ve::ui::Button* add = panel->getAddFriendButton();
    ASSERT_TRUE(add->isEnabled());
    EXPECT_TRUE(widget<ve::ui::Label>("Label_friend_ask_tip")->isVisible());
    // The third argument of showFriend appears on this label with a plus sign.
    EXPECT_EQ(std::string(widget<ve::ui::Label>("Label_fiend_du_num")->getStringValue()), "+5");
    tap(add);
    frame();
    tap(add);
    frame();
    // The second tap reaches a disabled button and does not call back again.
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(add->isEnabled());
    EXPECT_TRUE(widget<ve::ui::Label>("friendtip")->isVisible());
    EXPECT_FALSE(widget<ve::ui::Label>("Label_friend_ask_tip")->isVisible());

    // With the second argument true, the button stays disabled and the ask tip hidden.
    panel->showFriend(helper, true, 0, [&] { ++asked; });
    EXPECT_FALSE(add->isEnabled());
    EXPECT_FALSE(widget<ve::ui::Label>("Label_friend_ask_tip")->isVisible());
    panel->hideFriend();
    // hideFriend leaves the friend frame disabled.
    EXPECT_FALSE(panel->getFriendFrame()->isEnabled());
}

TEST_F(SettlementTest, TheVictoryRaysShineBehindThePrizes)
{
    panel->showPrizes(prizeOf({1000001, 900001, 1000002, 1000003}, {3, 1, 2, 9}), SettlementPanel::OtherPrize::Skip);
    frame();
    // The window rectangles (top-left origin) of the four prize slots.
    std::vector<ve::test::Region> slots;
    // Each slot's rectangle is found the same way as a widget's hit box: bottom-left corner in
    // world space, flipped to a top-left row against 614.
    for (int k = 1; k <= 4; ++k) {
        ve::ui::Widget* slot = widget<ve::ui::Widget>("icon_" + std::to_string(k));
        const ve::VeSize& size = slot->getSize();
        const ve::VePoint& anchor = slot->getAnchorPoint();
        const ve::VePoint corner =
            slot->convertToWorldSpace(ve::VePoint(-anchor.x * size.width, -anchor.y * size.height));
        slots.push_back({static_cast<int>(corner.x), static_cast<int>(614 - corner.y - size.height),
                         static_cast<int>(size.width), static_cast<int>(size.height)});
    }
    // The reference frame is read before the victory show is added, so any pixel it changes inside
    // a slot is counted.
    const ve::test::Frame before = readBack();
    panel->addVictoryShow(GameMainScene::getActiveLayer(), 1000);
    // The slots are checked after 0.1 s and again after each of two further half-second steps.
    for (float t : {0.1f, 0.5f, 0.5f}) {
        runFor(t);
        const ve::test::Frame shown = readBack();
        for (size_t k = 0; k < slots.size(); ++k) {
            const ve::test::Region& r = slots[k];
            int changed = 0;
            for (int y = r.y; y < r.y + r.height; ++y)
                for (int x = r.x; x < r.x + r.width; ++x) {
                    const ve::test::Rgba p = before.at(x, y), q = shown.at(x, y);
                    changed += p.r != q.r || p.g != q.g || p.b != q.b;
                }
            EXPECT_EQ(changed, 0) << "prize slot " << k + 1;
        }
    }
}

// The loss's rune shortcut, the forge's upgrade tab and the feature lock give one answer at every
// level, on rows where the forge (level 8) opens after the upgrade's own row (level 7): the
// shortcut opens no screen the forge calls locked.
TEST_F(SettlementTest, TheRuneShortcutOpensOnlyWhereTheForgeLetsThePlayerIn)
{
    // The rows put the forge at level 8 and the upgrade at level 7, so levels 6, 7 and 8 fall
    // below both, between them and at both.
    PlayerLvUpTable::instance()->clearForTests();
    ASSERT_TRUE(PlayerLvUpTable::instance()->loadDataCsv(
        "LVUPID,LV,TEXT1,TEXT2,TEXT3\nint,int,string,string,string\nplayerlvup:forge_after_upgrade\n"
        "1,8,a,b,Forge_at_8\n6,7,a,b,Upgrade_at_7\n"));
    LogicPlayer& player = LogicPlayer::instance();
    for (const int level : {6, 7, 8}) {
        SCOPED_TRACE("player level " + std::to_string(level));
        // Only the forge's level 8 opens the upgrade; the upgrade's own level 7 does not.
        const bool open = level >= 8;
        player.setBaseLevel(level);
        EXPECT_EQ(featurelock::lockOf(featurelock::Feature::RuneUpgrade, level).locked, !open);

        // The settlement's road.
        SettlementPanel* loss = SettlementPanel::create();
        ASSERT_NE(loss, nullptr);
        // Each level starts on a new empty active layer, so earlier panels and screens are
        // switched away.
        GameMainScene::switchActiveLayer(ve::VeLayer::create(), true);
        GameMainScene::getActiveLayer()->addChild(loss, 100);
        int runeOpened = 0;
        // The first callback does nothing; the second counts each time the rune shortcut opens.
        loss->showLossHelp([] {}, [&] { ++runeOpened; });
        frame();
        auto* rune = dynamic_cast<ve::ui::Button*>(ve::ui::findWidgetByName(loss->getRootWidget(), "Button_lingzhou"));
        ASSERT_NE(rune, nullptr);
        tap(rune);
        frame();
        EXPECT_EQ(runeOpened, open ? 1 : 0);
        // At locked levels the button must be hidden or untouchable, which is why the tap above
        // opened nothing.
        EXPECT_EQ(rune->isVisible() && rune->isTouchEnabled(), open);

        // The forge's road: its upgrade tab.
        RuneCompoundUILayer* forge = pressForgeUpgradeTab();
        ASSERT_NE(forge, nullptr);
        // The upgrade screen becomes the active layer only at the level where the shortcut also
        // opened.
        EXPECT_EQ(dynamic_cast<RunePromotionUILayer*>(GameMainScene::getActiveLayer()) != nullptr, open);
    }
}
