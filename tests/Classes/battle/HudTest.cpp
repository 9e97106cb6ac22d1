// The HUD and the blood bars: a bar's window of time only widens and closes by itself; the
// life bars read whole percent of the start (0 for a side that started with none); backup
// slots fill from the waiting list and blink away when their backup enters; the skip button
// turns skip on once and the second button only greys itself.
#include "tests/Classes/battle/BattleTestSupport.h"

#include "Classes/battle/BattleFieldLayer.h"
#include "Classes/battle/UIBattleLayer.h"
#include "Classes/battle/UIRoleBloodLayer.h"
#include "engine/label/VeLabelBMFont.h"
#include "engine/ui/Button.h"
#include "engine/ui/TouchGroup.h"

using namespace battletest;

namespace {

using HudTest = BattleTest;

TEST_F(HudTest, BloodBarWindow)
{
    struct Call {
        float from, length;
    };
    struct Case {
        const char* name;
        std::vector<Call> calls;
        std::vector<std::pair<float, bool>> visibleAt;  // seconds after the calls
    } cases[] = {
        {"hidden at creation", {{0, 0}}, {{0.1f, false}}},
        {"after the delay, for its length", {{0.3f, 0.5f}}, {{0.25f, false}, {0.35f, true}, {0.75f, true}, {0.85f, false}}},
        {"overlapping calls extend", {{0.3f, 0.5f}, {0.1f, 0.3f}, {0.6f, 0.6f}},
         {{0.05f, false}, {0.15f, true}, {1.15f, true}, {1.25f, false}}},
        {"a shorter call never shortens", {{0, 1.0f}, {0, 0.2f}}, {{0.5f, true}}},
    };
    for (const Case& c : cases) {
        UIRoleBloodLayer* bar = UIRoleBloodLayer::create();
        scene->addChild(bar);
        for (const Call& call : c.calls)
            bar->showFor(call.from, call.length);
        float now = 0;
        for (auto [at, visible] : c.visibleAt) {
            runFor(at - now);
            now = at;
            EXPECT_EQ(bar->isVisible(), visible) << c.name << " at " << at;
        }
        bar->removeFromParentAndCleanup(true);
    }
}

TEST_F(HudTest, LifePercent)
{
    struct Case {
        int life;
        float start;
        int percent;
    } cases[] = {{500, 500, 100}, {499, 500, 99}, {1, 3, 33}, {0, 500, 0}, {0, 0, 0}, {10, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(UIBattleLayer::lifePercent(c.life, c.start), c.percent) << c.life << "/" << c.start;
    EXPECT_EQ(UIBattleLayer::smallHeadPicture("headshow/head_1.png"), "headshow/s_head_1.png");
    EXPECT_EQ(UIBattleLayer::smallHeadPicture("head_1.png"), "s_head_1.png");
    EXPECT_EQ(UIBattleLayer::smallHeadPicture(""), "s_");
}

TEST_F(HudTest, BackupSlotsAndButtons)
{
    // Two right backups: slots 0 and 1 fill, 2 and 3 stay hidden.
    BattleFieldLayer* field = show(stateFromText(R"(seed 9
fighter 0 900001 1 900 300 1001 -1 -1 -1 -1
fighter 6 100001 1 100 10 1031 -1 -1 -1 -1
backup 4 100003 3 100 10 1031 -1 -1 -1 -1
backup 5 100004 4 100 10 1031 -1 -1 -1 -1
)"));
    ASSERT_NE(field, nullptr);
    UIBattleLayer* hud = field->getHud();
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(hud->getBackupSlot(false, slot)->isVisible(), slot < 2) << slot;
        EXPECT_FALSE(hud->getBackupSlot(true, slot)->isVisible()) << "the left side waits for none";
    }
    EXPECT_EQ(hud->getBackupSlot(false, 0)->getTag(), 4);
    EXPECT_EQ(hud->getBackupSlot(false, 0)->getRotationY(), 180.0f);
    // The slot is mirrored, the head in it (the last child) reads as drawn.
    ve::ui::Widget* slot = hud->getBackupSlot(false, 0);
    EXPECT_LT(slot->nodeToWorldTransform().a, 0.0f);
    auto* head = static_cast<ve::VeNode*>(slot->getChildren()->lastObject());
    EXPECT_GT(head->nodeToWorldTransform().a, 0.0f);
    EXPECT_EQ(hud->getRoundsLeft(), 30);

    auto groups = screentest::childrenOf<ve::ui::TouchGroup>(hud);
    ASSERT_FALSE(groups.empty());
    auto* second = dynamic_cast<ve::ui::Button*>(groups.front()->getWidgetByName("Button_40"));
    auto* skip = dynamic_cast<ve::ui::Button*>(groups.front()->getWidgetByName("Button_39"));
    ASSERT_TRUE(second && skip);
    tap(screentest::centreOf(second));
    EXPECT_FALSE(second->isBright());
    EXPECT_FALSE(hud->isSkip()) << "the second button changes nothing";
    tap(screentest::centreOf(skip));
    EXPECT_TRUE(hud->isSkip());
    EXPECT_FALSE(skip->isBright());
    EXPECT_FALSE(skip->isTouchEnabled()) << "a second touch does nothing";

    // Skipped to the end: the backup entered, so its slot blinks away; the other stays.
    ASSERT_TRUE(runToEnd(field, 120));
    runFor(1.5f);
    bool waiting = false;
    for (const BattleLogic::BackServantData& backup : logic().getRightBakHeros())
        waiting = waiting || backup.index == 4;
    EXPECT_FALSE(waiting) << "the battle brought the backup in";
    EXPECT_EQ(hud->getBackupSlot(false, 0), nullptr) << "retired once its backup entered";
    EXPECT_LT(hud->getRoundsLeft(), 30);
}

TEST_F(HudTest, SideAndRoundCaptionsStandOutOnEveryBattleGround)
{
    BattleFieldLayer* field = show(stateFromText(kSmallBattle));
    ASSERT_NE(field, nullptr);
    auto groups = screentest::childrenOf<ve::ui::TouchGroup>(field->getHud());
    ASSERT_FALSE(groups.empty());
    auto luminance = [](const ve::test::Rgba& p) { return (299 * p.r + 587 * p.g + 114 * p.b) / 1000; };
    for (const char* ground : {"scene/battle_1.png", "scene/battle_2.png", "scene/battle_3.png",
                               "mapbg/wuxianjianzhi.jpg"}) {
        field->setBackground(ground);
        frame();
        const ve::test::Frame shown = readBack();
        for (const char* name : {"deco_side_left", "deco_side_right", "deco_round"}) {
            SCOPED_TRACE(std::string(ground) + " " + name);
            ve::ui::Widget* caption = groups.front()->getWidgetByName(name);
            ASSERT_NE(caption, nullptr);
            // The caption's own box holds its letters and what lies behind them.
            const ve::VeSize size = caption->getSize();
            const ve::VePoint anchor = caption->getAnchorPoint();
            const ve::VePoint corner =
                caption->convertToWorldSpace(ve::VePoint(-anchor.x * size.width, -anchor.y * size.height));
            int darkest = 255, brightest = 0;
            for (int y = static_cast<int>(614 - corner.y - size.height); y < static_cast<int>(614 - corner.y); ++y) {
                for (int x = static_cast<int>(corner.x); x < static_cast<int>(corner.x + size.width); ++x) {
                    darkest = std::min(darkest, luminance(shown.at(x, y)));
                    brightest = std::max(brightest, luminance(shown.at(x, y)));
                }
            }
            EXPECT_GE(brightest - darkest, 150) << "letters " << brightest << " on " << darkest;
        }
    }
}

TEST_F(HudTest, RoundLabelPulseStaysInsideTheWindow)
{
    // The pulse doubles the label about its centre: a label placed too near the top is lowered
    // just enough, one lower down keeps its place.
    struct Case {
        float placeY, height, expectedY;
    } cases[] = {{586, 36, 578}, {578, 36, 578}, {300, 36, 300}, {614, 0, 614}};
    for (const Case& c : cases) {
        const ve::VePoint at = UIBattleLayer::roundLabelPoint(ve::VePoint(512, c.placeY), c.height, 614);
        EXPECT_FLOAT_EQ(at.x, 512);
        EXPECT_FLOAT_EQ(at.y, c.expectedY) << c.placeY << " with a label of " << c.height;
    }

    // The HUD's own label at the pulse's full scale, in the sample layout.
    BattleFieldLayer* field = show(stateFromText(kSmallBattle));
    ASSERT_NE(field, nullptr);
    ve::VeLabelBMFont* label = field->getHud()->getRoundLabel();
    ASSERT_NE(label, nullptr);
    label->setScale(UIBattleLayer::ROUND_PULSE_SCALE);
    const ve::VeRect box = label->boundingBox();
    EXPECT_LE(box.origin.y + box.size.height, 614.0f);
    EXPECT_GT(box.size.height, 0.0f);

    // ... and leaves its caption to be read, at the pulse's height as at rest.
    auto groups = screentest::childrenOf<ve::ui::TouchGroup>(field->getHud());
    ASSERT_FALSE(groups.empty());
    ve::ui::Widget* caption = groups.front()->getWidgetByName("deco_round_back");
    ASSERT_NE(caption, nullptr);
    const ve::VeSize size = caption->getSize();
    const ve::VePoint anchor = caption->getAnchorPoint();
    const ve::VePoint corner =
        caption->convertToWorldSpace(ve::VePoint(-anchor.x * size.width, -anchor.y * size.height));
    for (float scale : {1.0f, UIBattleLayer::ROUND_PULSE_SCALE}) {
        label->setScale(scale);
        const ve::VeRect digits = label->boundingBox();
        EXPECT_GE(digits.origin.y, corner.y + size.height)
            << "at scale " << scale << " the number reaches down to " << digits.origin.y << ", the caption's top is "
            << corner.y + size.height;
    }
}

} // namespace
