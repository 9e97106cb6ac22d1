// The UI utilities and custom items: the grey copy in every pixel format (and drawn), the
// captioned menu button, the plist frame list and its looping animation, the random shake on
// a fixed source, the remembered account in save.xml, and the shared presentation tables.
#include "tests/Classes/common/ScreenTestSupport.h"

#include "Classes/common/GraySprite.h"
#include "Classes/common/MenuItemBtn.h"
#include "Classes/common/ScreenTables.h"
#include "Classes/common/UIUtil.h"
#include "Classes/core/SaveData.h"
#include "Classes/core/XmlMap.h"
#include "Classes/modules/LoginModule.h"
#include "cscommon/msg/netmsg.pb.h"
#include "engine/actions/VeActionMove.h"
#include "engine/label/VeLabelTTF.h"
#include "engine/menu/VeMenu.h"
#include "engine/sprites/VeSpriteFrameCache.h"
#include "platform/image/Image.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstring>

using namespace screentest;

namespace {

// One colour as four 8-bit channels, used to fill every pixel of a test image.
struct Pixel {
    std::uint8_t r, g, b, a;
};

// Reads the i-th 16-bit value of a packed output buffer in host byte order; memcpy avoids a
// misaligned read from the byte vector.
std::uint16_t at16(const std::vector<unsigned char>& bytes, size_t i)
{
    std::uint16_t v;
    std::memcpy(&v, bytes.data() + i * 2, 2);
    return v;
}

// A PNG of w x h pixels of one colour.
std::string writeImage(const ve::test::TempDir& dir, const std::string& name, int w, int h, Pixel p)
{
    // Pixels go row after row, four bytes each, so the buffer holds w * h * 4 bytes.
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < w * h; ++i)
        rgba.insert(rgba.end(), {p.r, p.g, p.b, p.a});
    std::string error;
    const std::string path = dir.file(name);
    // EXPECT rather than ASSERT because the helper returns a value; the writer's error text is
    // printed on failure and the path is returned either way.
    EXPECT_TRUE(ve::platform::writePngFile(path, rgba.data(), w, h, error)) << error;
    return path;
}

// Searches the raw bytes of the whole file for the text, so a plain password anywhere in the file
// is caught, even inside markup.
bool fileHolds(const std::string& path, const std::string& text)
{
    const std::vector<std::uint8_t> bytes = ve::test::TempDir::read(path);
    return std::string(bytes.begin(), bytes.end()).find(text) != std::string::npos;
}

// Every fixture test starts from a plain running scene; SetUp stops early if the base setup
// already failed fatally.
class UtilitiesTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        runPlainScene();
    }
    void TearDown() override
    {
        // The default alpha pixel format is static engine state that several tests change, so it
        // is set back to RGBA8888 before the next test runs.
        ve::VeTexture2D::setDefaultAlphaPixelFormat(ve::kVeTexture2DPixelFormat_RGBA8888);
        ScreenTest::TearDown();
    }
};

} // namespace

