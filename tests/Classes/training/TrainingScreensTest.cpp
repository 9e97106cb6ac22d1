// The training panels with their countdowns, and the level-up screen and its material picker in the running game scene on the sample
// resources: however fast the player taps, no ninth material is ticked or kept, and the hero
// being raised is never among its own materials.
#include "tests/Classes/common/ScreenTestSupport.h"

#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/heroes/BuyDiamondLayer.h"
#include "Classes/home/MainMenuMoney.h"
#include "Classes/training/ServantUpLevelTipLayer.h"
#include "Classes/training/SelectMaterialForUpLevelLayer.h"
#include "Classes/training/SelectMaterialForUpLevelWidget.h"
#include "Classes/training/HeroSkillTrain.h"
#include "Classes/training/ServantUpLevelUILayer.h"
#include "cscommon/msg/dbsync.pb.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/WidgetSearch.h"
#include "engine/input/VeKeypadDispatcher.h"
#include "engine/particles/VeParticleSystemQuad.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace screentest;

namespace {

PBPlayerServantCoreWraper hero(int id, int level, int atk = 0, int life = 0, int exp = 0)
{
    PBPlayerServantCore pb;
    pb.set_idtype(id);
    pb.set_level(level);
    pb.set_atk(atk);
    pb.set_life(life);
    pb.set_curlevelexp(exp);
    for (int skill : {1001, 1002, 0, 0, -1, -1})
        pb.add_skillid(skill);
    PBPlayerServantCoreWraper w;
    w.init(pb);
    return w;
}

class TrainingScreensTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(runGameScene(), nullptr);
        // Twelve heroes of grades D and C in slots 0..11.
        LogicPlayer& player = LogicPlayer::instance();
        for (int i = 0; i < 12; ++i)
            player.setServantPack(i, hero(i % 2 == 0 ? 900001 : 900002, 3));
        // Empty training slots: no hero is busy.
        for (int i = 0; i < 5; ++i)
            player.setTrain(i, PBTrainSlotWraper());
    }

    void openLevelUp()
    {
        screen = ServantUpLevelUILayer::create();
        ASSERT_NE(screen, nullptr);
        GameMainScene::switchActiveLayer(screen, true);
        frame();
    }

    ServantUpLevelUILayer* screen = nullptr;
};

PBTrainSlotWraper slot(int opened, int servant, int endTime)
{
    PBTrainSlot pb;
    pb.set_isopened(opened);
    pb.set_trainservantindex(servant);
    pb.set_endtime(endTime);
    PBTrainSlotWraper w;
    w.init(pb);
    return w;
}

TEST_F(TrainingScreensTest, SlotPanelsAndCountdowns)
{
    LogicPlayer& player = LogicPlayer::instance();
    player.setSysTime(100000);
    struct Case {
        int opened, servant, end;
        float x, y;
        bool training;
        const char* time;
    };
    // Idle, training with a countdown, training whose time is over, and two for sale; then a
    // countdown past 99 hours on its own in slot 0, which sits lower.
    const std::vector<Case> first = {{1, -1, 0, 10, 10, false, ""},
                                     {1, 1, 100000 + 3725, 330, 10, true, "01:02:05"},
                                     {1, 2, 99000, 650, 10, false, "00:00:00"},
                                     {0, -1, 0, 970, 10, false, ""},
                                     {0, -1, 0, 1290, 10, false, ""}};
    const std::vector<Case> second = {{1, 3, 100000 + 360000, 10, 0, true, "100:00:00"},
                                      {0, -1, 0, 330, 10, false, ""},
                                      {1, -1, 0, 650, 10, false, ""},
                                      {1, -1, 0, 970, 10, false, ""},
                                      {1, -1, 0, 1290, 10, false, ""}};
    for (const auto* cases : {&first, &second}) {
        for (int i = 0; i < 5; ++i) {
            const Case& c = (*cases)[static_cast<size_t>(i)];
            player.setTrain(i, slot(c.opened, c.servant, c.end));
        }
        // Server time follows the frames' clock, which only the test moves.
        player.setSysTime(100000);
        HeroSkillTrain* train = HeroSkillTrain::create();
        ASSERT_NE(train, nullptr);
        GameMainScene::switchActiveLayer(train, true);
        frame();
        frame();
        for (int i = 0; i < 5; ++i) {
            const Case& c = (*cases)[static_cast<size_t>(i)];
            ve::ui::Widget* panel = train->getSlotPanel(i);
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(panel->getPosition().x, c.x) << i;
            EXPECT_EQ(panel->getPosition().y, c.y) << i;
            EXPECT_EQ(train->isTraining(i), c.training) << i;
            EXPECT_EQ(train->getTimeText(i), c.time) << i;
        }
    }
}

