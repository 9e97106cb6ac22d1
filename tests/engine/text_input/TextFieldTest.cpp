// The text field fed through the text-input dispatcher as the keyboard feeds it.
#include "engine/text_input/VeTextFieldTTF.h"
#include "tests/engine/GLDirectorFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ve {
namespace {

// Bytes of one bullet; secure entry shows one of these per byte of text, so two-byte "pw" or é
// each show two.
constexpr const char* kBullet = "\xE2\x80\xA2";

class TextFieldTest : public test::GLDirectorTest {
protected:
    void SetUp() override
    {
        GLDirectorTest::SetUp();
        // An ASSERT in the base SetUp only returns from that function, so this check is needed to
        // stop here too.
        if (HasFatalFailure()) return;
        // Placeholder "name", font "DejaVu Sans" at size 20; shown() returns the placeholder while
        // the text is empty.
        field = VeTextFieldTTF::createWithPlaceHolder("name", "DejaVu Sans", 20);
        ASSERT_NE(field, nullptr);
        scene->addChild(field);
    }
    // What the label shows (the placeholder, the text or bullets).
    std::string shown() { return field->VeLabelTTF::getString(); }
    // Attached means the field is the dispatcher's current delegate.
    bool attached() { return VeIMEDispatcher::sharedDispatcher()->getCurrentDelegate() == field; }

