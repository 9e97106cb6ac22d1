// The four tip dialogs on the sample layouts: texts split into lines or refused, the button
// kinds and their answer codes through real touches, the purchase and reward notices, and the
// older tip's text kept inside its box over a screen dimmed without a seam.
#include "tests/Classes/common/ScreenTestSupport.h"

#include "Classes/common/BuyTipLayer.h"
#include "Classes/common/MenuItemBtn.h"
#include "Classes/common/RewardTipLayer.h"
#include "Classes/common/TipLayer.h"
#include "Classes/common/UITipLayer.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/label/VeLabelTTF.h"
#include "engine/layers/VeLayer.h"
#include "engine/menu/VeMenu.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"

using namespace screentest;

namespace {

// The asking side: counts answers and keeps the last one.
class Asker : public ve::VeObject {
public:
    // Each handler casts the sender to its dialog type and records getResult. onReward records 0,
    // because the reward notice is not asked for a result here.
    void onUITip(ve::VeObject* tip) { note(static_cast<UITipLayer*>(tip)->getResult()); }
    void onTip(ve::VeObject* tip) { note(static_cast<TipLayer*>(tip)->getResult()); }
    void onBuyTip(ve::VeObject* tip) { note(static_cast<BuyTipLayer*>(tip)->getResult()); }
    void onReward(ve::VeObject*) { note(0); }
    void note(int result)
    {
        ++answers;
        last = result;
    }
    // answers counts callbacks; last stays -1 until the first answer arrives.
    int answers = 0;
    int last = -1;
};

// The dialogs are passed in directly, since each is a TouchGroup.
ve::ui::Widget* widget(ve::ui::TouchGroup* group, const char* name) { return group->getWidgetByName(name); }

std::string labelText(ve::ui::TouchGroup* group, const char* name)
{
    auto* label = dynamic_cast<ve::ui::Label*>(widget(group, name));
    // "(none)" when the widget is missing or is not a label.
    return label ? label->getStringValue() : "(none)";
}

// A button counts as shown only when it exists, is visible and is enabled.
bool shown(ve::ui::TouchGroup* group, const char* name)
{
    ve::ui::Widget* w = widget(group, name);
    return w && w->isVisible() && w->isEnabled();
}

class TipDialogsTest : public ScreenTest {
protected:
    // Every test starts on a plain running scene to add dialogs to.
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        runPlainScene();
    }
    Asker asker;
};

} // namespace

TEST_F(TipDialogsTest, UITipSplitsItsTextIntoAtMostTwoLines)
{
    const struct {
        const char* name;
        std::string text;
        bool made;
        const char* center;
        const char* end;   // null: hidden
    } rows[] = {
        {"one line", "Hello", true, "Hello", nullptr},
        {"backslash n", "Hello\\nWorld", true, "Hello", "World"},
        {"real newline", "Hello\nWorld", true, "Hello", "World"},
        {"trailing break", "Hello\n", true, "Hello", nullptr},
        {"empty", "", true, "", nullptr},
        {"three lines", "a\\nb\nc", false, nullptr, nullptr},
    };
    // A backslash-n and a real newline break lines the same way. A trailing break leaves Label_end
    // hidden, and three lines make createTip return null and log the refusal.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared so that logged sees only this row's lines.
        logLines.clear();
        UITipLayer* tip = UITipLayer::createTip(UITipLayer::BUTTONS_CONFIRM, row.text,
                                                CallbackListener(&asker, &Asker::onUITip));
        if (!row.made) {
            EXPECT_EQ(tip, nullptr);
            EXPECT_TRUE(logged("tip text of 3 lines refused"));
            continue;
        }
        ASSERT_NE(tip, nullptr);
        // The plain tip never shows the theme label.
        EXPECT_FALSE(widget(tip, "Label_theme")->isVisible());
        EXPECT_EQ(labelText(tip, "label_center"), row.center);
        EXPECT_EQ(widget(tip, "Label_end")->isVisible(), row.end != nullptr);
        if (row.end) {
            EXPECT_EQ(labelText(tip, "Label_end"), row.end);
        }
        EXPECT_EQ(tip->getResult(), UITipLayer::RESULT_CANCEL);   // before any press
    }
}