TEST(GraySpritePixels, EveryFormatTakesTheWeightedGrey)
{
    // White, pure red, green and blue, mid grey with some alpha.
    const std::vector<unsigned char> rgba = {255, 255, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255,
                                             0,   0,   255, 255, 128, 128, 128, 200};
    // The expected grey for each input pixel: pure red gives 76, green 149 and blue 29, so green
    // weighs most and blue least; white stays 255 and the mid grey gives 127.
    const int grey8[] = {255, 76, 149, 29, 127};
    using F = ve::VeTexture2DPixelFormat;

    // The third argument is the input's bytes per pixel (4 here). RGBA8888 output puts the grey in
    // all three colour bytes and copies the alpha unchanged.
    std::vector<unsigned char> out = GraySprite::greyPixels(rgba.data(), 5, 4, ve::kVeTexture2DPixelFormat_RGBA8888);
    ASSERT_EQ(out.size(), 20u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(out[i * 4], grey8[i]) << i;
        EXPECT_EQ(out[i * 4 + 1], grey8[i]);
        EXPECT_EQ(out[i * 4 + 2], grey8[i]);
        EXPECT_EQ(out[i * 4 + 3], rgba[i * 4 + 3]);
    }
    // RGB888 output drops alpha and takes three bytes a pixel, so five pixels give 15 bytes; the
    // middle byte of each is checked.
    out = GraySprite::greyPixels(rgba.data(), 5, 4, ve::kVeTexture2DPixelFormat_RGB888);
    ASSERT_EQ(out.size(), 15u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(out[i * 3 + 1], grey8[i]) << i;
    // Without alpha the input is three bytes a pixel.
    const std::vector<unsigned char> rgb = {255, 0, 0, 128, 128, 128};
    out = GraySprite::greyPixels(rgb.data(), 2, 3, ve::kVeTexture2DPixelFormat_RGB888);
    EXPECT_EQ(out, (std::vector<unsigned char>{76, 76, 76, 127, 127, 127}));

    // 16-bit formats: the grey in every colour field, nothing spilling into the next.
    const struct {
        F format;
        // Worked RGB565 value for red: 76 >> 3 = 9 in the 5-bit fields and 76 >> 2 = 19 in the
        // 6-bit field, so (9 << 11) | (19 << 5) | 9 = 0x4A69. For RGBA4444, 76 >> 4 = 4 gives
        // 0x444F, and the mid grey's alpha 200 >> 4 = 12 gives the C in 0x777C. For RGB5A1 the top
        // bit of alpha sets the low bit, which is 1 for both 255 and 200.
        std::uint16_t want[5];
    } rows[] = {
        {ve::kVeTexture2DPixelFormat_RGB565, {0xFFFF, 0x4A69, 0x94B2, 0x18E3, 0x7BEF}},
        {ve::kVeTexture2DPixelFormat_RGBA4444, {0xFFFF, 0x444F, 0x888F, 0x111F, 0x777C}},
        {ve::kVeTexture2DPixelFormat_RGB5A1,
         {0xFFFF, (9 << 11) | (9 << 6) | (9 << 1) | 1, (18 << 11) | (18 << 6) | (18 << 1) | 1,
          (3 << 11) | (3 << 6) | (3 << 1) | 1, (15 << 11) | (15 << 6) | (15 << 1) | 1}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.format);
        out = GraySprite::greyPixels(rgba.data(), 5, 4, row.format);
        // Every 16-bit format packs a pixel into two bytes, so five pixels give ten.
        ASSERT_EQ(out.size(), 10u);
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ(at16(out, i), row.want[i]) << i;
    }
    // A8 keeps only the alpha channel, one byte a pixel, so no grey is computed.
    out = GraySprite::greyPixels(rgba.data(), 5, 4, ve::kVeTexture2DPixelFormat_A8);
    EXPECT_EQ(out, (std::vector<unsigned char>{255, 255, 255, 255, 200}));
    // Formats without a grey form fall back to 32-bit.
    EXPECT_EQ(GraySprite::supportedFormat(ve::kVeTexture2DPixelFormat_AI88), ve::kVeTexture2DPixelFormat_RGBA8888);

    // Without alpha the choice depends only on the second argument: 8 gives RGB888 and 5 gives
    // RGB565. With alpha it follows the engine's default alpha format, as the next lines show.
    EXPECT_EQ(GraySprite::greyFormat(false, 8), ve::kVeTexture2DPixelFormat_RGB888);
    EXPECT_EQ(GraySprite::greyFormat(false, 5), ve::kVeTexture2DPixelFormat_RGB565);
    ve::VeTexture2D::setDefaultAlphaPixelFormat(ve::kVeTexture2DPixelFormat_RGBA4444);
    EXPECT_EQ(GraySprite::greyFormat(true, 8), ve::kVeTexture2DPixelFormat_RGBA4444);
    ve::VeTexture2D::setDefaultAlphaPixelFormat(ve::kVeTexture2DPixelFormat_RGBA8888);
    EXPECT_EQ(GraySprite::greyFormat(true, 8), ve::kVeTexture2DPixelFormat_RGBA8888);
}

// Drawn on the GL surface in every format the engine may be configured to give images with
// alpha: a pure red picture shows grey.
TEST_F(UtilitiesTest, GraySpriteDrawsGreyInEveryFormat)
{
    // An 8 x 8 opaque red PNG; its grey is 76 before any format loses bits.
    const std::string red = writeImage(dir, "red.png", 8, 8, {255, 0, 0, 255});
    const struct {
        ve::VeTexture2DPixelFormat format;
        // The grey expected on screen once the format has dropped bits: RGBA4444 keeps 76 >> 4 =
        // 4, widened to 4 * 17 = 68, and RGB5A1 keeps 9 of 31, widened to 9 * 255 / 31 = 74. The
        // tolerance of 10 also covers RGB565's widening.
        int grey;
    } rows[] = {
        {ve::kVeTexture2DPixelFormat_RGBA8888, 76},
        {ve::kVeTexture2DPixelFormat_RGB888, 76},
        {ve::kVeTexture2DPixelFormat_RGB565, 76},
        {ve::kVeTexture2DPixelFormat_RGBA4444, 4 * 17},
        {ve::kVeTexture2DPixelFormat_RGB5A1, 9 * 255 / 31},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.format);
        ve::VeTexture2D::setDefaultAlphaPixelFormat(row.format);
        GraySprite* sprite = GraySprite::create(red.c_str());
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getTexture()->getPixelFormat(), row.format);
        // Scaled by 10, the picture covers 80 x 80 pixels around (512, 307), so the 24 x 24 sample
        // box centred on that point lies wholly inside it.
        sprite->setScale(10);
        sprite->setPosition(ve::VePoint(512, 307));
        scene->addChild(sprite);
        frame();
        const ve::test::Frame shot = readBack();
        EXPECT_TRUE(ve::test::regionMatches(shot, {500, 295, 24, 24},
                                            {static_cast<std::uint8_t>(row.grey), static_cast<std::uint8_t>(row.grey),
                                             static_cast<std::uint8_t>(row.grey), 255},
                                            10));
        // Removed so that each row's sprite is drawn and read back on its own.
        sprite->removeFromParent();
    }
    // A path that cannot be loaded gives null from create, and the failure is logged with the
    // path.
    EXPECT_EQ(GraySprite::create("no/such.png"), nullptr);
    EXPECT_TRUE(logged("grey sprite: image no/such.png cannot be loaded"));
}

