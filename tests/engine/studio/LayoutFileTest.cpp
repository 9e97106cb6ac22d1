// Layout files read into widget trees: every widget kind in one screen-sized file, checked by
// tree shape and by pixels; the version table; unreadable and malformed files.
#include "engine/sprites/VeSpriteFrameCache.h"
#include "engine/studio/GUIReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/VeData.h"
#include "engine/ui/WidgetSearch.h"
#include "tests/engine/studio/LayoutSamples.h"
#include "tests/engine/ui/UIFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace ve::test::ui {
namespace {

using namespace ve::ui;
using ve::extension::GUIReader;

TEST(LayoutVersion, VersionTextsConvertAsTheEditorsNumbers)
{
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"0.2.5.0", 250}, {"0.2.4.9", 249}, {"1.2.0.1", 1201}, {"0.3.0.0", 300}, {"1.2.3", 0},
        {"", 0},          {"0.25.0.0", 2500}, {"0.1.50.0", 600}, {"1234567", 1247037284},
        {"a.b.c.d", 0},   {"-1.0.0.0", -1000}, {"99999999999.9.9.9", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GUIReader::instance()->getVersionInteger(c.text), c.value) << "\"" << c.text << "\"";
    }
    // A null text gives 0, the same as an empty one.
    EXPECT_EQ(GUIReader::instance()->getVersionInteger(nullptr), 0);
}

TEST(LayoutByteBuffer, IsAPrivateCopy)
{
    unsigned char source[4] = {1, 2, 3, 4};
    auto* data = new ve::extension::VeData(source, 4);
    // The buffer was copied at construction, so changing source afterwards leaves byte 0 at 1.
    source[0] = 9;
    EXPECT_EQ(data->getSize(), 4u);
    EXPECT_EQ(data->getBytes()[0], 1);
    EXPECT_EQ(data->getBytes()[3], 4);
    data->release();
    // A null pointer with size 0 makes an empty buffer.
    auto* empty = new ve::extension::VeData(nullptr, 0);
    EXPECT_EQ(empty->getSize(), 0u);
    empty->release();
}