TEST_F(TipDialogsTest, UITipButtonKindsAnswerThroughTouches)
{
    // In the two-button kind the lone confirm, Button_queding_1, is disabled; in the one-button
    // kind the pair is disabled.
    const struct {
        int buttons;
        const char* press;
        int result;
        std::vector<const char*> disabled;
    } rows[] = {
        {UITipLayer::BUTTONS_CONFIRM_CANCEL, "Button_cancel", UITipLayer::RESULT_CANCEL, {"Button_queding_1"}},
        {UITipLayer::BUTTONS_CONFIRM_CANCEL, "Button_queding", UITipLayer::RESULT_CONFIRM, {"Button_queding_1"}},
        {UITipLayer::BUTTONS_CONFIRM, "Button_queding_1", UITipLayer::RESULT_CONFIRM,
         {"Button_queding", "Button_cancel"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.press);
        Asker answers;
        UITipLayer* tip = UITipLayer::createTip(row.buttons, "Sure?", CallbackListener(&answers, &Asker::onUITip));
        ASSERT_NE(tip, nullptr);
        // z-order 1000 puts the tip above everything. One frame lays it out before any touch.
        scene->addChild(tip, 1000);
        frame();
        for (const char* name : row.disabled) {
            EXPECT_FALSE(shown(tip, name)) << name;
            tap(widget(tip, name));   // a disabled button takes no touch
        }
        EXPECT_EQ(answers.answers, 0);

        // Pressed, then moved off and lifted outside: no answer.
        ve::ui::Widget* button = widget(tip, row.press);
        // Press, move off to (5, 5), far from the dialog, and release there: the buttons answer
        // only to a release on them.
        touchDown(centreOf(button));
        touchMove(ve::VePoint(5, 5));
        touchUp(ve::VePoint(5, 5));
        EXPECT_EQ(answers.answers, 0);
        EXPECT_EQ(tip->getParent(), scene);

        tap(button);
        EXPECT_EQ(answers.answers, 1);
        EXPECT_EQ(answers.last, row.result);
        EXPECT_EQ(tip->getParent(), nullptr);   // removed after the listener ran
        // A frame between rows lets the removal settle.
        frame();
    }
}

TEST_F(TipDialogsTest, UITipBuyTipShowsItsThreeTextsAsTheyAre)
{
    // Unlike BuyTipLayer, createBuyTip takes empty texts and shows them as given.
    UITipLayer* tip = UITipLayer::createBuyTip(UITipLayer::BUTTONS_CONFIRM, "", "Level_6", "",
                                               CallbackListener(&asker, &Asker::onUITip));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(labelText(tip, "Label_theme"), "");
    EXPECT_EQ(labelText(tip, "label_center"), "Level_6");
    EXPECT_EQ(labelText(tip, "Label_end"), "");
    EXPECT_FALSE(shown(tip, "Button_cancel"));
}

TEST_F(TipDialogsTest, TipLayerButtonBitsPlaceTheirButtons)
{
    const struct {
        int buttons;
        std::vector<std::pair<std::string, ve::VePoint>> items;   // caption, offset from the centre
    } rows[] = {
        {0, {}},
        {TipLayer::BUTTON_CONFIRM, {{"OK", {0, -86}}}},
        {TipLayer::BUTTON_CANCEL, {{"Cancel", {168, -86}}}},
        {TipLayer::BUTTON_CONFIRM | TipLayer::BUTTON_CANCEL, {{"OK", {-138, -86}}, {"Cancel", {138, -86}}}},
    };
    // With no button bits, createTip returns null and logs the refusal. Confirm alone sits at the
    // centre, cancel alone at x 168, and the two together split to -138 and 138, all at y -86.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.buttons);
        logLines.clear();
        TipLayer* tip = TipLayer::createTip(row.buttons, "Leave?", CallbackListener(&asker, &Asker::onTip));
        if (row.items.empty()) {
            EXPECT_EQ(tip, nullptr);
            EXPECT_TRUE(logged("it would have no button"));
            continue;
        }
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->getResult(), TipLayer::RESULT_CANCEL);
        EXPECT_EQ(tipText(tip), "Leave?");
        ve::VeMenu* menu = tipButtons(tip);
        ASSERT_NE(menu, nullptr);
        // Items come in child order, confirm before cancel.
        std::vector<MenuItemBtn*> items = childrenOf<MenuItemBtn>(menu);
        ASSERT_EQ(items.size(), row.items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(std::string(items[i]->getNormalCaption()->getString()), row.items[i].first);
            // Exact float comparisons: the offsets must match as laid out.
            EXPECT_EQ(items[i]->getPosition().x, row.items[i].second.x);
            EXPECT_EQ(items[i]->getPosition().y, row.items[i].second.y);
        }
    }
}

