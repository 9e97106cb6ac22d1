/*
 * Builds every picture the widget tests load from two static tables, writes them as PNGs plus a
 * sheet plist into a temporary directory, and runs the shared UI fixture. Picture::colourAt is the
 * one source of pixel colours: writeFixtures paints the sheet, the plain images and the digit
 * strip through it, and tests check readback against the same tables. UITest::SetUp runs
 * GLDirectorTest::SetUp first, then writes the fixtures, loads the sheet and images into the
 * caches with nearest filtering and adds a touch group to the scene; TearDown purges both caches.
 * frame, tick and advanceClock step a fixed clock, 20 ms a frame, which the director reads through
 * the time source SetUp installs.
 */
#include "tests/engine/ui/UIFixtures.h"

#include "engine/render/VeTexture2D.h"
#include "engine/render/VeTextureCache.h"
#include "engine/sprites/VeSpriteFrame.h"
#include "engine/sprites/VeSpriteFrameCache.h"
#include "platform/image/Image.h"
#include "tests/engine/label/BMFontFixture.h"

#include <cstdint>
#include <stdexcept>

namespace ve::test::ui {

Rgba Picture::colourAt(int x, int y) const
{
    // The corner is tested first, so the corner square wins where it overlaps the border; with
    // cornerSize 0 this never matches. For panel9_rot (border 10, corner 10): (5,5) is white,
    // (5,15) yellow, (15,15) magenta.
    if (x < cornerSize && y < cornerSize) return corner;
    // Each border is measured from its own edge: with width 30 and borderWidth 10, columns 0..9
    // and 20..29 are border.
    if (x < borderWidth || y < borderWidth || x >= width - borderWidth || y >= height - borderWidth) return border;
    return fill;
}

const std::vector<SheetFrame>& sheetFrames()
{
    // Built once on first call. Positions must keep frames apart and inside the 512 x 256 sheet,
    // because writeFixtures paints them in this order and a later frame would overwrite an earlier
    // one.
    static const std::vector<SheetFrame> frames = {
        {{"btn_n.png", 64, 32, kRed}, 0, 0, false},
        {{"btn_p.png", 64, 32, kGreen}, 64, 0, false},
        {{"btn_d.png", 64, 32, kBlue}, 128, 0, false},
        {{"item.png", 40, 40, kCyan}, 192, 0, false},
        {{"panel9.png", 30, 30, kMagenta, kYellow, 10}, 0, 40, false},
        // Stored turned; the corner square shows that it is drawn upright again.
        {{"panel9_rot.png", 30, 30, kMagenta, kYellow, 10, kWhite, 10}, 40, 40, true},
        // A 60 x 30 nine-slice with 10-point borders, stored turned (30 wide, 60 high in the sheet).
        {{"wide9_rot.png", 60, 30, kMagenta, kYellow, 10, kWhite, 10}, 80, 40, true},
        // Bars, slider ball and check box states.
        {{"bar.png", 200, 20, kBlue}, 0, 128, false},
        {{"progress.png", 300, 20, kGreen}, 0, 150, false},
        {{"ball_n.png", 20, 20, kRed}, 300, 128, false},
        {{"ball_p.png", 20, 20, kYellow}, 320, 128, false},
        {{"ball_d.png", 20, 20, kWhite}, 340, 128, false},
        {{"cb_bg.png", 32, 32, kBlue}, 0, 180, false},
        {{"cb_bg_sel.png", 32, 32, kCyan}, 40, 180, false},
        {{"cb_cross.png", 16, 16, kRed}, 80, 180, false},
        {{"cb_bg_dis.png", 32, 32, kWhite}, 100, 180, false},
        {{"cb_cross_dis.png", 16, 16, kMagenta}, 140, 180, false},
    };
    return frames;
}

const SheetFrame& sheetFrame(const std::string& name)
{
    for (const SheetFrame& f : sheetFrames()) {
        // Linear search; with a duplicate name the first entry wins.
        if (name == f.picture.name) return f;
    }
    // An unknown name throws, so a mistyped name fails the test with the name in the message.
    throw std::out_of_range("no sheet frame " + name);
}

const std::vector<Picture>& plainImages()
{
    static const std::vector<Picture> images = {
        {"red64x32.png", 64, 32, kRed},
        {"blue200.png", 200, 200, kBlue},
        {"green200.png", 200, 200, kGreen},
        {"nine30.png", 30, 30, kMagenta, kYellow, 10},
    };
    return images;
}

const Picture& plainImage(const std::string& name)
{
    for (const Picture& p : plainImages()) {
        if (name == p.name) return p;
    }
    throw std::out_of_range("no image " + name);
}

Rgba digitColour(int digit)
{
    // digit % 10 keeps 10..19 in range (12 gives index 2); the digit must not be negative, or the
    // remainder indexes before the array.
    static const Rgba colours[10] = {kRed, kGreen, kBlue, kYellow, kMagenta, kCyan, kWhite,
                                     {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    return colours[digit % 10];
}

namespace {

// An RGBA8 buffer, row major with the top row first, starting as all zero (transparent black).
struct Canvas {
    int width, height;
    std::vector<std::uint8_t> rgba;
    Canvas(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w * h * 4), 0) {}
    void set(int x, int y, Rgba c)
    {
        // Byte offset (y * width + x) * 4, with no bounds check, so callers keep x and y inside;
        // (3,1) on a 512-wide canvas is byte 2060.
        std::uint8_t* p = &rgba[static_cast<size_t>((y * width + x) * 4)];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }
    std::vector<std::uint8_t> png() const
    {
        std::vector<std::uint8_t> out;
        std::string error;
        // An encoder failure becomes an exception carrying its message, so fixture setup fails
        // instead of writing a bad file.
        if (!platform::encodePng(rgba.data(), width, height, out, error)) throw std::runtime_error(error);
        return out;
    }
};

// An upright copy of the picture at its own size, used for the images under img/.
Canvas paint(const Picture& p)
{
    Canvas c(p.width, p.height);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) c.set(x, y, p.colourAt(x, y));
    }
    return c;
}

std::string plistEntry(const SheetFrame& f)
{
    const Picture& p = f.picture;
    const std::string size = "{" + std::to_string(p.width) + "," + std::to_string(p.height) + "}";
    // The frame rectangle gives the upright width and height even for turned frames, so wide9_rot
    // reads {{80,40},{60,30}} with rotated true while it fills 30 x 60 in the sheet. A zero offset
    // and sourceSize equal to size mean no trimming.
    return std::string("<key>") + p.name + "</key><dict><key>frame</key><string>{{" + std::to_string(f.x) + "," +
           std::to_string(f.y) + "}," + size + "}</string><key>offset</key><string>{0,0}</string>" +
           "<key>rotated</key>" + (f.rotated ? "<true/>" : "<false/>") + "<key>sourceSize</key><string>" + size +
           "</string></dict>";
}

} // namespace