class LayoutFileTest : public UITest {
protected:
    Widget* read(const std::string& name, const std::string& text)
    {
        // The text is written into the temporary directory, and the reader gets the full path that
        // write returns.
        const std::string path = dir.write(name, text);
        return GUIReader::instance()->widgetFromJsonFile(path.c_str());
    }
    Widget* byName(Widget* root, const char* name)
    {
        Widget* w = findWidgetByName(root, name);
        // A missing widget is reported here, and nullptr is still returned so callers can guard
        // with if.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

TEST_F(LayoutFileTest, EveryWidgetKindIsReadIntoTheTree)
{
    // The custom class must be registered before the read; its call log is cleared so that only
    // this read's callback calls are counted.
    LayoutSamples::registerCustomClass();
    LayoutSamples::customCalls().clear();
    Widget* root = read("all_v300.json", LayoutSamples::allWidgets());
    ASSERT_NE(root, nullptr);
    // The reader keeps the directory of the last layout, with a trailing slash.
    EXPECT_EQ(GUIReader::instance()->getFilePath(), dir.path() + "/");
    EXPECT_FLOAT_EQ(root->getSize().width, 1024) << "a root without size takes the design size";
    EXPECT_FLOAT_EQ(root->getSize().height, 614);

    const struct {
        const char* name;
        const char* description;
    } kinds[] = {
        {"root", "Layout"},        {"btn", "Button"},           {"oldbtn", "Button"},     {"vbox", "Layout"},
        {"v1", "ImageView"},       {"rel", "Layout"},           {"a", "ImageView"},       {"check", "CheckBox"},
        {"text", "Label"},         {"oldtext", "Label"},        {"atlas", "LabelAtlas"},  {"bmf", "LabelBMFont"},
        {"bar", "LoadingBar"},     {"slider", "Slider"},        {"field", "TextField"},   {"scroll", "ScrollView"},
        {"list", "ListView"},      {"pages", "PageView"},       {"custom", "ScrollView"},
    };
    for (const auto& k : kinds) {
        // A missing widget has already been reported by byName, so its description is not checked.
        if (Widget* w = byName(root, k.name)) {
            EXPECT_EQ(w->getDescription(), k.description) << k.name;
        }
    }
    EXPECT_EQ(findWidgetByName(root, "unknown"), nullptr) << "unknown class left out";
    EXPECT_EQ(findWidgetByName(root, "reader"), nullptr) << "a reader is not a widget";
    EXPECT_NE(findWidgetByName(root, "after"), nullptr) << "siblings of a skipped child still read";

    auto* list = static_cast<ListView*>(byName(root, "list"));
    ASSERT_EQ(list->getItems()->count(), 2u);
    EXPECT_STREQ(list->getItem(0)->getName(), "item0");
    EXPECT_STREQ(list->getItem(1)->getName(), "item1");
    auto* pages = static_cast<PageView*>(byName(root, "pages"));
    ASSERT_EQ(pages->getPages()->count(), 3u) << "an image view is not a page";
    EXPECT_STREQ(static_cast<Widget*>(pages->getPages()->objectAtIndex(2))->getName(), "page2");
    // Action tag 11 belongs to "btn" in the sample.
    EXPECT_EQ(findWidgetByActionTag(root, 11), byName(root, "btn"));

    // The custom class was read as a scroll view and its own properties went to its callback.
    auto* custom = static_cast<ScrollView*>(byName(root, "custom"));
    EXPECT_EQ(custom->getDirection(), 1);
    ASSERT_EQ(LayoutSamples::customCalls().size(), 1u);
    EXPECT_EQ(LayoutSamples::customCalls()[0], "LayoutSampleScroll k=1");
}

TEST_F(LayoutFileTest, ScreenSizedLayoutIsDrawnWhereItsOptionsPutIt)
{
    LayoutSamples::registerCustomClass();
    Widget* root = read("all_v300.json", LayoutSamples::allWidgets());
    ASSERT_NE(root, nullptr);
    group->addWidget(root);
    const Frame f = frame(2);
    EXPECT_TRUE(areaIs(f, 5, 300, 20, 20, Rgba{32, 32, 32, 255})) << "root background";
    EXPECT_TRUE(areaIs(f, 170, 488, 12, 24, kRed)) << "button normal image at (200, 500), left of its title";
    EXPECT_TRUE(areaIs(f, 602, 552, 46, 46, kCyan)) << "first item at the top of the column";
    EXPECT_TRUE(areaIs(f, 652, 541, 46, 8, kBlue)) << "the second item's top margin shows the column";
    EXPECT_TRUE(areaIs(f, 602, 492, 46, 46, kCyan)) << "second item";
    EXPECT_TRUE(areaIs(f, 52, 52, 36, 36, kCyan)) << "relative: b at the bottom left";
    EXPECT_TRUE(areaIs(f, 52, 92, 36, 36, kCyan)) << "relative: a above b, placed in a second pass";
    EXPECT_TRUE(areaIs(f, 150, 100, 40, 40, kYellow)) << "relative layout background";
}

TEST_F(LayoutFileTest, SpriteSheetsLoadFromEachFilesOwnDirectory)
{
    // Two directories, each with a sheet of the same file name naming its own frame.
    for (const char* sub : {"one", "two"}) {
        // Both directories get the same PNG as ui.png, but each sheet.plist names a frame after
        // its directory ("one.png" or "two.png"). Finding that frame shows the sheet in that
        // directory was the one read.
        dir.write(std::string(sub) + "/ui.png", TempDir::read(files.sheetPng));
        dir.write(std::string(sub) + "/sheet.plist",
                  std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict><key>") +
                      sub +
                      ".png</key><dict><key>frame</key><string>{{0,0},{64,32}}</string><key>offset</key><string>"
                      "{0,0}</string><key>rotated</key><false/><key>sourceSize</key><string>{64,32}</string></dict>"
                      "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName"
                      "</key><string>ui.png</string></dict></dict></plist>");
    }
    // The %s takes the frame name. With resourceType 1 the path names a frame from the loaded
    // sheet, which is why the image must come out 64 wide.
    const std::string layout = std::string("{\"version\": \"1.2.0.1\", \"textures\": [\"sheet.plist\"], ") +
                               "\"widgetTree\": {\"classname\": \"ImageView\", \"options\": {\"fileNameData\": " +
                               "{\"resourceType\": 1, \"path\": \"%s.png\"}}}}";
    for (const char* sub : {"one", "two"}) {
        char text[512];
        // 512 bytes holds the layout text with "one" or "two" put in.
        std::snprintf(text, sizeof text, layout.c_str(), sub);
        Widget* image = read(std::string(sub) + "/screen.json", text);
        ASSERT_NE(image, nullptr) << sub;
        EXPECT_EQ(GUIReader::instance()->getFilePath(), dir.path() + "/" + sub + "/");
        EXPECT_NE(VeSpriteFrameCache::instance()->getSpriteFrameByName((std::string(sub) + ".png").c_str()), nullptr)
            << sub;
        EXPECT_FLOAT_EQ(image->getSize().width, 64) << "the image view shows the frame of its own sheet";
    }
}

// Image names are relative to the layout's folder and may climb within the resource folder
// (here the fixture directory); absolute names, names holding a NUL and names that climb out of
// every resource folder are refused, each with one line naming the layout and the name.
TEST_F(LayoutFileTest, ImageNamesMayClimbOnlyWithinTheResourceFolders)
{
    // A layout with a single ImageView at (300, 300) whose image path, with resourceType 0, is a
    // file name relative to the layout's folder.
    auto image = [](const std::string& path) {
        return "{\"version\": \"1.2.0.1\", \"widgetTree\": {\"classname\": \"ImageView\", \"options\": {\"x\": 300,"
               " \"y\": 300, \"fileNameData\": {\"resourceType\": 0, \"path\": \"" + path + "\"}}}}";
    };
    // From ui/panel, "../../img" climbs to img/red64x32.png at the fixture root, which is still
    // inside the resource folder.
    const std::string climbing = dir.write("ui/panel/climb.json", image("../../img/red64x32.png"));
    Widget* drawn = GUIReader::instance()->widgetFromJsonFile(climbing.c_str());
    ASSERT_NE(drawn, nullptr);
    EXPECT_FLOAT_EQ(drawn->getSize().width, 64);
    group->addWidget(drawn);
    // A 64×32 image centred on (300, 300) covers x 268–332 and y 284–316; the probed box 272–328
    // by 288–312 lies inside it.
    EXPECT_TRUE(areaIs(frame(1), 272, 288, 56, 24, kRed)) << "drawn centred on (300, 300)";
    drawn->removeFromParent();

    const struct {
        const char* name;
        std::string path;
        std::string logged;
    } refused[] = {
        {"out of the fixture folder", "../../../outside.png", "\"../../../outside.png\" leads outside"},
        {"absolute", dir.path() + "/img/red64x32.png", "is absolute"},
        {"with a NUL", "red64x32.png\\u0000../x", "holds a NUL"},
    };
    for (const auto& r : refused) {
        const std::string path = dir.write("ui/panel/refused.json", image(r.path));
        ::testing::internal::CaptureStderr();
        Widget* w = GUIReader::instance()->widgetFromJsonFile(path.c_str());
        const std::string err = ::testing::internal::GetCapturedStderr();
        ASSERT_NE(w, nullptr) << r.name;
        EXPECT_FLOAT_EQ(w->getSize().width, 0) << r.name << ": nothing loaded";
        // Exactly one line is logged, and it starts with the layout's path followed by ': resource
        // name "'.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << r.name << ": " << err;
        EXPECT_EQ(err.rfind(path + ": resource name \"", 0), 0u) << r.name << ": " << err;
        EXPECT_NE(err.find(r.logged), std::string::npos) << r.name << ": " << err;
    }
}

TEST_F(LayoutFileTest, DesignSizeAndRootSize)
{
    const struct {
        const char* top;
        const char* rootOptions;
        float width, height;
    } cases[] = {
        {"\"designWidth\": 960, \"designHeight\": 640", "{}", 960, 640},
        {"\"designWidth\": 960, \"designHeight\": 640", "{\"width\": 100, \"height\": 50}", 100, 50},
        {"\"designHeight\": 640", "{}", 0, 640},
    };
    for (const auto& c : cases) {
        Widget* root = read("size.json", std::string("{\"version\": \"1.2.0.1\", ") + c.top +
                                             ", \"widgetTree\": {\"classname\": \"Layout\", \"options\": " +
                                             c.rootOptions + "}}");
        ASSERT_NE(root, nullptr) << c.top;
        EXPECT_FLOAT_EQ(root->getSize().width, c.width) << c.top << c.rootOptions;
        EXPECT_FLOAT_EQ(root->getSize().height, c.height) << c.top << c.rootOptions;
    }
}

// Cells of a list are built from one layout again and again: the file is parsed once while
// it stays the same; a replaced file is read anew and a removed one is not served.
TEST_F(LayoutFileTest, RepeatedReadsParseTheFileOnceUntilItChanges)
{
    // A cell layout of the given width holding a Button "go" at x 5.
    auto cellLayout = [](int width) {
        return "{\"version\": \"1.2.0.1\", \"widgetTree\": {\"classname\": \"Layout\", \"options\": {\"name\": "
               "\"cell\", \"width\": " + std::to_string(width) + ", \"height\": 20}, \"children\": [{\"classname\": "
               "\"Button\", \"options\": {\"name\": \"go\", \"x\": 5}}]}}";
    };
    GUIReader* reader = GUIReader::instance();
    const std::string path = dir.write("cell.json", cellLayout(30));
    // Only the difference from this starting count is checked, so parses made by earlier tests do
    // not matter.
    const unsigned long before = reader->getParsedFileCount();
    std::vector<Widget*> cells;
    for (int i = 0; i < 8; ++i) {
        Widget* cell = reader->widgetFromJsonFile(path.c_str());
        ASSERT_NE(cell, nullptr);
        EXPECT_FLOAT_EQ(cell->getSize().width, 30);
        Widget* go = findWidgetByName(cell, "go");
        ASSERT_NE(go, nullptr);
        EXPECT_FLOAT_EQ(go->getPosition().x, 5);
        cells.push_back(cell);
    }
    EXPECT_EQ(reader->getParsedFileCount() - before, 1u);
    // Each read gives a distinct tree even though the file was parsed once.
    for (size_t i = 1; i < cells.size(); ++i) EXPECT_NE(cells[i], cells[0]) << "every read builds its own tree";

    // Replaced the way the resource update installs files: a new file renamed into place.
    ASSERT_EQ(std::rename(dir.write("cell.tmp", cellLayout(40)).c_str(), path.c_str()), 0);
    Widget* changed = reader->widgetFromJsonFile(path.c_str());
    ASSERT_NE(changed, nullptr);
    EXPECT_FLOAT_EQ(changed->getSize().width, 40);
    EXPECT_EQ(reader->getParsedFileCount() - before, 2u);

    // Emptying the cache forces a third parse of the unchanged file.
    reader->purgeCachedLayouts();
    ASSERT_NE(reader->widgetFromJsonFile(path.c_str()), nullptr);
    EXPECT_EQ(reader->getParsedFileCount() - before, 3u) << "read again after the cache was emptied";

    ASSERT_EQ(std::remove(path.c_str()), 0);
    // After removal the read gives null, although a parsed copy of the file existed.
    EXPECT_EQ(reader->widgetFromJsonFile(path.c_str()), nullptr);
}

TEST_F(LayoutFileTest, TextFormsOfAFileReadAsWritten)
{
    // The JSON escapes decode to "r", the UTF-8 bytes C3 A9, a quote and "t", and the label text
    // gets a real newline between a and b.
    const std::string tree = "{\"version\": \"1.2.0.1\", \"widgetTree\": {\"classname\": \"Layout\", \"options\": "
                             "{\"name\": \"r\\u00e9\\\"t\"}, \"children\": [{\"classname\": \"Label\", \"options\": "
                             "{\"name\": \"l\", \"text\": \"a\\nb\"}}]}}";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"plain", tree},
        {"byte order mark", "\xEF\xBB\xBF" + tree},
        {"ends at a zero byte", tree + std::string("\0{garbage", 10)},
    };
    for (const auto& c : cases) {
        GUIReader::instance()->purgeCachedLayouts();
        // Each text form is checked once as parsed and once as served from the cache.
        for (int read = 0; read < 2; ++read) {  // parsed, then from the cache
            Widget* root = this->read("forms.json", c.text);
            ASSERT_NE(root, nullptr) << c.name;
            EXPECT_STREQ(root->getName(), "r\xC3\xA9\"t") << c.name;
            auto* label = dynamic_cast<Label*>(byName(root, "l"));
            ASSERT_NE(label, nullptr) << c.name;
            EXPECT_STREQ(label->getStringValue(), "a\nb") << c.name;
        }
    }
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(read("forms.json", "\xEF\xBB\xBF{\"version\": x}"), nullptr);
    EXPECT_EQ(read("forms2.json", "{\"version\": x}"), nullptr);
    ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    // In "{\"version\": x}" the x sits at byte 12; the three bytes of the byte order mark move it
    // to 15, so the offset counts bytes of the file as written.
    EXPECT_NE(err.find("forms.json is not valid JSON (at byte 15)"), std::string::npos) << err;
    EXPECT_NE(err.find("forms2.json is not valid JSON (at byte 12)"), std::string::npos) << err;
}