// Table texts break lines with "\n"; a line wider than the tip's inset is drawn smaller to fit.
TEST_F(TipDialogsTest, TipLayerBreaksTableLinesAndFitsItsInset)
{
    TipLayer* tip = TipLayer::createTip(TipLayer::BUTTON_CONFIRM, "Payment received.\\nIt is credited once you are back online.",
                                        CallbackListener(&asker, &Asker::onTip));
    ASSERT_NE(tip, nullptr);
    // The two characters backslash-n in the source text become a real newline in the label.
    EXPECT_EQ(tipText(tip), "Payment received.\nIt is credited once you are back online.");
    std::vector<ve::VeLabelTTF*> labels = childrenOf<ve::VeLabelTTF>(tip);
    ASSERT_EQ(labels.size(), 1u);
    // The width bounds require the line to fit the inset while still being drawn at a readable
    // size.
    EXPECT_LE(labels[0]->boundingBox().size.width, 470.0f);
    EXPECT_GT(labels[0]->boundingBox().size.width, 300.0f);
}

// The scaled background takes every touch that lands on the tip; its buttons answer it.
TEST_F(TipDialogsTest, TipLayerKeepsTouchesFromTheScreenBeneathAndAnswersItsButtons)
{
    // A screen beneath whose whole area is one button.
    ve::ui::TouchGroup* screen = ve::ui::TouchGroup::create();
    // A full-screen nine-slice button counts releases. The first tap proves it takes touches
    // before any tip covers it.
    ve::ui::Button* under = ve::ui::Button::create();
    under->setTouchEnabled(true);
    under->setScale9Enabled(true);
    under->setSize(ve::VeSize(1024, 614));
    under->setPosition(ve::VePoint(512, 307));
    int pressed = 0;
    struct Presses : ve::VeObject {
        int* count;
        void onTouch(ve::VeObject*, ve::ui::TouchEventType type)
        {
            if (type == ve::ui::TOUCH_EVENT_ENDED)
                ++*count;
        }
    } presses;
    // Set after construction, because the local struct has no constructor.
    presses.count = &pressed;
    under->addTouchEventListener(&presses, toucheventselector(Presses::onTouch));
    screen->addWidget(under);
    scene->addChild(screen);
    frame();
    tap(ve::VePoint(100, 100));
    ASSERT_EQ(pressed, 1);

    // Index 1 is cancel and index 0 is confirm, following the menu's child order.
    for (const auto& [button, result] : {std::pair{1, TipLayer::RESULT_CANCEL}, {0, TipLayer::RESULT_CONFIRM}}) {
        Asker answers;
        TipLayer* tip = TipLayer::createTip(TipLayer::BUTTON_CONFIRM | TipLayer::BUTTON_CANCEL, "Leave?",
                                            CallbackListener(&answers, &Asker::onTip));
        ASSERT_NE(tip, nullptr);
        scene->addChild(tip, 10);
        frame();
        // With the tip up, a tap on the screen beneath reaches neither the button under it nor the
        // asker.
        tap(ve::VePoint(100, 100));
        EXPECT_EQ(pressed, 1);
        EXPECT_EQ(answers.answers, 0);

        MenuItemBtn* item = childrenOf<MenuItemBtn>(tipButtons(tip))[static_cast<size_t>(button)];
        tap(centreOf(item));
        EXPECT_EQ(answers.answers, 1);
        EXPECT_EQ(answers.last, result);
        EXPECT_EQ(tip->getParent(), nullptr);
        frame();
    }
    // With both tips gone, the screen beneath takes touches again.
    tap(ve::VePoint(100, 100));
    EXPECT_EQ(pressed, 2);
}

