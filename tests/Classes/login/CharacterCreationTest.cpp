// Character creation: random names come from the right rows of the name table, random and typed
// names are held to seven characters without breaking one, and the search paths it narrows
// still find the downloaded files first.
#include "tests/Classes/common/ScreenTestSupport.h"

#include "Classes/core/GameMainScene.h"
#include "Classes/login/SelectInfoLayer.h"
#include "cscommon/table/NameGeneratorTable.h"
#include "engine/core/VeFileUtils.h"

#include <fstream>

using namespace screentest;

namespace {

constexpr int kTop = 2147483647;          // the generator's largest value
constexpr int kTop64 = 2147483647 - 63;   // the lowest of the 64 that round to 2^31

TEST(RandomName, RowsByDrawAndSex)
{
    struct Case {
        int draw1, draw2, sex;
        int first, second;
    };
    const Case cases[] = {
        {0, 0, SelectInfoLayer::SEX_NONE, 274, 1},      // no choice yet: the second range 1..148
        {0, 0, SelectInfoLayer::SEX_WOMAN, 274, 1},
        {0, 0, SelectInfoLayer::SEX_MAN, 274, 149},
        {1 << 30, 1 << 30, SelectInfoLayer::SEX_MAN, 322, 210},
        {1 << 30, 1 << 30, SelectInfoLayer::SEX_WOMAN, 322, 75},
        {kTop, kTop, SelectInfoLayer::SEX_MAN, 371, 272},   // the fraction is exactly 1.0
        {kTop64, kTop64, SelectInfoLayer::SEX_WOMAN, 371, 149},
    };
    for (const Case& c : cases) {
        const auto rows = SelectInfoLayer::randomNameRows(c.draw1, c.draw2, c.sex);
        EXPECT_EQ(rows.first, c.first) << c.draw1 << " sex " << c.sex;
        EXPECT_EQ(rows.second, c.second) << c.draw2 << " sex " << c.sex;
    }
}

TEST(NameLength, CharactersAreCountedAndCutWhole)
{
    // a (1 byte), e-acute (2), a Han character (3), an emoji (4).
    const std::string mixed = "a\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80" "bcde";
    EXPECT_EQ(SelectInfoLayer::countUtf8Chars(mixed), 8);
    EXPECT_EQ(SelectInfoLayer::firstChars(mixed, 7), "a\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80" "bcd");
    EXPECT_EQ(SelectInfoLayer::firstChars(mixed, 3), "a\xc3\xa9\xe4\xb8\xad");
    EXPECT_EQ(SelectInfoLayer::firstChars("abc", 7), "abc");
    EXPECT_EQ(SelectInfoLayer::countUtf8Chars(""), 0);
    // Malformed bytes count as a label draws them: each is one replacement character, so stray
    // continuation bytes cannot slip a long name past the limit.
    EXPECT_EQ(SelectInfoLayer::countUtf8Chars("\x80\x80\x80\x80"), 4);
    EXPECT_EQ(SelectInfoLayer::firstChars("\x80\x80\x80\x80", 2), "\x80\x80");
    EXPECT_EQ(SelectInfoLayer::countUtf8Chars("\xe4\xb8" "a\xc0\xaf"), 5);
    EXPECT_EQ(SelectInfoLayer::firstChars("\xe4\xb8" "a\xc0\xaf", 3), "\xe4\xb8" "a");
}

class CharacterCreationTest : public ScreenTest {
protected:
    void TearDown() override
    {
        SelectInfoLayer::setRandomSource(nullptr);
        ScreenTest::TearDown();
    }
};

TEST_F(CharacterCreationTest, NamesAndSearchPaths)
{
    ASSERT_NE(runGameScene(), nullptr);
    ve::VeFileUtils* files = ve::VeFileUtils::sharedFileUtils();
    const std::string writable = files->getWritablePath();
    // A downloaded copy of a layout the screen itself reads.
    dir.write("gameui/probe_download.json", std::string("{}"));

    SelectInfoLayer* screen = SelectInfoLayer::create();
    ASSERT_NE(screen, nullptr);
    GameMainScene::switchActiveLayer(screen, false);
    frame();
    const std::vector<std::string>& paths = files->getSearchPaths();
    ASSERT_GE(paths.size(), 3u);
    EXPECT_EQ(paths[0], writable + "gameui/");
    EXPECT_EQ(paths[1], writable);
    EXPECT_EQ(files->fullPathForFilename("probe_download.json"), writable + "gameui/probe_download.json");
    EXPECT_EQ(files->fullPathForFilename("gameui/probe_download.json"), writable + "gameui/probe_download.json");

    // A random name before any sex is chosen: rows 274.. and 1..148, held to the typed names'
    // seven characters, so touching the field afterwards changes nothing.
    SelectInfoLayer::setRandomSource([] { return 0; });
    screen->randomName();
    const NameGeneratorTable* names = NameGeneratorTable::instance();
    const std::string drawn = names->getNameGeneratorElement(274).NAME + names->getNameGeneratorElement(1).NAME;
    ASSERT_GT(SelectInfoLayer::countUtf8Chars(drawn), SelectInfoLayer::MAX_NAME_CHARS);
    const std::string shown = screen->getNameField()->getStringValue();
    EXPECT_EQ(shown, SelectInfoLayer::firstChars(drawn, SelectInfoLayer::MAX_NAME_CHARS));
    screen->nameFieldEvent(nullptr, ve::ui::TEXT_FIELD_KEYBOARD_ATTACHED);
    EXPECT_EQ(screen->getNameField()->getStringValue(), shown);

    // Typing past seven characters cuts back to seven whole ones.
    screen->getNameField()->setText("\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad" "abcd");
    screen->nameFieldEvent(nullptr, ve::ui::TEXT_FIELD_TEXT_INSERTED);
    EXPECT_EQ(std::string(screen->getNameField()->getStringValue()),
              "\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad" "abc");
}

} // namespace
