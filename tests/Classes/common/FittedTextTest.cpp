// Texts the server sends, kept whole, shown in a one-line label's box: whole while shrinking to
// six tenths is enough, past that their start ended with "...", never wider than the box and
// never cut inside a character.
#include "tests/Classes/common/ScreenTestSupport.h"

#include "Classes/common/FittedText.h"
#include "engine/ui/Label.h"

#include <string>

using namespace screentest;

namespace {

std::string repeat(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

} // namespace

class FittedTextTest : public ScreenTest {};

TEST_F(FittedTextTest, ALongTextShrinksThenShowsItsStart)
{
    runPlainScene();
    ve::ui::Label* label = ve::ui::Label::create();
    ASSERT_NE(label, nullptr);
    label->setFontSize(24);
    label->setSize(ve::VeSize(290, 40));   // the box a layout gives it
    scene->addChild(label);
    const struct {
        const char* name;
        std::string text;
        bool whole;
        std::size_t characterBytes;
    } rows[] = {
        {"short", "Owls", true, 1},
        {"17 CJK characters", "银月骑士团永恒守护者之北境联盟军团", true, 3},
        {"a long sentence", repeat("The Silver Moon tournament ", 4), false, 1},
        {"64 KiB of CJK", repeat("军", 21845), false, 3},
    };
    for (const auto& row : rows) {
        setFittedText(label, row.text);
        const std::string shown = label->getStringValue();
        EXPECT_LE(label->getContentSize().width * label->getScaleX(), 290.01f) << row.name;
        EXPECT_GE(label->getScaleX(), 0.6f - 1e-4f) << row.name;
        EXPECT_FLOAT_EQ(label->getScaleX(), label->getScaleY()) << row.name;
        if (row.whole) {
            EXPECT_EQ(shown, row.text) << row.name;
            continue;
        }
        // The start of the text, cut between characters, and the mark that more follows.
        ASSERT_GT(shown.size(), 3u) << row.name;
        EXPECT_EQ(shown.substr(shown.size() - 3), "...") << row.name;
        const std::string start = shown.substr(0, shown.size() - 3);
        EXPECT_EQ(row.text.compare(0, start.size(), start), 0) << row.name;
        EXPECT_EQ(start.size() % row.characterBytes, 0u) << row.name;
        EXPECT_GT(start.size(), 10u) << row.name;
    }
    setFittedText(label, "Owls");
    EXPECT_FLOAT_EQ(label->getScaleX(), 1.0f) << "a short text after a long one is shown at full size";
}
