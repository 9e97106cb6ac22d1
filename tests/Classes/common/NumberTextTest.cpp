// Numbers on labels: values a player can have are shown as they stand, the rest clamped with
// one log line per change, and the drawn text shrunk into the label's layout box.
#include "tests/Classes/common/ScreenTestSupport.h"

#include "Classes/common/NumberText.h"
#include "engine/ui/Label.h"

#include <cstdint>
#include <limits>

using namespace screentest;

TEST(NumberText, ValuesAPlayerCanHaveAreShownAsTheyStandAndTheRestClamped)
{
    const struct {
        const char* name;
        int64_t value;
        NumberRange range;
        const char* shown;
        bool clamped;
    } rows[] = {
        {"zero", 0, {}, "0", false},
        {"seven digits", 1234567, {}, "1234567", false},
        {"the largest count", INT32_MAX, {}, "2147483647", false},
        {"minus one", -1, {}, "0", true},
        {"the smallest int", INT32_MIN, {}, "0", true},
        {"beyond 32 bits", int64_t{1} << 40, {}, "2147483647", true},
        {"the smallest int64", std::numeric_limits<int64_t>::min(), {}, "0", true},
        {"below a range of its own", 0, {1, 99}, "1", true},
        {"above a range of its own", 100, {1, 99}, "99", true},
        {"a range that lets negatives through", -5, {-10, 10}, "-5", false},
    };
    for (const auto& row : rows) {
        bool clamped = !row.clamped;
        EXPECT_EQ(shownNumber(row.value, row.range, &clamped), row.shown) << row.name;
        EXPECT_EQ(clamped, row.clamped) << row.name;
    }
}

class NumberLabelTest : public ScreenTest {};

TEST_F(NumberLabelTest, AClampedValueIsLoggedOnceAndTheTextFitsItsBox)
{
    runPlainScene();
    ve::ui::Label* label = ve::ui::Label::create();
    ASSERT_NE(label, nullptr);
    label->setFontSize(20);
    label->setSize(ve::VeSize(90, 36));   // the box a layout gives it
    scene->addChild(label);

    setNumberLabel(label, -2147483648LL, "coins");
    setNumberLabel(label, -2147483648LL, "coins");
    EXPECT_STREQ(label->getStringValue(), "0");
    int lines = 0;
    for (const std::string& line : logLines)
        lines += line.find("coins: -2147483648") != std::string::npos;
    EXPECT_EQ(lines, 1) << "a value polled every tick is logged once";

    // Short text keeps its size; ten digits and a pair of them shrink into the 90-point box.
    setNumberLabel(label, 7, "coins");
    EXPECT_FLOAT_EQ(label->getScaleX(), 1.0f);
    for (int64_t value : {int64_t{1234567}, int64_t{INT32_MAX}}) {
        setNumberLabel(label, value, "coins");
        EXPECT_LE(label->getContentSize().width * label->getScaleX(), 90.01f) << value;
        EXPECT_FLOAT_EQ(label->getScaleX(), label->getScaleY());
    }
    setNumberPairLabel(label, INT32_MAX, 55, "stamina");
    EXPECT_STREQ(label->getStringValue(), "2147483647/55");
    EXPECT_LE(label->getContentSize().width * label->getScaleX(), 90.01f);
    EXPECT_LT(label->getScaleX(), 1.0f);

    // A label made in code has no box and keeps its size.
    ve::ui::Label* free = ve::ui::Label::create();
    ASSERT_NE(free, nullptr);
    scene->addChild(free);
    setNumberLabel(free, INT32_MAX, "count");
    EXPECT_FLOAT_EQ(free->getScaleX(), 1.0f);
}