TEST_F(TrainingScreensTest, NoNinthMaterialHoweverFastTheTaps)
{
    openLevelUp();
    screen->setChosenServant(0);
    SelectMaterialForUpLevelLayer* picker = SelectMaterialForUpLevelLayer::create(screen);
    ASSERT_NE(picker, nullptr);
    screen->addChild(picker, 100);
    frame();
    // Eight cells are built; the second page comes with a bounce. The chosen hero is not offered.
    std::vector<SelectMaterialForUpLevelWidget*> cells = picker->getCells();
    ASSERT_EQ(cells.size(), 8u);
    for (SelectMaterialForUpLevelWidget* cell : cells)
        EXPECT_NE(cell->getPackIndex(), 0);
    picker->listViewEvent(nullptr, ve::ui::SCROLLVIEW_EVENT_BOUNCE_BOTTOM);
    cells = picker->getCells();
    ASSERT_EQ(cells.size(), 11u);

    // Nine ticks between two polls of the picker's count.
    for (SelectMaterialForUpLevelWidget* cell : cells)
        cell->menuEventSelect(cell->getBackground(), ve::ui::TOUCH_EVENT_ENDED);
    EXPECT_EQ(picker->tickedCount(), 8);
    EXPECT_FALSE(cells[8]->isSelected());
    // Unticking one lets another in.
    cells[0]->menuEventSelect(nullptr, ve::ui::TOUCH_EVENT_ENDED);
    cells[9]->menuEventSelect(nullptr, ve::ui::TOUCH_EVENT_ENDED);
    EXPECT_TRUE(cells[9]->isSelected());
    EXPECT_EQ(picker->tickedCount(), 8);

    picker->menuEventConfirm(nullptr, ve::ui::TOUCH_EVENT_ENDED);
    frame();
    EXPECT_EQ(screen->getMaterials().size(), 8u);
}

TEST_F(TrainingScreensTest, MaterialsAreClampedAndNeverHoldTheChosenHero)
{
    openLevelUp();
    struct Case {
        const char* what;
        int chosenBefore;
        std::vector<int> given;
        int chosenAfter;
        std::vector<int> kept;
    };
    const std::vector<Case> cases = {
        {"twelve given", 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 0, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"the chosen hero given", 3, {1, 2, 3, 4}, 3, {1, 2, 4}},
        {"a material chosen afterwards", 0, {1, 2, 3, 4}, 2, {1, 3, 4}},
        {"outside the pack", 0, {1, 400, -1, 5}, 0, {1, 5}},
    };
    for (const Case& c : cases) {
        screen->setChosenServant(c.chosenBefore);
        screen->setMaterials(c.given);
        screen->setChosenServant(c.chosenAfter);
        EXPECT_EQ(screen->getMaterials(), c.kept) << c.what;
    }
}

