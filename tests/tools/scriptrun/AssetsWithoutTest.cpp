// Runs on resources without some of their parts: the copy lacks exactly what the script names
// (a file, layout widgets with what they hold, ui texts) or has the tutorial steps it adds, the
// resources themselves stay whole, the copy goes with its owner, and a name that is not there
// fails with its line.
#include "tools/scriptrun/AssetsWithout.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace scriptrun {
namespace {

// Tree: root holds panel, and panel holds cancelbtn (which holds cancel_text) and surebtn.
// Removing cancelbtn must also remove cancel_text while panel and surebtn stay.
const char* const kLayout =
    R"({"widgetTree": {"classname": "Layout", "options": {"name": "root"}, "children": [)"
    R"({"classname": "ImageView", "options": {"name": "panel"}, "children": [)"
    R"({"classname": "Button", "options": {"name": "cancelbtn"}, "children": [)"
    R"({"classname": "Label", "options": {"name": "cancel_text"}, "children": []}]},)"
    R"({"classname": "Button", "options": {"name": "surebtn"}, "children": []}]}]}})";

// Two header lines and a name line come before the rows. Removing extra_note and qu_xiao must
// leave only the que_ding row.
const char* const kTexts = "ID,SCRIPT\nstring,string\nuitext:sample_data\nque_ding,OK\nqu_xiao,Cancel\nextra_note,Note\n";

// Has no trailing newline, so the guide-step test expects its generated rows after an added
// newline.
const char* const kGuide = "GUIDEID,TRIGGERTYPE\nint,int\nnewguide:sample_data\n1,2,GameMainScene";

std::string text(const std::string& path)
{
    // Reads through TempDir::read, so a missing file compares as empty text rather than failing
    // the read.
    const std::vector<std::uint8_t> bytes = ve::test::TempDir::read(path);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<Step> steps(const std::string& script)
{
    std::vector<std::string> errors;
    std::vector<Step> parsed = parseScript("t.run", script, errors);
    // The message, and with it errors.front(), is evaluated only when the expectation fails, which
    // is when errors is not empty.
    EXPECT_TRUE(errors.empty()) << errors.front();
    return parsed;
}

class AssetsWithoutTest : public ::testing::Test {
protected:
    // Each case gets fresh, whole files in its own TempDir, and that directory is removed after
    // the case.
    void SetUp() override
    {
        res.write("gameui/popup.json", kLayout);
        res.write("table/uitext.csv", kTexts);
        res.write("ui/extra.png", "png");
        res.write("table/newguide.csv", kGuide);
    }
    ve::test::TempDir res;
};

TEST_F(AssetsWithoutTest, TheCopyLacksWhatIsNamedAndTheResourcesStayWhole)
{
    // Passed in and changed by make: it is pointed at the copy when the script takes something
    // away.
    std::string resDir = res.path();
    std::string copyDir;
    {
        ResourceCopy copy;
        std::string error;
        ASSERT_TRUE(copy.make(steps("assets-without gameui/popup.json cancelbtn\n"
                                    "assets-without uitext extra_note qu_xiao\n"
                                    "assets-without ui/extra.png\n"
                                    "idle 1\n"),
                              resDir, error))
            << error;
        copyDir = copy.dir();
        ASSERT_NE(resDir, res.path());
        const std::string layout = text(resDir + "/gameui/popup.json");
        EXPECT_EQ(layout.find("cancelbtn"), std::string::npos);
        EXPECT_EQ(layout.find("cancel_text"), std::string::npos);   // what it held went with it
        EXPECT_NE(layout.find("surebtn"), std::string::npos);
        EXPECT_NE(layout.find("panel"), std::string::npos);
        // The remaining rows keep their order; only the named keys are gone.
        EXPECT_EQ(text(resDir + "/table/uitext.csv"), "ID,SCRIPT\nstring,string\nuitext:sample_data\nque_ding,OK\n");
        EXPECT_FALSE(std::filesystem::exists(resDir + "/ui/extra.png"));
    }
    EXPECT_FALSE(std::filesystem::exists(copyDir));
    // The originals must be unchanged byte for byte.
    EXPECT_EQ(text(res.file("gameui/popup.json")), kLayout);
    EXPECT_EQ(text(res.file("table/uitext.csv")), kTexts);
    EXPECT_TRUE(std::filesystem::exists(res.file("ui/extra.png")));
}

TEST_F(AssetsWithoutTest, WhatIsNotThereFailsWithItsLine)
{
    // Each case pairs a script with a substring the error must contain. Those starting "t.run:N:"
    // also pin the line number.
    const struct {
        const char* script;
        const char* complaint;
    } cases[] = {
        {"assets-without gameui/popup.json canclebtn\nidle 1\n", "t.run:1: gameui/popup.json has no widget \"canclebtn\""},
        {"assets-without gameui/popup.json root\nidle 1\n", "has no widget \"root\""},
        {"assets-without gameui/nopopup.json cancelbtn\nidle 1\n", "t.run:1: the resources have no file gameui/nopopup.json"},
        {"assets-without ui/missing.png\nidle 1\n", "the resources have no file ui/missing.png"},
        {"assets-without uitext que_ding no_such_key\nidle 1\n", "t.run:1: table/uitext.csv has no text \"no_such_key\""},
        {"assets-without table/uitext.csv cancelbtn\nidle 1\n", "table/uitext.csv is not a layout file"},
        {"tap @1,1\nassets-without ui/extra.png\n", "t.run:2: assets-without comes before the game starts"},
        {"tap @1,1\nguide-step task_1.json Tab_main\n", "t.run:2: guide-step comes before the game starts"},
    };
    // Each case uses a fresh ResourceCopy against the same untouched resources.
    for (const auto& c : cases) {
        std::string resDir = res.path();
        ResourceCopy copy;
        std::string error;
        EXPECT_FALSE(copy.make(steps(c.script), resDir, error)) << c.script;
        EXPECT_NE(error.find(c.complaint), std::string::npos) << c.script << "\n  gave: " << error;
    }
}

TEST_F(AssetsWithoutTest, GuideStepsFollowTheTableEachLineInAModuleOfItsOwn)
{
    std::string resDir = res.path();
    ResourceCopy copy;
    std::string error;
    // The first line asks for two steps; the second gives no count and yields one.
    ASSERT_TRUE(copy.make(steps("guide-step lingzhou_1.json createbtn 2\nguide-step task_1.json Tab_main\nidle 1\n"),
                          resDir, error))
        << error;
    // Step n of a module is shown while it is not done: each press brings the next.
    EXPECT_EQ(text(resDir + "/table/newguide.csv"),
              std::string(kGuide) + "\n"
                                    "100001,0,lingzhou_1.json,1,0,100,1,2,createbtn,0,0,0,100,1,nil,nil\n"
                                    "100002,0,lingzhou_1.json,1,0,100,2,2,createbtn,0,0,0,100,2,nil,nil\n"
                                    "101001,0,task_1.json,1,0,101,1,2,Tab_main,0,0,0,101,1,nil,nil\n");
    // The generated rows exist only in the copy.
    EXPECT_EQ(text(res.file("table/newguide.csv")), kGuide);
}

TEST_F(AssetsWithoutTest, AScriptThatTakesNothingAwayPlaysOnTheResources)
{
    std::string resDir = res.path();
    ResourceCopy copy;
    std::string error;
    // With no assets-without or guide-step lines, make succeeds without a copy: resDir stays the
    // resource directory and dir() is empty.
    EXPECT_TRUE(copy.make(steps("idle 1\n"), resDir, error)) << error;
    EXPECT_EQ(resDir, res.path());
    EXPECT_TRUE(copy.dir().empty());
}

} // namespace
} // namespace scriptrun