TEST_F(UtilitiesTest, MenuItemBtnShrinksItsImageWhilePressedAndGreysWhenDisabled)
{
    int activated = 0;
    // menu_selector needs a VeObject subclass; the callback counts activations through a pointer
    // to a local counter.
    struct Target : ve::VeObject {
        int* count;
        void onPress(ve::VeObject*) { ++*count; }
    } target;
    target.count = &activated;
    MenuItemBtn* button = MenuItemBtn::create("gameui/button.png", &target, menu_selector(Target::onPress));
    ASSERT_NE(button, nullptr);
    // The caption is set twice to show that the second replaces the first: each image then holds
    // exactly one label.
    button->setCaption("First", 24);
    button->setCaption("Second", 24);
    for (ve::VeNode* image : {button->getNormalImage(), button->getDisabledImage()}) {
        std::vector<ve::VeLabelTTF*> captions = childrenOf<ve::VeLabelTTF>(image);
        ASSERT_EQ(captions.size(), 1u);
        EXPECT_EQ(std::string(captions[0]->getString()), "Second");
        // The caption sits at half the button's width, and the same label is placed on both the
        // normal and the disabled image.
        EXPECT_EQ(captions[0]->getPosition().x, button->getContentSize().width / 2);
        EXPECT_TRUE(captions[0]->getColor() == (ve::VeColor3B{255, 255, 204}));
    }
    EXPECT_NE(dynamic_cast<GraySprite*>(button->getDisabledImage()), nullptr);
    EXPECT_TRUE(button->getNormalImage()->isVisible());
    EXPECT_FALSE(button->getDisabledImage()->isVisible());

    ve::VeMenu* menu = ve::VeMenu::create(button, nullptr);
    scene->addChild(menu);
    frame();
    const ve::VePoint at = centreOf(button);
    touchDown(at);
    // While the touch is held, only the image shrinks to 0.9. The item itself stays at scale 1, so
    // the area that takes the touch does not shrink under the finger.
    runFor(0.1f);
    EXPECT_FLOAT_EQ(button->getNormalImage()->getScale(), 0.9f);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);   // the item keeps its touch area
    touchUp(at);
    runFor(0.1f);
    EXPECT_FLOAT_EQ(button->getNormalImage()->getScale(), 1.0f);
    // The selector fires once, on release over the item, not on press.
    EXPECT_EQ(activated, 1);

    // Disabling swaps which image is visible, and a tap while disabled leaves the count at 1.
    button->setEnabled(false);
    EXPECT_FALSE(button->getNormalImage()->isVisible());
    EXPECT_TRUE(button->getDisabledImage()->isVisible());
    tap(at);
    EXPECT_EQ(activated, 1);
    button->setEnabled(true);
    EXPECT_TRUE(button->getNormalImage()->isVisible());
    EXPECT_FALSE(button->getDisabledImage()->isVisible());

    // A missing image makes create return null and logs the path.
    EXPECT_EQ(MenuItemBtn::create("gameui/none.png", &target, menu_selector(Target::onPress)), nullptr);
    EXPECT_TRUE(logged("menu item image gameui/none.png cannot be loaded"));
}