TEST_F(TrainingScreensTest, PredictionFollowsEveryChange)
{
    openLevelUp();
    // Two grade-D level-3 materials are worth far more than one level of a level-3 hero.
    screen->setChosenServant(0);
    screen->setMaterials({2, 4});
    const int coins = screen->getPrediction().coinCost;
    EXPECT_EQ(coins, 100);
    EXPECT_GT(screen->getPrediction().reached, 3);
    // No materials: no cost left over to refuse a level-up with, nothing gained.
    screen->setMaterials({});
    EXPECT_EQ(screen->getPrediction().coinCost, 0);
    EXPECT_EQ(screen->getPrediction().gainedExp, 0);
    EXPECT_FALSE(screen->getPrediction().beyond);
    EXPECT_TRUE(screen->getItemNeed().empty());
    // No hero: nothing predicted.
    screen->setChosenServant(-1);
    EXPECT_EQ(screen->getPrediction().coinCost, 0);
}

// A level-up across two item bands: each item gets its own chip from the layout's item frame,
// side by side inside the panel, with what is held and needed.
TEST_F(TrainingScreensTest, EveryBandItemHasItsChipInsideThePanel)
{
    LogicPlayer& player = LogicPlayer::instance();
    player.setBaseLevel(50);
    player.setServantPack(0, hero(900001, 1));
    openLevelUp();
    screen->setChosenServant(0);
    screen->setMaterials({2, 4, 6});
    ASSERT_GT(screen->getPrediction().reached, 3);
    std::vector<ve::ui::ImageView*> frames;
    for (const char* name : {"Image_material_kuang", "Image_material_kuang_2"})
        frames.push_back(dynamic_cast<ve::ui::ImageView*>(screen->getWidgetByName(name)));
    ASSERT_NE(frames[0], nullptr);
    ASSERT_NE(frames[1], nullptr);
    std::vector<std::string> counts;
    for (ve::ui::ImageView* frame : frames) {
        EXPECT_TRUE(frame->isVisible());
        auto* count = dynamic_cast<ve::ui::Label*>(
            ve::ui::findWidgetByName(frame, "Label_material_num"));
        ASSERT_NE(count, nullptr);
        counts.push_back(count->getStringValue());
    }
    EXPECT_EQ(counts, (std::vector<std::string>{"0/4", "0/6"}));
    // The second chip starts past the first one's count, and ends inside the panel.
    auto* firstCount = dynamic_cast<ve::ui::Label*>(ve::ui::findWidgetByName(frames[0], "Label_material_num"));
    const float firstEnd = frames[0]->getLeftInParent() + firstCount->getRightInParent() * frames[0]->getScaleX();
    EXPECT_GT(frames[1]->getLeftInParent(), firstEnd);
    auto* panel = dynamic_cast<ve::ui::Widget*>(frames[1]->getParent());
    ASSERT_NE(panel, nullptr);
    EXPECT_LT(frames[1]->getRightInParent(), panel->getSize().width);
    // No materials: no item is taken and no chip shows.
    screen->setMaterials({});
    EXPECT_FALSE(frames[0]->isVisible());
    EXPECT_FALSE(frames[1]->isVisible());
}