TEST_F(TipDialogsTest, BuyTipShowsPriceCurrencyAndItsFormattedLines)
{
    // A uitext text with one number and a "%%", broken into two lines.
    const std::string text = UITextTableUtil::instance()->formatText("gong_xi_nin_huo_de_jinbi", 500);
    // The fixture's "%%" has become "%", and the backslash-n is still two characters here;
    // BuyTipLayer splits its lines on it.
    ASSERT_EQ(text, "Buy_500_coins?\\nPrices_go_up_by_%5");
    BuyTipLayer* tip = BuyTipLayer::create(BuyTipLayer::DIAMOND, "30", text, CallbackListener(&asker, &Asker::onBuyTip));
    ASSERT_NE(tip, nullptr);
    // The price is shown with a leading "x".
    EXPECT_EQ(labelText(tip, "label_num"), "x30");
    EXPECT_TRUE(widget(tip, "Image_diamond")->isVisible());
    EXPECT_FALSE(widget(tip, "Image_coin")->isVisible());
    EXPECT_EQ(labelText(tip, "Label_end"), "Buy_500_coins?");
    EXPECT_EQ(labelText(tip, "Label_tip2"), "Prices_go_up_by_%5");
    EXPECT_TRUE(widget(tip, "Label_tip2")->isVisible());
    EXPECT_EQ(tip->getResult(), BuyTipLayer::RESULT_CONFIRM);   // before any press

    // A text whose conversions the formatter does not take is shown as it is; one line hides
    // the second label; coins show the coin.
    const std::string literal = UITextTableUtil::instance()->formatText("ge_shi_bu_dui", 7);
    // %s and %x are not conversions the formatter takes, so the text comes back unchanged.
    EXPECT_EQ(literal, "%s_gets_%d_and_%x");
    BuyTipLayer* coins = BuyTipLayer::create(BuyTipLayer::COIN, "5", literal, CallbackListener(&asker, &Asker::onBuyTip));
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(labelText(coins, "Label_end"), literal);
    EXPECT_FALSE(widget(coins, "Label_tip2")->isVisible());
    EXPECT_TRUE(widget(coins, "Image_coin")->isVisible());
    EXPECT_FALSE(widget(coins, "Image_diamond")->isVisible());

    // Only tip is added to the scene; coins is built only to be inspected.
    scene->addChild(tip, 1000);
    frame();
    tap(widget(tip, "Button_cancel"));
    EXPECT_EQ(asker.answers, 1);
    EXPECT_EQ(asker.last, BuyTipLayer::RESULT_CANCEL);
    EXPECT_EQ(tip->getParent(), nullptr);
}

TEST_F(TipDialogsTest, BuyTipRefusesATextItCannotShow)
{
    // An empty text, three lines through backslash-n, and four lines with an empty one between
    // real newlines are each refused.
    for (const char* text : {"", "one\\ntwo\\nthree", "one\ntwo\n\nfour"}) {
        SCOPED_TRACE(text);
        logLines.clear();
        EXPECT_EQ(BuyTipLayer::create(BuyTipLayer::COIN, "1", text, CallbackListener(&asker, &Asker::onBuyTip)),
                  nullptr);
        EXPECT_TRUE(logged("buy tip text of"));
    }
}

TEST_F(TipDialogsTest, RewardTipShowsTheAmountOfItsKind)
{
    const struct {
        int kind;
        bool coin, diamond;
        float coinX, diamondX;   // <0: as laid out
    } rows[] = {
        {RewardTipLayer::KIND_COIN, true, false, 500, -1},
        {RewardTipLayer::KIND_DIAMOND, false, true, -1, 500},
        {2, true, true, -1, -1},
    };
    // A kind other than the two named leaves both icons enabled and where the layout placed them.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        RewardTipLayer* tip = RewardTipLayer::create(row.kind, CallbackListener(&asker, &Asker::onReward));
        ASSERT_NE(tip, nullptr);
        // The notice's widgets live in its first TouchGroup child; at(0) throws if there is none.
        ve::ui::TouchGroup* group = childrenOf<ve::ui::TouchGroup>(tip).at(0);
        ve::ui::Widget* coin = widget(group, "Image_coin");
        ve::ui::Widget* diamond = widget(group, "Image_diamond");
        EXPECT_EQ(coin->isEnabled(), row.coin);
        EXPECT_EQ(diamond->isEnabled(), row.diamond);
        if (row.coinX >= 0) {
            EXPECT_EQ(coin->getPosition().x, row.coinX);
        }
        if (row.diamondX >= 0) {
            EXPECT_EQ(diamond->getPosition().x, row.diamondX);
        }
    }
}