TEST_F(UtilitiesTest, PlistFrameListsAndTheirFaults)
{
    // A format-2 sprite sheet template; %FRAMES% is replaced with the frame entries.
    const std::string sheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
<key>frames</key><dict>
%FRAMES%
</dict>
<key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>
)";
    // Builds one frame entry: a 4 x 4 cell at x, not rotated, with no offset.
    auto frame = [](const char* name, int x) {
        return std::string("<key>") + name + "</key><dict><key>frame</key><string>{{" + std::to_string(x) +
               ",0},{4,4}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
               "<key>sourceSize</key><string>{4,4}</string></dict>\n";
    };
    // The names are given out of numeric order, so the result must keep file order, not sort the
    // names.
    std::string frames = frame("walk3.png", 0) + frame("walk1.png", 4) + frame("walk2.png", 8);
    std::string text = sheet;
    // 8 is the length of "%FRAMES%".
    text.replace(text.find("%FRAMES%"), 8, frames);
    const std::string good = dir.write("walk.plist", text);
    EXPECT_EQ(getPlistFrames(good), (std::vector<std::string>{"walk3.png", "walk1.png", "walk2.png"}));

    // A truncated file, a root that is an array, and a dict with no frames key all give an empty
    // list.
    EXPECT_TRUE(getPlistFrames(dir.write("broken.plist", "<plist><dict><key>frames")).empty());
    EXPECT_TRUE(getPlistFrames(dir.write("array.plist", "<plist><array/></plist>")).empty());
    EXPECT_TRUE(getPlistFrames(dir.write("empty.plist", "<plist><dict/></plist>")).empty());
    // The log is cleared so that only this case's message can match; a file with metadata but no
    // frames is reported as not a sprite sheet.
    logLines.clear();
    EXPECT_TRUE(getPlistFrames(dir.write("other.plist", "<plist><dict><key>metadata</key><dict/></dict></plist>")).empty());
    EXPECT_TRUE(logged("is not a sprite sheet"));
    logLines.clear();
    // A path that was never written gives an empty list and a "cannot be read" message.
    EXPECT_TRUE(getPlistFrames(dir.file("missing.plist")).empty());
    EXPECT_TRUE(logged("missing.plist cannot be read"));
}

TEST_F(UtilitiesTest, PlistAnimationLoopsThroughTheSheetInFileOrder)
{
    // Three 4 x 4 cells side by side: red, green, blue.
    std::vector<std::uint8_t> rgba;
    // A 12 x 4 image in three 4-pixel-wide columns: red for x 0 to 3, green for 4 to 7, blue for 8
    // to 11.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 12; ++x)
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x < 4 ? 255 : 0), static_cast<std::uint8_t>(x >= 4 && x < 8 ? 255 : 0),
                                     static_cast<std::uint8_t>(x >= 8 ? 255 : 0), 255});
    std::string error;
    ASSERT_TRUE(ve::platform::writePngFile(dir.file("cells.png"), rgba.data(), 12, 4, error)) << error;
    std::string plist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>)";
    // The entries are listed blue, red, green, which is neither alphabetical nor left to right, so
    // the animation's order can only come from the file.
    for (const auto& [name, x] : {std::pair{"c_blue.png", 8}, {"c_red.png", 0}, {"c_green.png", 4}})
        plist += std::string("<key>") + name + "</key><dict><key>frame</key><string>{{" + std::to_string(x) +
                 ",0},{4,4}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                 "<key>sourceSize</key><string>{4,4}</string></dict>";
    plist += R"(</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>)";
    const std::string sheet = dir.write("cells.plist", plist);

    // The first argument is the plist and the second is the texture image its frames cut from.
    ve::VeSprite* sprite = createPlistAnimation(sheet, dir.file("cells.png"));
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(ve::VePoint(512, 307));
    sprite->setScale(20);
    scene->addChild(sprite);
    ve::VeSpriteFrameCache* cache = ve::VeSpriteFrameCache::instance();
    // Each 0.1 s step shows the next name in file order; the fourth check comes back to blue,
    // which shows the animation loops.
    const char* order[] = {"c_blue.png", "c_red.png", "c_green.png", "c_blue.png"};
    // A short first frame starts the animation before the first check.
    frame(0.01f);
    for (const char* name : order) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(sprite->isFrameDisplayed(cache->getSpriteFrameByName(name)));
        frame(0.1f);
    }
}

