#pragma once
// The harness of the screen tests: the real director on the shared GL surface with the game's
// 1024 x 614 design, a virtual clock, the sample resources (assets/) through the file
// utilities, the text, level-up and tutorial rows the tests need from a small CSV fixture,
// touches and the back key through the real dispatchers, and the game log captured. Every test
// starts from an empty director, empty tables and unfilled screen slots, and leaves them so.
#include "engine/core/VeDirector.h"
#include "engine/core/VeTime.h"
#include "engine/layers/VeScene.h"
#include "engine/ui/Widget.h"
#include "tests/engine/InputInjection.h"
#include "tests/support/GLTestSupport.h"
#include "tests/support/TempDir.h"

#include <string>
#include <vector>

namespace ve {
class VeLabelTTF;
class VeMenu;
} // namespace ve

class GameMainScene;
class RuneCompoundUILayer;
class TipLayer;
namespace standin {
class HttpStandin;
}

namespace screentest {

std::string sourceDir();
// A fixture file of tests/Classes/common/fixtures.
std::string fixtureText(const std::string& name);

// One widget of a generated layout file: its class, name and rectangle (centre and size).
struct WidgetSpec {
    const char* kind;   // "Button", "Label", "ImageView" or "Layout"
    const char* name;
    float x, y, width, height;
    const char* parent = nullptr;   // another widget's name; the root when null
};
// A layout file (1024 x 614 design) whose root layout holds the widgets, in order.
std::string layoutJson(const std::string& rootName, const std::vector<WidgetSpec>& widgets);

class ScreenTest : public ve::test::GLTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    // A plain running scene (the overlays' own tests add them to it).
    void runPlainScene();
    // The game scene itself, started on the sample assets (server list from a loopback stand-in)
    // with the fixture rows loaded over the sample tables; null on failure (reported).
    GameMainScene* runGameScene();
    // The HTTP stand-in of runGameScene (server list, version note, manifest, files).
    standin::HttpStandin* updateServer();

    // One frame after `seconds` of virtual time.
    void frame(float seconds = kFrame);
    // Frames of 1/60 s (the last one shorter) until `seconds` have passed.
    void runFor(float seconds);

    // Touches at design points (y up), through the view and the touch dispatcher.
    void touchDown(const ve::VePoint& p, int id = 0);
    void touchMove(const ve::VePoint& p, int id = 0);
    void touchUp(const ve::VePoint& p, int id = 0);
    void tap(const ve::VePoint& p, int id = 0);
    void tap(ve::VeNode* node);
    // Notches of the mouse wheel over a design point, through the view and the dispatcher.
    void wheel(const ve::VePoint& p, float notchesRight, float notchesUp);

    // The map's road to the rune upgrade: the forge made the active screen and its upgrade tab
    // pressed. The forge, or null (reported) where it or its tab is missing.
    RuneCompoundUILayer* pressForgeUpgradeTab();

    // Lines of the game log since the test began.
    bool logged(const std::string& fragment) const;

    ve::VeDirector* director = nullptr;
    ve::VeScene* scene = nullptr;
    ve::VeTimeval clockNow{1000, 0};
    ve::test::TempDir dir;
    std::vector<std::string> logLines;
    int quits = 0;

private:
    void loadFixtureTables();
    bool m_ownsSaveData = false;
};

// The design point at the centre of a widget or node.
ve::VePoint centreOf(ve::VeNode* node);
// The node and every node beneath it.
size_t nodesUnder(ve::VeNode* node);
// Bytes allocated and not yet freed, as the address sanitizer counts them; false (and 0)
// in a build without it.
bool heapBytesInUse(size_t& bytes);
// The text label a TipLayer shows.
std::string tipText(TipLayer* tip);
// The menu of a TipLayer's buttons (confirm first, then cancel).
ve::VeMenu* tipButtons(TipLayer* tip);

// Children of a node of a class, in child order.
template <class T>
std::vector<T*> childrenOf(ve::VeNode* parent)
{
    std::vector<T*> found;
    ve::VeArray* children = parent ? parent->getChildren() : nullptr;
    for (unsigned i = 0; children && i < children->count(); ++i) {
        if (T* child = dynamic_cast<T*>(children->objectAtIndex(i)))
            found.push_back(child);
    }
    return found;
}

} // namespace screentest