TEST_F(LayoutFileTest, MalformedFilesLoadAsFarAsSoundOrGiveNull)
{
    const std::string deep = LayoutSamples::nested(300);
    const struct {
        const char* name;
        std::string text;
        bool gives;  // a root widget results
        const char* stdoutLine;
    } cases[] = {
        {"empty", "", false, "read json file[%s] error!\n"},
        {"zero byte", std::string("\0{}", 3), false, "read json file[%s] error!\n"},
        {"not JSON", "{\"version\": \"1.2.0.1\", \"widgetTree\": {", false, "read json file[%s] error!\n"},
        {"older format", "{\"version\": \"0.2.4.9\", \"widgetTree\": {\"classname\": \"Layout\"}}", false, nullptr},
        {"no version", "{\"widgetTree\": {\"classname\": \"Layout\"}}", false, nullptr},
        {"no tree", "{\"version\": \"1.2.0.1\", \"designWidth\": 10, \"designHeight\": 10}", false,
         "read json file[%s] error!\n"},
        {"root of unknown class", "{\"version\": \"1.2.0.1\", \"widgetTree\": {\"classname\": \"Nope\"}}", false, nullptr},
        {"top level not an object", "[1, 2, 3]", false, nullptr},
        {"wrong types everywhere",
         "{\"version\": \"1.2.0.1\", \"textures\": \"ui.plist\", \"designWidth\": \"x\", \"widgetTree\": {\"classname\":"
         " \"Layout\", \"options\": [], \"children\": {\"a\": 1}}, \"animation\": 5}",
         true, nullptr},
        {"children of every bad shape",
         "{\"version\": \"1.2.0.1\", \"widgetTree\": {\"classname\": \"ListView\", \"children\": [null, 1, \"x\", [],"
         " {\"classname\": 5}, {\"options\": {}}, {\"classname\": \"Label\", \"options\": {\"text\": \"ok\"}}]}}",
         true, nullptr},
        {"huge sizes", "{\"version\": \"1.2.0.1\", \"widgetTree\": {\"classname\": \"ScrollView\", \"options\": "
                       "{\"width\": 1e30, \"height\": -1e30, \"innerWidth\": 1e9, \"innerHeight\": 1e38, \"x\": 1e38}}}",
         true, nullptr},
        {"huge text boxes and font sizes",
         "{\"version\": \"1.2.0.1\", \"widgetTree\": {\"classname\": \"Layout\", \"children\": ["
         "{\"classname\": \"Label\", \"options\": {\"text\": \"a\", \"areaWidth\": 1e30, \"areaHeight\": -1e30}},"
         "{\"classname\": \"Label\", \"options\": {\"text\": \"a\", \"fontSize\": 2147483647}},"
         "{\"classname\": \"TextField\", \"options\": {\"text\": \"a\", \"areaWidth\": 3e38, \"areaHeight\": 1,"
         " \"fontSize\": -5, \"maxLengthEnable\": true, \"maxLength\": -1}}]}}",
         true, nullptr},
        {"deep nesting", deep, true, nullptr},
        {"sheet outside the layout dir",
         "{\"version\": \"1.2.0.1\", \"textures\": [\"../ui.plist\", \"/etc/passwd\"], \"widgetTree\": {\"classname\":"
         " \"Layout\"}}",
         true, nullptr},
    };
    for (const auto& c : cases) {
        const std::string path = dir.write("bad.json", c.text);
        ::testing::internal::CaptureStdout();
        // Stdout is captured around the read so the expected error line can be searched for in it.
        Widget* root = GUIReader::instance()->widgetFromJsonFile(path.c_str());
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(root != nullptr, c.gives) << c.name;
        if (c.stdoutLine) {
            char line[4096];
            // The expected line is formatted with the same path that was passed to the reader.
            std::snprintf(line, sizeof line, c.stdoutLine, path.c_str());
            EXPECT_NE(out.find(line), std::string::npos) << c.name << ": " << out;
        }
        if (root) {
            group->addWidget(root);
            frame(2);  // lays out and draws whatever was read
            root->removeFromParent();
        }
    }
    // The deepest widgets past the nesting limit are left out, the rest is kept.
    Widget* root = read("deep.json", deep);
    ASSERT_NE(root, nullptr);
    int depth = 0;
    // The walk follows the first child at each level, so depth counts the levels below the root:
    // 255 of them.
    for (Widget* w = root; w && w->getChildren()->count() > 0; w = static_cast<Widget*>(w->getChildren()->objectAtIndex(0)))
        ++depth;
    EXPECT_EQ(depth, 255);

    // Files past the layout limit are refused from their size, before any of them is read:
    // also one larger than the file utilities would read at all.
    for (const std::uintmax_t size : {std::uintmax_t(GUIReader::kMaxLayoutBytes) + 1, std::uintmax_t(300) << 20}) {
        const std::string path = dir.write("huge.json", "{\"version\": \"1.2.0.1\"}");
        std::filesystem::resize_file(path, size);  // sparse: nothing to read but zeros
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(GUIReader::instance()->widgetFromJsonFile(path.c_str()), nullptr) << size;
        const std::string out = ::testing::internal::GetCapturedStdout();
        const std::string err = ::testing::internal::GetCapturedStderr();
        // The size refusal goes to stderr, and the usual read error still goes to stdout.
        EXPECT_NE(err.find("is larger than"), std::string::npos) << size << ": " << err;
        EXPECT_NE(out.find("read json file["), std::string::npos) << size;
    }

    // A missing file: null, the message with the name as passed, the directory still taken.
    ::testing::internal::CaptureStdout();
    // Stdout must hold exactly one line, showing the path as passed; the reader still records that
    // path's directory even though it does not exist.
    EXPECT_EQ(GUIReader::instance()->widgetFromJsonFile((dir.path() + "/nowhere/missing.json").c_str()), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "read json file[" + dir.path() + "/nowhere/missing.json] error!\n");
    EXPECT_EQ(GUIReader::instance()->getFilePath(), dir.path() + "/nowhere/");
}

} // namespace
} // namespace ve::test::ui