// A nickname of 200 characters (600 bytes of UTF-8) goes into the notice whole and draws.
TEST_F(TipDialogsTest, RewardTipTakesALongNicknameAndAnswersOnce)
{
    std::string nickname;
    for (int i = 0; i < 200; ++i)
        nickname += "\xE5\x90\x8D";   // 名
    RewardTipLayer* tip = RewardTipLayer::create(RewardTipLayer::KIND_COIN, CallbackListener(&asker, &Asker::onReward));
    ASSERT_NE(tip, nullptr);
    tip->setNameText(nickname);
    // formatScript fills the %d with 123456789.
    tip->setCoinText(UITextTableUtil::instance()->formatScript("%d", 123456789));
    tip->setDiamondText("0");
    ve::ui::TouchGroup* group = childrenOf<ve::ui::TouchGroup>(tip).at(0);
    EXPECT_EQ(labelText(group, "label_name"), nickname);
    EXPECT_EQ(labelText(group, "label_coin_num"), "123456789");
    scene->addChild(tip, 1000);
    frame();
    frame();

    ve::ui::Widget* fetch = widget(group, "Button_fetch");
    // The point is kept so the second tap lands in the same place after the notice is gone.
    const ve::VePoint at = centreOf(fetch);
    tap(at);
    EXPECT_EQ(asker.answers, 1);
    EXPECT_EQ(tip->getParent(), nullptr);
    frame();
    // A tap where the fetch button was, after removal, brings no second answer.
    tap(at);
    EXPECT_EQ(asker.answers, 1);
}

// The tip's text wraps inside the picture's text box with a margin all round, however long the
// message, and a backslash-n breaks its line as in every dialog text.
TEST_F(TipDialogsTest, TipLayerTextStaysInsideItsBox)
{
    // The sample picture's text box on the screen (y down), less the margin the text keeps.
    constexpr int kLeft = 272 + 12, kRight = 752 - 12, kTop = 195 + 12, kBottom = 357 - 12;
    const struct {
        const char* text;
        const char* shown;
    } rows[] = {
        {"The connection to the server was lost.", "The connection to the server was lost."},
        {"Every floor of this tower is cleared.\\nReset it to climb again.",
         "Every floor of this tower is cleared.\nReset it to climb again."},
        {"A message long enough to need three lines in the box: it goes on and on until it wraps twice.",
         "A message long enough to need three lines in the box: it goes on and on until it wraps twice."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // The previous row's tip is removed so that only this row's text is drawn.
        scene->removeAllChildren();
        TipLayer* tip = TipLayer::createTip(TipLayer::BUTTON_CONFIRM, row.text, CallbackListener(&asker, &Asker::onTip));
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tipText(tip), row.shown);
        scene->addChild(tip);
        frame();
        // The text's gold, wherever it is drawn on the panel above the buttons.
        const ve::test::Frame shot = readBack();
        // Counts gold pixels (red at least 200, green at least 150, blue at most 170) in a window
        // around the panel, on screen rows running down.
        int inside = 0, outside = 0;
        for (int y = 160; y < 362; ++y) {
            for (int x = 244; x < 780; ++x) {
                const ve::test::Rgba c = shot.at(x, y);
                if (c.r < 200 || c.g < 150 || c.b > 170)
                    continue;
                (x >= kLeft && x <= kRight && y >= kTop && y <= kBottom ? inside : outside)++;
            }
        }
        EXPECT_GT(inside, 0) << "no text drawn";
        EXPECT_EQ(outside, 0) << "text drawn beyond the box's margin";
    }
}

// Over a dark gradient, on a screen of few colour levels, the dimmed screen behind a tip stays a
// gradient: no stretch of it holds a large part of its fall from top to bottom, which would show
// as a seam between two flat bands.
TEST_F(TipDialogsTest, TipLayerDimsAGradientWithoutASeam)
{
    // A gradient from a lighter top to a darker bottom, so light[0] should exceed the last row's
    // value.
    scene->addChild(ve::VeLayerGradient::create(ve::_veColor4B{40, 30, 70, 255}, ve::_veColor4B{12, 10, 24, 255}));
    TipLayer* tip = TipLayer::createTip(TipLayer::BUTTON_CONFIRM, "Leave?", CallbackListener(&asker, &Asker::onTip));
    ASSERT_NE(tip, nullptr);
    scene->addChild(tip, 10);
    frame();
    const ve::test::Frame shot = readBack();
    std::vector<int> light;
    for (int y = 0; y < 614; ++y) {
        const ve::test::Rgba c = shot.at(100, y);
        // The summed channels at x 100 give each row's brightness.
        light.push_back(c.r + c.g + c.b);
    }
    const int fall = light.front() - light.back();
    ASSERT_GT(fall, 0) << "the gradient is gone";
    constexpr int kStretch = 40;
    // No 40-row stretch may fall by more than a third of the whole fall. A fall of 90 allows 30
    // per stretch, while an even fall over 614 rows drops about 6.
    for (size_t y = 0; y + kStretch < light.size(); ++y)
        ASSERT_LE(light[y] - light[y + kStretch], fall / 3) << "a seam at y " << y;
}