TEST_F(UtilitiesTest, ShakeDrawsItsChanceFromTheSourceAndEndsWhereItWasTold)
{
    // Taken together, the rows show a draw scaled to 0..100 and the shake running when that value
    // is at most the percent. A draw of 2^30 gives 50; 1099511627 gives 51, which fails 50;
    // 21474837 gives 1, which fails 0; a draw of 0 passes 0 but not -1.
    const struct {
        int draw;
        int percent;
        bool shakes;
    } rows[] = {
        {2147483647, 100, true},   // the top draw rounds to 100: still shakes
        {0, 0, true},
        {21474837, 0, false},      // 1 in 100
        {0, -1, false},
        {1073741824, 50, true},
        {1099511627, 50, false},   // 51
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.draw);
        // A fixed draw makes each row's outcome certain.
        setShakeRandomSource([&] { return row.draw; });
        ve::VeNode* node = ve::VeNode::create();
        scene->addChild(node);
        node->setPosition(ve::VePoint(40, 40));
        // A slow move that runs first; when the shake runs, the node ends at the shake's point and
        // not on this move's path.
        node->runAction(ve::VeMoveTo::create(10.0f, ve::VePoint(900, 40)));
        // The arguments are the duration, the point where the node must end, and the percent
        // chance.
        runShakeAction(node, 0.2f, ve::VePoint(100, 200), row.percent);
        // Actions take their first step a frame after they start.
        runFor(0.25f + kFrame);
        if (!row.shakes) {
            EXPECT_GT(node->getPosition().x, 40);   // its own move goes on
            node->removeFromParent();
            continue;
        }
        // A quarter second in, x is already at the target.
        EXPECT_NEAR(node->getPosition().x, 100, 0.5);
        EXPECT_NEAR(node->getPosition().y, 191, 0.5);   // the first move: 9 points down
        // Once the shake has finished, the node stands exactly on the given point.
        runFor(0.25f);
        EXPECT_EQ(node->getPosition().x, 100);
        EXPECT_EQ(node->getPosition().y, 200);
        node->removeFromParent();
    }
}