// The glow over the chosen hero's figure stays under everything that opens over the screen:
// the result's dim, the diamond shop opened from the money bar and the quit question. Under a
// dim it shows at most dimmed; drawn over one it would add its full brightness.
TEST_F(TrainingScreensTest, TheHerosGlowStaysUnderEveryPopUp)
{
    openLevelUp();
    screen->setChosenServant(0);
    runFor(1.5f);
    const auto glows = childrenOf<ve::VeParticleSystemQuad>(screen);
    ASSERT_EQ(glows.size(), 1u);
    ve::VeNode* glow = glows.front();
    // How much the glow adds to the picture around its source at (170, 150): the largest
    // change of a channel between the frame drawn with it and the same frame (no time passing)
    // without it.
    auto glowShare = [&] {
        const ve::test::Region region{110, 614 - 220, 120, 140};   // top-left coordinates
        frame(0);
        const ve::test::Frame with = readBack();
        glow->setVisible(false);
        frame(0);
        const ve::test::Frame without = readBack();
        glow->setVisible(true);
        int largest = 0;
        for (int y = region.y; y < region.y + region.height; ++y) {
            for (int x = region.x; x < region.x + region.width; ++x) {
                const ve::test::Rgba a = with.at(x, y);
                const ve::test::Rgba b = without.at(x, y);
                largest = std::max({largest, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            }
        }
        return largest;
    };
    ASSERT_GT(glowShare(), 200) << "the glow shows";

    ServantUpLevelTipLayer* tip = ServantUpLevelTipLayer::create(0, ServantUpLevelTipLayer::KIND_EXP, screen);
    ASSERT_NE(tip, nullptr);
    screen->addChild(tip, ServantUpLevelUILayer::Z_POPUP);
    runFor(0.5f);
    EXPECT_LT(glowShare(), 120) << "under the result's dim";
    tip->removeFromParent();

    // The money bar's diamond button opens the shop over the screen.
    const auto bars = childrenOf<MainMenuMoney>(screen);
    ASSERT_EQ(bars.size(), 1u);
    const auto groups = childrenOf<ve::ui::TouchGroup>(bars.front());
    ASSERT_FALSE(groups.empty());
    ve::ui::Widget* buy = groups.front()->getWidgetByName("btn_buyDiamond");
    ASSERT_NE(buy, nullptr);
    tap(buy);
    runFor(0.5f);
    const auto shops = childrenOf<BuyDiamondLayer>(screen);
    ASSERT_EQ(shops.size(), 1u);
    EXPECT_LT(glowShare(), 120) << "under the diamond shop";
    shops.front()->removeFromParent();
    runFor(0.5f);
    ASSERT_GT(glowShare(), 200) << "the glow shows again";

    // The back key asks whether to leave the game.
    director->getKeypadDispatcher()->dispatchKeypadEvent(ve::kVeKeypadBack);
    runFor(0.5f);
    EXPECT_LT(glowShare(), 120) << "under the quit question";
}

} // namespace

// The preview shows what Level up will do: a level past the player's own, which the level-up
// refuses, is marked (the values after it in the warning colour, the limit named beside the
// button), and a refusal stays until the next press however long the player reads it.
TEST_F(TrainingScreensTest, ALevelPastThePlayersOwnIsMarkedAndARefusalStaysUntilThePress)
{
    LogicPlayer& player = LogicPlayer::instance();
    player.setBaseLevel(5);
    player.setMoneyCoin(100000);
    openLevelUp();
    auto label = [this](const char* name) { return dynamic_cast<ve::ui::Label*>(screen->getWidgetByName(name)); };
    ve::ui::Label* const after[] = {label("ig_level2"), label("ig_attack2"), label("ig_life2")};
    ve::ui::Label* note = label("Label_nobeyond");
    ve::ui::Label* noMaterial = label("Label_nomaterial");
    ve::ui::Widget* levelUp = screen->getWidgetByName("Button_90");
    for (ve::ui::Label* l : after)
        ASSERT_NE(l, nullptr);
    ASSERT_NE(note, nullptr);
    ASSERT_NE(noMaterial, nullptr);
    ASSERT_NE(levelUp, nullptr);
    const ve::VeColor3B green = after[0]->getColor();
    const ve::VeColor3B warning = note->getColor();
    auto colourIs = [](ve::ui::Label* l, ve::VeColor3B c) {
        const ve::VeColor3B& got = l->getColor();
        return got.r == c.r && got.g == c.g && got.b == c.b;
    };

    screen->setChosenServant(0);
    screen->setMaterials({1, 2, 3, 4, 5, 6});
    frame();
    ASSERT_GT(screen->getPrediction().reached, 5);
    for (ve::ui::Label* l : after)
        EXPECT_TRUE(colourIs(l, warning)) << l->getName();
    EXPECT_TRUE(note->isVisible());
    std::string limit = note->getStringValue();
    for (size_t at = limit.find("\xC2\xA0"); at != std::string::npos; at = limit.find("\xC2\xA0", at))
        limit.replace(at, 2, " ");   // (the sample texts keep their blanks as no-break spaces)
    EXPECT_EQ(limit, "Above your own level (Lv 5)");

    // Level up refuses it, and the refusal is still there long after.
    tap(levelUp);
    frame();
    EXPECT_EQ(screen->getWarning(), note);
    runFor(3);   // past the two seconds a warning used to last
    EXPECT_EQ(screen->getWarning(), note);
    EXPECT_TRUE(note->isVisible());

    // A higher player level lifts the limit: nothing is marked any more.
    player.setBaseLevel(50);
    runFor(0.5f);
    for (ve::ui::Label* l : after)
        EXPECT_TRUE(colourIs(l, green)) << l->getName();
    EXPECT_FALSE(note->isVisible());
    EXPECT_EQ(screen->getWarning(), nullptr);

    // Without materials Level up asks for them until the next press (the material picker's).
    screen->setMaterials({});
    tap(levelUp);
    frame();
    runFor(3);   // past the two seconds a warning used to last
    EXPECT_TRUE(noMaterial->isVisible());
    EXPECT_EQ(screen->getWarning(), noMaterial);
    tap(screen->getWidgetByName("Button_88"));
    frame();
    EXPECT_FALSE(noMaterial->isVisible());
    EXPECT_EQ(screen->getWarning(), nullptr);
}

// Before any material the preview shows the next level: its level, and the attack and life
// one level adds (the hero row's gains) in the gain colour, the bar at the experience held now,
// no item and no price. A next level above the player's own is marked as one the level-up cannot
// reach; Level up asks for materials all the same, nothing is sent, and once a press has answered
// that refusal the mark is back. Materials show their own prediction; taken away again, the
// preview comes back.
TEST_F(TrainingScreensTest, BeforeAnyMaterialThePreviewShowsTheNextLevel)
{
    struct Case {
        const char* what;
        int playerLevel;
        int heroLevel;
        std::vector<std::string> now, after;   // level, attack, life
        int bar;                               // 12 experience of the level's need
        bool marked;
    };
    const std::vector<Case> cases = {
        {"below the player's level", 10, 3, {"3", "100", "500"}, {"4", "108", "520"}, 40, false},
        {"the next level is the player's", 4, 3, {"3", "100", "500"}, {"4", "108", "520"}, 40, false},
        {"at the player's level", 3, 3, {"3", "100", "500"}, {"4", "108", "520"}, 40, true},
        {"at the player's level, higher", 7, 7, {"7", "100", "500"}, {"8", "108", "520"}, 17, true},
    };
    LogicPlayer& player = LogicPlayer::instance();
    player.setMoneyCoin(100000);
    auto same = [](const ve::VeColor3B& a, const ve::VeColor3B& b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    auto texts = [](const std::vector<ve::ui::Label*>& labels) {
        std::vector<std::string> out;
        for (ve::ui::Label* l : labels)
            out.push_back(l->getStringValue());
        return out;
    };
    auto label = [this](const char* name) { return dynamic_cast<ve::ui::Label*>(screen->getWidgetByName(name)); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player.setBaseLevel(c.playerLevel);
        player.setServantPack(0, hero(900001, c.heroLevel, 100, 500, 12));
        openLevelUp();
        const std::vector<ve::ui::Label*> now = {label("ig_level1"), label("ig_attack1"), label("ig_life1")};
        const std::vector<ve::ui::Label*> after = {label("ig_level2"), label("ig_attack2"), label("ig_life2")};
        ve::ui::Label* note = label("Label_nobeyond");
        ve::ui::Label* noMaterial = label("Label_nomaterial");
        auto* bar = dynamic_cast<ve::ui::LoadingBar*>(screen->getWidgetByName("ProgressBar_exp"));
        ve::ui::Widget* levels = screen->getWidgetByName("Panel_20");
        ve::ui::Widget* gained = screen->getWidgetByName("Panel_25");
        ve::ui::Widget* item = screen->getWidgetByName("Image_material_kuang");
        ve::ui::Widget* price = screen->getWidgetByName("bottom_gold");
        ve::ui::Widget* levelUp = screen->getWidgetByName("Button_90");
        for (ve::ui::Widget* w : {static_cast<ve::ui::Widget*>(note), static_cast<ve::ui::Widget*>(noMaterial),
                                  static_cast<ve::ui::Widget*>(bar), levels, gained, item, price, levelUp})
            ASSERT_NE(w, nullptr);
        for (ve::ui::Label* l : now)
            ASSERT_NE(l, nullptr);
        for (ve::ui::Label* l : after)
            ASSERT_NE(l, nullptr);
        const ve::VeColor3B gain = after[0]->getColor();
        const ve::VeColor3B warning = note->getColor();
        ASSERT_FALSE(same(gain, warning)) << "the layout tells a marked level by its colour";

        screen->setChosenServant(0);
        frame();
        auto expectPreview = [&](const char* when) {
            EXPECT_TRUE(levels->isVisible()) << when;
            EXPECT_FALSE(gained->isVisible()) << when;
            EXPECT_EQ(texts(now), c.now) << when;
            EXPECT_EQ(texts(after), c.after) << when;
            EXPECT_EQ(bar->getPercent(), c.bar) << when;
            for (ve::ui::Label* l : after)
                EXPECT_TRUE(same(l->getColor(), c.marked ? warning : gain)) << when << ": " << l->getName();
            EXPECT_EQ(note->isVisible(), c.marked) << when;
            EXPECT_FALSE(item->isVisible()) << when;
            EXPECT_FALSE(price->isVisible()) << when;
            EXPECT_EQ(screen->getPrediction().coinCost, 0) << when;
            EXPECT_EQ(screen->getPrediction().gainedExp, 0) << when;
        };
        expectPreview("a hero chosen");
        if (c.marked) {
            std::string limit = note->getStringValue();
            for (size_t at = limit.find("\xC2\xA0"); at != std::string::npos; at = limit.find("\xC2\xA0", at))
                limit.replace(at, 2, " ");   // (the sample texts keep their blanks as no-break spaces)
            EXPECT_EQ(limit, "Above your own level (Lv " + std::to_string(c.playerLevel) + ")");
        }

        // Level up without material: refused for that and nothing sent (a request would rest the
        // button), the refusal holding the shared place until the next press.
        tap(levelUp);
        frame();
        EXPECT_TRUE(levelUp->isTouchEnabled());
        EXPECT_EQ(screen->getWarning(), noMaterial);
        EXPECT_TRUE(noMaterial->isVisible());
        EXPECT_FALSE(note->isVisible());
        tap(screen->getWidgetByName("Button_88"));
        frame();
        EXPECT_EQ(screen->getWarning(), nullptr);
        EXPECT_FALSE(noMaterial->isVisible());
        expectPreview("after the next press");
    }

    // Materials show what they reach; taken away, the preview of the last case is back.
    player.setBaseLevel(50);
    screen->setMaterials({2, 4});
    frame();
    ve::ui::Label* level2 = label("ig_level2");
    ASSERT_NE(level2, nullptr);
    EXPECT_GT(std::stoi(level2->getStringValue()), 8);
    EXPECT_GT(screen->getPrediction().coinCost, 0);
    player.setBaseLevel(7);
    screen->setMaterials({});
    runFor(0.3f);
    EXPECT_STREQ(level2->getStringValue(), "8");
    EXPECT_EQ(screen->getPrediction().coinCost, 0);
    EXPECT_TRUE(label("Label_nobeyond")->isVisible());
}