FixtureFiles writeFixtures(const TempDir& dir)
{
    FixtureFiles files;
    files.dir = dir.path();

    Canvas sheet(512, 256);
    std::string entries;
    for (const SheetFrame& f : sheetFrames()) {
        const Picture& p = f.picture;
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                // Turned a quarter clockwise: the upright picture's left column becomes the
                // stored top row, read bottom to top.
                if (f.rotated) {
                    // Upright (x, y) goes to stored column height - 1 - y, row x; panel9_rot
                    // (height 30) puts its upright corner pixel (0,0) at sheet (69, 40).
                    sheet.set(f.x + (p.height - 1 - y), f.y + x, p.colourAt(x, y));
                } else {
                    sheet.set(f.x + x, f.y + y, p.colourAt(x, y));
                }
            }
        }
        entries += plistEntry(f);
    }
    files.sheetPng = dir.write("ui.png", sheet.png());
    files.sheetPlist = dir.write("ui.plist", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                             "<key>frames</key><dict>" +
                                                 entries +
                                                 "</dict><key>metadata</key><dict><key>format</key><integer>2"
                                                 "</integer><key>textureFileName</key><string>ui.png</string>"
                                                 "</dict></dict></plist>\n");

    // The returned path is not kept; FixtureFiles::image rebuilds it from dir and the name.
    for (const Picture& p : plainImages()) dir.write("img/" + std::string(p.name), paint(p).png());

    // A 200 x 30 strip; digit d fills columns 20d to 20d + 19, so digit 3 covers 60..79.
    Canvas digits(10 * kDigitWidth, kDigitHeight);
    for (int d = 0; d < 10; ++d) {
        for (int y = 0; y < kDigitHeight; ++y) {
            for (int x = 0; x < kDigitWidth; ++x) digits.set(d * kDigitWidth + x, y, digitColour(d));
        }
    }
    files.digitsPng = dir.write("digits.png", digits.png());
    files.fnt = writeSampleFont(dir.path());
    // An empty path means the font could not be written.
    if (files.fnt.empty()) throw std::runtime_error("cannot write the sample font");
    return files;
}

