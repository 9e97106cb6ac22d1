// The input controls: check box toggled by injected touches, loading bar and slider
// percentages drawn and checked by pixels, and the text field's keyboard road (characters, not
// bytes; password mask; length limit; events once per frame).
#include "engine/label/VeSystemFont.h"
#include "engine/render/VeSprite.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextField.h"
#include "engine/ui/VeScale9Sprite.h"
#include "platform/font/Utf8Decode.h"
#include "tests/engine/ui/UIFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

namespace ve::test::ui {
namespace {

using namespace ve::ui;

// Writes select events into the vector `events` points to (set to the CheckLog's list below),
// adding 10 so they can be told apart from touch events in the shared sequence.
class SelectLog : public VeObject {
public:
    void onSelect(VeObject*, CheckBoxEventType type) { events->push_back(10 + static_cast<int>(type)); }
    std::vector<int>* events = nullptr;
};

// Touch and select events in one sequence: touch events as 0..3, select events as 10 + type.
class CheckLog : public EventLog {
public:
    // Stores each touch type as its integer value.
    void onTouchEvent(VeObject*, TouchEventType type) { all.push_back(static_cast<int>(type)); }
    std::vector<int> all;
};

using ControlsTest = UITest;

TEST_F(ControlsTest, CheckBoxTogglesOnReleaseInside)
{
    CheckBox* box = CheckBox::create();
    EXPECT_EQ(box->getDescription(), "CheckBox");
    EXPECT_FALSE(box->getSelectedState());
    EXPECT_TRUE(box->isTouchEnabled());
    box->loadTextures("cb_bg.png", "cb_bg_sel.png", "cb_cross.png", "cb_bg_dis.png", "cb_cross_dis.png",
                      UI_TEX_TYPE_PLIST);
    EXPECT_FLOAT_EQ(box->getSize().width, 32);
    // The 32 px box centred here spans 284..316 on both axes.
    box->setPosition(VePoint(300, 300));  // 284..316 on both axes
    group->addWidget(box);
    CheckLog log;
    SelectLog select;
    select.events = &log.all;
    box->addTouchEventListener(&log, toucheventselector(CheckLog::onTouchEvent));
    box->addSelectEventListener(&select, checkboxselectedeventselector(SelectLog::onSelect));

    Frame f = frame();
    // The 28 px square stays 2 px inside the box's edges, away from blended borders.
    EXPECT_TRUE(areaIs(f, 286, 286, 28, 28, kBlue)) << "unselected: box without cross";
    press(300, 300);
    EXPECT_TRUE(areaIs(frame(), 286, 286, 28, 28, kCyan)) << "pressed box";
    lift(300, 300);
    f = frame();
    EXPECT_TRUE(box->getSelectedState());
    EXPECT_TRUE(areaIs(f, 294, 294, 12, 12, kRed)) << "cross over the box";
    // The box's left strip, outside the cross, still shows the unselected colour.
    EXPECT_TRUE(areaIs(f, 286, 286, 4, 28, kBlue));

    press(300, 300);
    lift(300, 300);
    EXPECT_FALSE(box->getSelectedState());
    press(300, 300);
    drag(400, 300);
    lift(400, 300);
    EXPECT_FALSE(box->getSelectedState()) << "released outside: unchanged";
    // Began 0, ended 2, selected 10; again 0, 2, then unselected 11. The final press, drag and
    // release outside log only began 0 and moved 1: no ended event and no select event.
    EXPECT_EQ(log.all, (std::vector<int>{0, 2, 10, 0, 2, 11, 0, 1}));

    box->setSelectedState(true);
    box->setBright(false);
    f = frame();
    // With setBright(false) the disabled box and disabled cross textures are drawn.
    EXPECT_TRUE(areaIs(f, 286, 286, 4, 28, kWhite)) << "disabled box";
    EXPECT_TRUE(areaIs(f, 294, 294, 12, 12, kMagenta)) << "disabled cross";
    box->setBright(true);
    f = frame();
    EXPECT_TRUE(areaIs(f, 286, 286, 28, 28, kBlue)) << "both crosses hidden until the state changes";

    // The clone carries the selected state and the loaded size.
    auto* copy = static_cast<CheckBox*>(box->clone());
    EXPECT_TRUE(copy->getSelectedState());
    EXPECT_FLOAT_EQ(copy->getSize().width, 32);
    // Clears both listeners so the box keeps no pointer to `log` and `select`, which are destroyed
    // when the test returns.
    box->addTouchEventListener(nullptr, nullptr);
    box->addSelectEventListener(nullptr, nullptr);
}

TEST_F(ControlsTest, LoadingBarShowsItsPercentFromEitherEnd)
{
    LoadingBar* bar = LoadingBar::create();
    bar->setPercent(30);
    // With no texture there is no length to cut, so the percent stays at 100.
    EXPECT_EQ(bar->getPercent(), 100) << "no image, no length: refused";
    bar->loadTexture("bar.png", UI_TEX_TYPE_PLIST);
    bar->setPosition(VePoint(300, 300));  // the 200 x 20 bar covers 200..400 x 290..310
    group->addWidget(bar);
    bar->setPercent(50);
    EXPECT_FLOAT_EQ(bar->getSize().width, 200);
    EXPECT_FLOAT_EQ(bar->getContentSize().width, 200);
    Frame f = frame();
    // The default direction fills from the left: at 50% the left half (200..300) is blue and the
    // right half is black.
    EXPECT_TRUE(areaIs(f, 202, 292, 96, 16, kBlue));
    EXPECT_TRUE(areaIs(f, 302, 292, 96, 16, kBlack));

    bar->setDirection(LOADING_BAR_DIR_RIGHT);
    f = frame();
    // The right direction fills from the other end.
    EXPECT_TRUE(areaIs(f, 202, 292, 96, 16, kBlack));
    EXPECT_TRUE(areaIs(f, 302, 292, 96, 16, kBlue));

    for (int refused : {101, -1}) {
        bar->setPercent(refused);
        // 101 and -1 both fall outside 0..100 and leave the earlier 50.
        EXPECT_EQ(bar->getPercent(), 50);
    }
    bar->setPercent(0);
    // At 0% the sprite's texture rectangle has no width.
    EXPECT_FLOAT_EQ(static_cast<VeSprite*>(bar->getRenderer())->getTextureRect().size.width, 0);

    // Nine-slice: stretched to the percentage of the widget's own length.
    bar->setDirection(LOADING_BAR_DIR_LEFT);
    bar->setScale9Enabled(true);
    bar->setSize(VeSize(300, 30));
    bar->setPercent(40);
    auto* nine = static_cast<ve::extension::VeScale9Sprite*>(bar->getRenderer());
    // 40% of the widget's own 300 px is 120; the height keeps the set 30.
    EXPECT_FLOAT_EQ(nine->getPreferredSize().width, 120);
    EXPECT_FLOAT_EQ(nine->getPreferredSize().height, 30);
    bar->setIgnoreSize(true);
    // In nine-slice mode the size is not taken from the content, whatever setIgnoreSize asked for.
    EXPECT_FALSE(bar->isIgnoreContentAdaptWithSize());
    bar->setScale9Enabled(false);
    EXPECT_TRUE(bar->isIgnoreContentAdaptWithSize()) << "the earlier setting comes back";
}

TEST_F(ControlsTest, SliderFollowsTheFingerAndClamps)
{
    Slider* s = Slider::create();
    s->loadBarTexture("progress.png", UI_TEX_TYPE_PLIST);  // 300 points long
    s->loadProgressBarTexture("bar.png", UI_TEX_TYPE_PLIST);
    s->loadBallTextures("ball_n.png", "ball_p.png", "ball_d.png", UI_TEX_TYPE_PLIST);
    s->setPosition(VePoint(500, 300));  // bar over 350..650
    group->addWidget(s);
    EXPECT_FLOAT_EQ(s->getBarLength(), 300);

    struct Touch {
        float x;  // in the slider's node space
        int percent;
        float ball;
    };
    // Percent follows the touch along the 300 px bar, centred on the node: x 75 gives (75 + 150) /
    // 300 = 75%. At -148.6 the percent is 0 (0.47 with the fraction dropped), and the ball is
    // placed at that percent, -150, not at the finger.
    const Touch touches[] = {{0, 50, 0}, {-150, 0, -150}, {-148.6f, 0, -150}, {75, 75, 75}};
    for (const Touch& t : touches) {
        press(500 + t.x, 300);
        EXPECT_EQ(s->getPercent(), t.percent) << t.x;
        EXPECT_FLOAT_EQ(s->getBallNode()->getPosition().x, t.ball) << t.x;
        lift(500 + t.x, 300);
    }
    press(500, 300);
    // Only x counts: 30 gives (30 + 150) / 300 = 60%.
    drag(530, 330);  // moves keep the ball on the bar and the percent clamped
    EXPECT_EQ(s->getPercent(), 60);
    drag(660, 300);  // 160: past the right end
    EXPECT_EQ(s->getPercent(), 100);
    EXPECT_FLOAT_EQ(s->getBallNode()->getPosition().x, 150);
    drag(900, 300);
    EXPECT_EQ(s->getPercent(), 100);
    const Frame pressed = frame();
    // x 650 on screen is the bar's right end, 150 in node space; the 14 px square stays inside the
    // ball.
    EXPECT_TRUE(areaIs(pressed, 643, 293, 14, 14, kYellow)) << "pressed ball at the right end";
    lift(900, 300);

    s->setPercent(150);
    EXPECT_EQ(s->getPercent(), 100);
    s->setPercent(-5);
    EXPECT_EQ(s->getPercent(), 0);
    s->setPercent(40);
    const Frame f = frame();
    // 40% puts the ball at -150 + 120 = -30, screen x 470, so 463..477.
    EXPECT_TRUE(areaIs(f, 463, 293, 14, 14, kRed)) << "ball at 40 percent (x = -30)";
    // Progress runs from the bar's left end at 350 to the ball at 470, inset by 2 px at the left.
    EXPECT_TRUE(areaIs(f, 352, 292, 100, 16, kBlue)) << "progress up to the ball";
    EXPECT_TRUE(areaIs(f, 485, 292, 160, 16, kGreen)) << "bar beyond it";

    s->setBright(false);
    EXPECT_TRUE(areaIs(frame(), 463, 293, 14, 14, kWhite)) << "disabled ball";

    Slider* empty = Slider::create();  // no bar: no length to divide by
    // With no bar the length is 0, and the result is 0 rather than a division by zero.
    EXPECT_FLOAT_EQ(empty->percentAtX(10), 0);
}

class FieldLog : public VeObject {
public:
    // Stores each text field event type as its integer value.
    void onEvent(VeObject*, TextFieldEventType type) { events.push_back(static_cast<int>(type)); }
    std::vector<int> events;
};

TEST_F(ControlsTest, TextFieldCountsCharactersMasksAndReportsOncePerFrame)
{
    TextField* field = TextField::create();
    EXPECT_EQ(field->getDescription(), "TextField");
    UIVeTextField* r = field->getTextFieldRenderer();
    // The placeholder is shown while the field is empty.
    EXPECT_STREQ(r->getShownText(), "input words here");
    EXPECT_STREQ(r->getFontName(), "Thonburi");
    EXPECT_FLOAT_EQ(r->getFontSize(), 20);
    field->setPosition(VePoint(300, 300));
    group->addWidget(field);
    FieldLog log;
    field->addTextFieldEventListener(&log, textfieldeventselector(FieldLog::onEvent));

    press(300, 300);  // attaches the keyboard
    lift(300, 300);
    EXPECT_TRUE(view->keyboardOpen);
    tick();
    // Events queue up and are reported on the next tick, so the attach appears only after it.
    EXPECT_EQ(log.events, (std::vector<int>{TEXT_FIELD_KEYBOARD_ATTACHED}));

    struct Typing {
        const char* name;
        int maxLength;  // 0: no limit
        std::vector<std::string> typed;
        std::string want;
    };
    const std::string han = "\xE6\xBC\xA2";  // one three-byte character
    // A limit counts characters, not bytes: three three-byte characters under a limit of 2 keep
    // six bytes. Five lone 0x80 bytes each count as one character, so a limit of 3 keeps three of
    // them.
    const Typing cases[] = {
        {"ascii over the limit", 5, {"abc", "defg", "h"}, "abcde"},
        {"three-byte characters", 2, {han + han + han}, han + han},
        {"mixed", 3, {"a" + han, han + "b"}, "a" + han + han},
        {"no limit", 0, {han, "xy"}, han + "xy"},
        // Counted as drawn: each stray byte is a replacement character, so none slips past.
        {"stray bytes count against the limit", 3, {"\x80\x80\x80\x80\x80"}, "\x80\x80\x80"},
    };
    for (const Typing& c : cases) {
        SCOPED_TRACE(c.name);
        // A maxLength of 0 pairs with the limit switched off.
        field->setMaxLengthEnabled(c.maxLength > 0);
        field->setMaxLength(c.maxLength);
        // Clears the previous case's text before typing.
        field->setText("");
        for (const std::string& t : c.typed) injectText(t);
        EXPECT_EQ(std::string(field->getStringValue()), c.want);
        // The renderer's count matches the UTF-8 character count of the kept text.
        EXPECT_EQ(r->getCharCount(), static_cast<int>(platform::countUtf8Chars(c.want)));
    }

    // setText keeps whole characters when cutting to the maximum.
    field->setMaxLengthEnabled(true);
    field->setMaxLength(2);
    // Cut to two characters: the six bytes of the two three-byte characters, and the "z" is
    // dropped.
    field->setText(han + han + "z");
    EXPECT_EQ(std::string(field->getStringValue()), han + han);

    // Password mode shows one mask character per byte; the value stays the typed text.
    field->setMaxLengthEnabled(false);
    field->setPasswordEnabled(true);
    field->setText("");
    injectText("abc");
    EXPECT_STREQ(field->getStringValue(), "abc");
    EXPECT_STREQ(r->getShownText(), "***");
    field->setPasswordStyleText("#");
    EXPECT_STREQ(r->getShownText(), "###");
    // Each refused style (two characters, a blank, empty, 0x7f) leaves "#" in place, which the
    // two-character mask after the next backspace confirms.
    for (const char* refused : {"##", " ", "", "\x7f"}) field->setPasswordStyleText(refused);
    injectBackspace();
    EXPECT_STREQ(r->getShownText(), "##");
    injectBackspace();
    injectBackspace();
    // Once all three characters are deleted the placeholder shows again, not an empty mask.
    EXPECT_STREQ(r->getShownText(), "input words here");
    field->setPasswordEnabled(false);

    // A frame with every kind of event reports each once, in a fixed order.
    tick();
    log.events.clear();
    injectText("q");
    injectText("r");
    injectBackspace();
    injectText("\n");  // the return key detaches and inserts nothing
    EXPECT_FALSE(view->keyboardOpen);
    // "q" and "r" typed, "r" deleted, the return key inserts nothing.
    EXPECT_STREQ(field->getStringValue(), "q");
    press(300, 300);
    lift(300, 300);
    EXPECT_TRUE(log.events.empty()) << "nothing is reported before the next frame";
    tick();
    // Four types, each reported once, though text was inserted twice.
    EXPECT_EQ(log.events, (std::vector<int>{0, 1, 2, 3}));
    tick();
    // A frame with nothing new to report adds nothing.
    EXPECT_EQ(log.events.size(), 4u);
    field->addTextFieldEventListener(nullptr, nullptr);
}

// A name field of dark text with emoji typed into it: the letters take the field's colour and
// the emoji keep their own (a dark colour used to turn them into black silhouettes).
TEST_F(ControlsTest, TextFieldDrawsTypedEmojiInTheirOwnColours)
{
    // Fails rather than skips when the colour emoji font file is absent.
    ASSERT_TRUE(std::ifstream("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf").good())
        << "the colour emoji font is not installed (tools/deps/packages.txt lists fonts-noto-color-emoji)";
    TextField* field = TextField::create();
    field->setFontName("DejaVu Sans");
    field->setFontSize(32);
    field->setPosition(VePoint(300, 300));
    group->addWidget(field);
    UIVeTextField* r = field->getTextFieldRenderer();
    press(300, 300);  // attaches the keyboard
    lift(300, 300);
    injectText("Ab ");
    injectText("\xF0\x9F\x8E\x89\xF0\x9F\x8D\x8E");  // party popper, red apple
    ASSERT_STREQ(field->getStringValue(), "Ab \xF0\x9F\x8E\x89\xF0\x9F\x8D\x8E");
    // Redraws until the renderer has no colour glyphs left to finish, at most 200 extra frames,
    // and fails if any remain.
    auto settled = [&] {
        Frame f = frame();
        for (int i = 0; r->hasColourGlyphsLeft() && i < 200; ++i) f = frame();
        EXPECT_FALSE(r->hasColourGlyphsLeft());
        return f;
    };
    field->setColor(VeColor3B{255, 255, 255});
    const Frame white = settled();
    field->setColor(VeColor3B{20, 20, 40});
    const Frame dark = settled();

    // Where the two frames differ: only over the letters, which sit left of the emoji.
    const float emojiLeft = r->convertToWorldSpace(VePoint(VeFontMetrics("DejaVu Sans", 32).textWidth("Ab "), 0)).x;
    int letters = 0, emoji = 0, coloured = 0;
    for (int y = 0; y < white.height; ++y) {
        for (int x = 0; x < white.width; ++x) {
            const Rgba p = white.at(x, y), q = dark.at(x, y);
            // Differences of 1 per channel or less are treated as equal.
            const bool differs = std::abs(p.r - q.r) > 1 || std::abs(p.g - q.g) > 1 || std::abs(p.b - q.b) > 1;
            (x < emojiLeft ? letters : emoji) += differs;
            // A pixel right of emojiLeft whose channels in the dark frame spread by more than 60
            // is counted as coloured, not grey.
            coloured += x >= emojiLeft && std::max({q.r, q.g, q.b}) - std::min({q.r, q.g, q.b}) > 60;
        }
    }
    EXPECT_GT(letters, 30) << "the letters are dark";
    // No pixel at or right of emojiLeft changes when the field's colour changes.
    EXPECT_EQ(emoji, 0) << "the emoji are drawn as in a white field";
    EXPECT_GT(coloured, 300) << "in colour";
}

} // namespace
} // namespace ve::test::ui
