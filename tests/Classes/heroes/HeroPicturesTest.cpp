// Pictures chosen by table values: stones 1 and 2 cross over; values outside a table give no
// picture, so a screen keeps its layout's own.
#include "Classes/heroes/HeroPictures.h"
#include "Classes/heroes/HeroServantShowTipLayer.h"

#include <gtest/gtest.h>

// An empty string means no picture. Stones 1 and 2 swap pictures (1 gives jewel_2, 2 gives
// jewel_1), pieces 6 to 8 map to jewel_6, jewel_5 and jewel_7, and grades 0 to 4 give icons d, c,
// b, a and s.
TEST(HeroPicturesTest, PicturesByTableValue)
{
    struct Case {
        int value;
        const char* stone;
        const char* piece;
        const char* grade;
    };
    const std::vector<Case> cases = {
        {-1, "", "", ""},
        {0, "", "", "gameui/icon/icon_d.png"},
        {1, "gameui/icon/jewel_2.png", "", "gameui/icon/icon_c.png"},
        {2, "gameui/icon/jewel_1.png", "", "gameui/icon/icon_b.png"},
        {3, "gameui/icon/jewel_3.png", "", "gameui/icon/icon_a.png"},
        {4, "gameui/icon/jewel_4.png", "", "gameui/icon/icon_s.png"},
        {5, "", "", ""},
        {6, "", "gameui/icon/jewel_6.png", ""},
        {7, "", "gameui/icon/jewel_5.png", ""},
        {8, "", "gameui/icon/jewel_7.png", ""},
        {9, "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stoneJewelImage(c.value), c.stone) << c.value;
        EXPECT_EQ(pieceJewelImage(c.value), c.piece) << c.value;
        EXPECT_EQ(gradeIconImage(c.value), c.grade) << c.value;
    }
    ve::VeColor3B colour{0, 0, 0};
    // For a grade in its table, gradeNameColour returns true and writes that grade's colour; grade
    // 5 is outside it and returns false.
    EXPECT_TRUE(gradeNameColour(3, colour));
    EXPECT_TRUE((colour == ve::VeColor3B{240, 110, 247}));
    EXPECT_FALSE(gradeNameColour(5, colour));
    // The rune picture's path is built from the number itself.
    EXPECT_EQ(runeImage(12), "battle/ui/12.png");
}

// The percent is truncated, not rounded: 119 of 120 gives 99. A needed amount of zero or below
// reads as a full bar of 100.
TEST(HeroPicturesTest, ExperienceBarPercent)
{
    struct Case {
        int exp, needed, percent;
    };
    const std::vector<Case> cases = {{30, 120, 25}, {119, 120, 99}, {0, 120, 0}, {120, 120, 100}, {5, 0, 100}, {5, -3, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(HeroServantShowTipLayer::expPercent(c.exp, c.needed), c.percent) << c.exp << "/" << c.needed;
}