    VeTextFieldTTF* field = nullptr;
};

struct Step {
    enum Kind { Type, Backspace } kind;
    std::string text;
};

struct EditCase {
    const char* name;
    bool secure;
    std::vector<Step> steps;
    std::string input;
    // Count as getCharCount reports it; in these cases each ill-formed byte counts as one
    // character.
    int chars;
    std::string shown;
    // Whether the field is still the current delegate after the steps.
    bool stillAttached;
};

TEST_F(TextFieldTest, InsertAndDeleteUtf8)
{
    using S = Step;
    const std::string e = "\xC3\xA9";             // é, two bytes
    const std::string grin = "\xF0\x9F\x98\x80";  // four bytes
    // A newline keeps only the text before it and detaches the field. Backspace removes one whole
    // UTF-8 character, so "a" followed by the two-byte é leaves "a" with a count of 1.
    const EditCase cases[] = {
        {"plain typing", false, {{S::Type, "ab"}, {S::Type, "c"}}, "abc", 3, "abc", true},
        {"newline appends the part before it and detaches", false, {{S::Type, "ab\ncd"}}, "ab", 2, "ab", false},
        {"newline alone", false, {{S::Type, "\n"}}, "", 0, "name", false},
        {"backspace removes a whole two-byte character", false, {{S::Type, "a" + e}, {S::Backspace, ""}}, "a", 1,
         "a", true},
        {"backspace removes a four-byte character", false, {{S::Type, e + grin}, {S::Backspace, ""}}, e, 1, e, true},
        {"deleting the only character shows the placeholder", false, {{S::Type, e}, {S::Backspace, ""}}, "", 0,
         "name", true},
        {"backspace on nothing", false, {{S::Backspace, ""}, {S::Type, "x"}}, "x", 1, "x", true},
        // Read as a label draws it: each stray byte is a replacement character of its own.
        {"a stray continuation byte goes on its own", false, {{S::Type, "a\x80\x80"}, {S::Backspace, ""}}, "a\x80", 2,
         "a\x80", true},
        {"a cut sequence is one character a byte", false, {{S::Type, "\xE4\xB8" "b"}}, "\xE4\xB8" "b", 3,
         "\xE4\xB8" "b", true},
        {"secure entry shows one bullet per byte", true, {{S::Type, e}}, e, 1, std::string(kBullet) + kBullet, true},
        {"an embedded NUL ends the typed text", false, {{S::Type, std::string("a\0b", 3)}}, "a", 1, "a", true},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from empty text and a fresh attach and ends with a detach, so no state
        // carries into the next case.
        field->setString("");
        field->setSecureTextEntry(c.secure);
        ASSERT_TRUE(field->attachWithIME());
        for (const Step& s : c.steps) {
            if (s.kind == Step::Type) {
                // Fed through the dispatcher as keyboard input, not through setString.
                test::injectText(s.text);
            } else {
                test::injectBackspace();
            }
        }
        EXPECT_EQ(std::string(field->getString()), c.input);
        EXPECT_EQ(field->getCharCount(), c.chars);
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ(attached(), c.stillAttached);
        field->detachWithIME();
    }
}

// Refuses whatever it is told to refuse and records what it was offered.
class Gatekeeper : public VeTextFieldDelegate {
public:
    // Returning true from any of these callbacks vetoes the action.
    bool onTextFieldAttachWithIME(VeTextFieldTTF*) override { return refuseAttach; }
    bool onTextFieldDetachWithIME(VeTextFieldTTF*) override { return refuseDetach; }
    bool onTextFieldInsertText(VeTextFieldTTF*, const char* text, int len) override
    {
        offered.emplace_back(text, len);
        // Every insert is recorded before the decision, so a vetoed one still appears in offered.
        return refuseInsert || (refuseNewline && std::string(text, len) == "\n");
    }
    bool onTextFieldDeleteBackward(VeTextFieldTTF*, const char* text, int len) override
    {
        deleted.emplace_back(text, len);
        return refuseDelete;
    }
    bool refuseAttach = false, refuseDetach = false, refuseInsert = false, refuseNewline = false,
         refuseDelete = false;
    std::vector<std::string> offered, deleted;
};

TEST_F(TextFieldTest, DelegateVetoes)
{
    Gatekeeper gate;
    field->setDelegate(&gate);

    gate.refuseAttach = true;
    EXPECT_FALSE(field->attachWithIME());
    EXPECT_TRUE(view->keyboardStateCalls.empty()) << "a refused attach keeps the keyboard closed";
    gate.refuseAttach = false;
    ASSERT_TRUE(field->attachWithIME());
    EXPECT_TRUE(view->keyboardOpen);

    gate.refuseInsert = true;
    // The text is split at the newline: only "no" is offered, and once it is refused the newline
    // is dropped too, so the field stays attached.
    test::injectText("no\nway");
    EXPECT_STREQ(field->getString(), "");
    EXPECT_TRUE(attached()) << "a refused text drops its newline too";
    EXPECT_EQ(gate.offered, (std::vector<std::string>{"no"}));

    gate.refuseInsert = false;
    gate.refuseNewline = true;
    // "ok" is accepted but the newline is vetoed, so the field keeps the text and stays attached.
    test::injectText("ok\n");
    EXPECT_STREQ(field->getString(), "ok");
    EXPECT_TRUE(attached());

    gate.refuseDelete = true;
    test::injectText("\xC3\xA9");
    // Deleting offers the whole two-byte character about to go; once vetoed, the text is
    // unchanged.
    test::injectBackspace();
    EXPECT_STREQ(field->getString(), "ok\xC3\xA9");
    EXPECT_EQ(gate.deleted, (std::vector<std::string>{"\xC3\xA9"}));

    gate.refuseDetach = true;
    // A vetoed detach returns false and the keyboard stays open.
    EXPECT_FALSE(field->detachWithIME());
    EXPECT_TRUE(view->keyboardOpen);
    gate.refuseDetach = false;
    EXPECT_TRUE(field->detachWithIME());
    EXPECT_FALSE(view->keyboardOpen);
}

TEST_F(TextFieldTest, PlaceholderAndSecureEntryFollowTheText)
{
    EXPECT_EQ(shown(), "name");
    field->setPlaceHolder("other");
    EXPECT_EQ(shown(), "other");
    field->setString("pw");
    field->setPlaceHolder("ignored while there is text");
    EXPECT_EQ(shown(), "pw");
    field->setSecureTextEntry(true);
    EXPECT_EQ(shown(), std::string(kBullet) + kBullet);
    field->setSecureTextEntry(false);
    EXPECT_EQ(shown(), "pw");
    // A null placeholder and null text both act as empty, so nothing is shown and the count is
    // zero.
    field->setPlaceHolder(nullptr);
    field->setString(nullptr);
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(field->getCharCount(), 0);
}

TEST_F(TextFieldTest, DestroyedFieldStopsTakingText)
{
    ASSERT_TRUE(field->attachWithIME());
    // The retain and release around removal leave the last reference with the pool that mainLoop
    // drains, so the field is destroyed while still attached; text typed afterwards must find no
    // delegate.
    field->retain();
    field->removeFromParentAndCleanup(true);
    field->release();
    director->mainLoop(); // drains the pool: the field is gone
    test::injectText("x");
    EXPECT_EQ(VeIMEDispatcher::sharedDispatcher()->getCurrentDelegate(), nullptr);
}

TEST_F(TextFieldTest, EmptyFieldDrawsThePlaceholderInGrey)
{
    field->setPlaceHolder("MMMM");
    field->setColor(VeColor3B{255, 255, 255});
    field->setPosition(VePoint(w / 2.0f, h / 2.0f));
    test::Frame f = drawFrame();
    int brightest = 0;
    // Only the red byte of each RGBA pixel is read; with a white label colour, the placeholder's
    // grey caps it near 127.
    for (size_t i = 0; i < f.rgba.size(); i += 4) brightest = std::max<int>(brightest, f.rgba[i]);
    EXPECT_NEAR(brightest, 127, 8) << "full-coverage glyph pixels take the placeholder grey";
    EXPECT_EQ(field->getColor(), (VeColor3B{255, 255, 255})) << "the label colour comes back";

    field->setString("MMMM");
    f = drawFrame();
    brightest = 0;
    for (size_t i = 0; i < f.rgba.size(); i += 4) brightest = std::max<int>(brightest, f.rgba[i]);
    EXPECT_GT(brightest, 240) << "typed text draws in the label colour";
}

// Showing the placeholder in its colour changes nothing while drawing, so a field standing
// still, empty or not, has no frame drawn again.
TEST_F(TextFieldTest, AFieldStandingStillForcesNoFrames)
{
    drawFrame();
    // Counts the frames the director actually drew among those requested, so a field standing
    // still adds none.
    auto drawnOf = [&](int frames) {
        const unsigned before = director->getDrawnFrames();
        for (int i = 0; i < frames; ++i) drawFrame();
        return director->getDrawnFrames() - before;
    };
    EXPECT_EQ(drawnOf(5), 0u) << "empty, the placeholder shown";
    field->setString("abc");
    // Changing the text costs exactly one drawn frame, and the four frames after it draw nothing.
    EXPECT_EQ(drawnOf(5), 1u) << "typed";
    field->setColorSpaceHolder(VeColor3B{255, 255, 255});
    EXPECT_EQ(drawnOf(5), 0u) << "the placeholder's colour does not show under text";
    field->setString("");
    EXPECT_EQ(drawnOf(5), 1u) << "emptied";
    EXPECT_EQ(drawnOf(5), 0u);
}

} // namespace
} // namespace ve