// The remembered account: kept or forgotten as "saveaccount" says, the password sealed.
TEST_F(UtilitiesTest, AccountStoreFollowsTheChoiceAndSealsThePassword)
{
    // The save files go into the test's own temporary directory; the trailing slash is needed
    // because the file name is appended to this path.
    ASSERT_TRUE(SaveData::instance().initIn(dir.path() + "/"));
    const std::string saveFile = dir.file(SaveData::FILE_NAME);
    const std::string password = "hunter2!";
    // Opens a fresh map on the file, so the value read is what reached disk, not what SaveData
    // holds in memory.
    auto onDisk = [&](const char* key) {
        XmlMap map;
        map.open(saveFile, true);
        return map.getValue(key);
    };
    // Sets the login step and then delivers a login-id message; msgLoginID is where the account is
    // kept or forgotten according to the saved choice.
    auto loginIdFor = [](int step) {
        LoginModule::instance().setLoginStep(step);
        SCLoginID pb;
        pb.set_loginid("id");
        SCLoginIDWraper msg;
        msg.init(pb);
        LoginModule::instance().msgLoginID(msg);
    };
    SaveData& save = SaveData::instance();
    // Per row: the saved choice, the login step, the name expected in memory after the message,
    // and whether the file was rewritten. An empty choice with a named login keeps the name only
    // in memory; "true" keeps it and writes it; any other text clears it and writes.
    const struct {
        const char* choice;
        int step;   // the login whose id arrives: 3 named, 5 anonymous
        const char* stored;
        bool written;
    } rows[] = {
        {"", 3, "alice", false},     // never chosen: kept for a named account, saved later
        {"", 5, "stale", false},     // never chosen, anonymous: left alone
        {"true", 3, "alice", true},
        {"false", 3, "", true},
        {"maybe", 3, "", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.choice) + "/" + std::to_string(row.step));
        // Each row starts from "stale" values saved to disk, so any change seen on disk must come
        // from the message.
        save.setStringValue(LoginModule::KEY_SAVE_ACCOUNT, row.choice);
        save.setStringValue(LoginModule::KEY_LOGIN_NAME, "stale");
        save.setStringValue(LoginModule::KEY_LOGIN_PW, "stale");
        ASSERT_TRUE(save.save());
        setLoginAccount("alice", password);
        EXPECT_EQ(getLoginName(), "alice");
        loginIdFor(row.step);
        // A step-5 login counts as account kind 2 and a step-3 login as kind 1.
        EXPECT_EQ(getLoginAccountKind(), row.step == 5 ? 2 : 1);
        EXPECT_EQ(save.getValue(LoginModule::KEY_LOGIN_NAME), row.stored);
        // In memory the password is plain whenever the name is kept; otherwise it matches the
        // cleared or stale name.
        EXPECT_EQ(save.getValue(LoginModule::KEY_LOGIN_PW),
                  std::string(row.stored) == "alice" ? password : std::string(row.stored));
        EXPECT_EQ(onDisk(LoginModule::KEY_LOGIN_NAME), row.written ? row.stored : "stale");
        // Whatever the row, the plain password never appears in the file's bytes.
        EXPECT_FALSE(fileHolds(saveFile, password));
    }
    // The settings switch saves through the same routine: on, the sealed password reaches the
    // file and opens again with the install key, which only its owner may read.
    save.setStringValue(LoginModule::KEY_SAVE_ACCOUNT, "true");
    saveLoginAccount();
    // On disk the password is stored sealed: present, but not as plain text, while SaveData still
    // gives back the plain value.
    const std::string sealed = onDisk(LoginModule::KEY_LOGIN_PW);
    EXPECT_FALSE(sealed.empty());
    EXPECT_EQ(sealed.find(password), std::string::npos);
    EXPECT_EQ(save.getValue(LoginModule::KEY_LOGIN_PW), password);
    // The key file must exist and carry owner-only read and write permissions (0600).
    struct stat keyStat {};
    ASSERT_EQ(::stat(dir.file(SaveData::KEY_FILE_NAME).c_str(), &keyStat), 0);
    EXPECT_EQ(keyStat.st_mode & 0777, 0600u);
    // The password must not appear in any log line either.
    for (const std::string& line : logLines)
        EXPECT_EQ(line.find(password), std::string::npos) << line;
    EXPECT_FALSE(fileHolds(saveFile, password));
    // The choice, the open save and the login step are shared singleton state, so they are reset
    // to keep them out of other tests.
    save.setStringValue(LoginModule::KEY_SAVE_ACCOUNT, "");
    save.close();
    LoginModule::instance().setLoginStep(0);
}

TEST(ScreenTables, QualityFramesAndJobNames)
{
    // The grade picks a letter (0 gives d, 2 gives b, 4 gives s) and the style becomes the suffix.
    EXPECT_EQ(qualityFrameImage(0, 1), "gameui/icon/bottom_d_1.png");
    EXPECT_EQ(qualityFrameImage(2, 2), "gameui/icon/bottom_b_2.png");
    EXPECT_EQ(qualityFrameImage(4, 1), "gameui/icon/bottom_s_1.png");
    // Grades -1 and 5 and styles 0 and 3 all give an empty path.
    for (const auto& [grade, style] : {std::pair{-1, 1}, {5, 1}, {0, 0}, {0, 3}})
        EXPECT_EQ(qualityFrameImage(grade, style), "") << grade << "/" << style;
    // Jobs 1 to 7 map to text keys; 0 and 8 give an empty key.
    EXPECT_EQ(jobNameKey(1), "jian_bing");
    EXPECT_EQ(jobNameKey(4), "qi_bing");
    EXPECT_EQ(jobNameKey(7), "kuang_zhan_shi");
    EXPECT_EQ(jobNameKey(0), "");
    EXPECT_EQ(jobNameKey(8), "");
}