void UITest::SetUp()
{
    GLDirectorTest::SetUp();
    // If the base setup failed fatally, there is no usable director, so the rest is skipped.
    if (HasFatalFailure()) return;
    // Clears touches an earlier test may have left active.
    VeEGLViewProtocol::resetTouches();
    files = writeFixtures(dir);
    // The plist has to exist first, so this follows writeFixtures.
    VeSpriteFrameCache::instance()->addSpriteFramesWithFile(files.sheetPlist.c_str());
    VeSpriteFrame* frame = VeSpriteFrameCache::instance()->getSpriteFrameByName("btn_n.png");
    ASSERT_NE(frame, nullptr);
    // Nearest filtering: stretched pictures keep hard edges, so colours can be checked exactly.
    frame->getTexture()->setNearestFiltering();
    for (const Picture& p : plainImages()) {
        VeTexture2D* texture = VeTextureCache::instance()->addImage(files.image(p.name).c_str());
        ASSERT_NE(texture, nullptr) << p.name;
        texture->setNearestFiltering();
    }
    // Time moves only when advanceClock changes clockNow; the lambda captures this, so it reads
    // the live value.
    director->setTimeSource([this] { return clockNow; });
    group = ve::ui::TouchGroup::create();
    scene->addChild(group);
    // One loop pass before the test body, so the group is already in the running scene.
    director->mainLoop();
}

void UITest::TearDown()
{
    // Touches are reset before the base teardown; the caches are purged afterwards, so the next
    // test loads fresh textures.
    VeEGLViewProtocol::resetTouches();
    GLDirectorTest::TearDown();
    VeSpriteFrameCache::purge();
    VeTextureCache::purge();
}

} // namespace ve::test::ui

namespace ve::test::ui {

ve::ui::Layout* colourPanel(VeSize size, VeColor3B colour)
{
    ve::ui::Layout* p = ve::ui::Layout::create();
    p->setSize(size);
    p->setBackGroundColorType(ve::ui::LAYOUT_COLOR_SOLID);
    p->setBackGroundColor(colour);
    return p;
}

Frame UITest::frame(int count)
{
    // count - 1 undrawn-for-reading passes plus one read frame; frame(11) moves the clock 11 × 20
    // ms = 220 ms.
    for (int i = 1; i < count; ++i) tick();
    advanceClock();
    return drawFrame();
}

void UITest::tick()
{
    advanceClock();
    director->mainLoop();
}

void UITest::advanceClock()
{
    clockNow.tv_usec += kFrameMicros;
    // Carries into seconds: 980000 + 20000 gives tv_usec 0 and tv_sec + 1.
    if (clockNow.tv_usec >= 1000000) {
        clockNow.tv_usec -= 1000000;
        ++clockNow.tv_sec;
    }
}

} // namespace ve::test::ui
