#pragma once
// Everything the widget tests draw, generated from one table into a temporary directory: the
// sprite sheet ui.png with its plist, the plain images under img/, and the character map
// digits.png. Pixel checks read their colours and sizes from the same table, so the pictures
// and the expectations cannot drift apart. Also the fixture that hosts a touch group on the
// shared GL surface (1024 x 614, one point per pixel).

#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TouchGroup.h"
#include "tests/engine/ResourceRoot.h"
#include "tests/engine/GLDirectorFixture.h"
#include "tests/support/TempDir.h"

#include <string>
#include <vector>

namespace ve::test::ui {

// Colours with channels 0 or 255 only: exact on every surface format.
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kYellow{255, 255, 0, 255};
constexpr Rgba kMagenta{255, 0, 255, 255};
constexpr Rgba kCyan{0, 255, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};

// One picture: a solid fill, optionally a border of another colour, optionally a distinct
// top-left corner square (so that a turned picture shows which way it was turned).
struct Picture {
    const char* name;
    int width, height;
    Rgba fill;
    Rgba border = kBlack;
    int borderWidth = 0;
    Rgba corner = kBlack;
    int cornerSize = 0;

    Rgba colourAt(int x, int y) const;  // upright, origin top left
};

// A frame of the sheet: its picture, where it sits in ui.png and whether it is stored turned
// a quarter clockwise.
struct SheetFrame {
    Picture picture;
    int x, y;
    bool rotated;
};

const std::vector<SheetFrame>& sheetFrames();
const SheetFrame& sheetFrame(const std::string& name);
const std::vector<Picture>& plainImages();  // written as img/<name>
const Picture& plainImage(const std::string& name);

// The character map: ten cells of kDigitWidth x kDigitHeight for '0'..'9', each its own colour.
constexpr int kDigitWidth = 20;
constexpr int kDigitHeight = 30;
Rgba digitColour(int digit);

// Writes every fixture under dir; answers the paths the tests load.
struct FixtureFiles {
    std::string sheetPlist;
    std::string sheetPng;
    std::string digitsPng;
    std::string fnt;  // the sample bitmap font of the label tests: 'A' red, 'B' green, 8 x 10 each
    std::string dir;
    std::string image(const std::string& name) const { return dir + "/img/" + name; }
};
FixtureFiles writeFixtures(const TempDir& dir);

// A touch group in the running scene, the sheet loaded into the sprite-frame cache, and
// helpers that speak GL coordinates (y up from the bottom edge).
class UITest : public GLDirectorTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Pixel at GL coordinates.
    Rgba pixel(const Frame& f, int x, int y) const { return f.at(x, f.height - 1 - y); }
    ::testing::AssertionResult colourAt(const Frame& f, int x, int y, Rgba want, int tolerance = 8) const
    {
        return regionMatches(f, Region{x, f.height - 1 - y, 1, 1}, want, tolerance);
    }
    // A region given in GL coordinates, lower-left corner (x, y).
    ::testing::AssertionResult areaIs(const Frame& f, int x, int y, int width, int height, Rgba want,
                                      int tolerance = 8) const
    {
        return regionMatches(f, Region{x, f.height - y - height, width, height}, want, tolerance);
    }
    // Touches at GL coordinates.
    void press(float x, float y, int id = 0) { touchBegan(id, x, static_cast<float>(h) - y); }
    void drag(float x, float y, int id = 0) { touchMoved(id, x, static_cast<float>(h) - y); }
    void lift(float x, float y, int id = 0) { touchEnded(id, x, static_cast<float>(h) - y); }
    void abort(float x, float y, int id = 0) { touchCancelled(id, x, static_cast<float>(h) - y); }

    // Frames of the fixed clock, 20 ms each, all drawn; the last one is read back.
    static constexpr long kFrameMicros = 20000;
    static constexpr float kFrameSeconds = 0.02f;
    Frame frame(int count = 1);
    void tick();
    void advanceClock();

    TempDir dir;
    ResourceRoot root{dir.path()};  // layouts name their images relative to their own folder
    FixtureFiles files;
    VeTimeval clockNow{1000, 0};
    ve::ui::TouchGroup* group = nullptr;
};

// Records the touch events a widget reports, in order.
class EventLog : public VeObject {
public:
    void onTouch(VeObject* sender, ve::ui::TouchEventType type)
    {
        events.push_back(static_cast<int>(type));
        senders.push_back(sender);
    }
    void listen(ve::ui::Widget* w) { w->addTouchEventListener(this, toucheventselector(EventLog::onTouch)); }
    std::vector<int> events;
    std::vector<VeObject*> senders;
};

// Records the events a scroll or list view reports, in order.
class ScrollLog : public VeObject {
public:
    void onScroll(VeObject*, ve::ui::ScrollviewEventType type) { events.push_back(static_cast<int>(type)); }
    std::vector<int> events;
};

// A container of the given size filled with one colour.
ve::ui::Layout* colourPanel(VeSize size, VeColor3B colour);

} // namespace ve::test::ui
