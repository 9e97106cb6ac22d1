#pragma once
// What a player can do on the stage now, for the random-press run: the shown, enabled
// controls a touch reaches (widgets in the touch groups, items of the menus, the main map's
// buildings; not those under a control of a menu or group the touch asks first, as a tip's
// menu over the screen), grouped by the touch
// group, menu or map that holds them in the order the touch asks them, and whether the
// back key, a text field, the rune gestures and the game connection are there. The pointers
// of a control hold only until the next frame runs; what outlives it is its key.
#include "engine/core/VeGeometry.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace ve {
class VeMenu;
class VeMenuItem;
class VeNode;
namespace ui {
class TouchGroup;
class Widget;
} // namespace ui
} // namespace ve

namespace scriptrun {

class Runner;

struct Control {
    std::string name;      // widget name; empty for an unnamed widget or a menu item
    std::string parent;    // the name of the widget's parent widget; empty for a menu item
    std::string kind;      // its class ("Button", "VeMenuItemSprite"), or "building"
    std::string holder;    // the class of the screen or dialog holding it
    bool inTip = false;    // its dialog is a tip (TipDialog): each of its buttons answers it
    std::string caption;   // a captioned menu button's caption
    // The widget's or menu item's object id: tells it from another control built in its place
    // (the next tip of a stack), which has a greater one. 0 for a building.
    unsigned id = 0;
    ve::VeRect box;        // design points (y up)
    ve::VePoint centre;
    bool scrolls = false;  // a scroll, list or page view: where drags and the wheel matter
    bool fading = false;   // a widget not yet at full opacity (a pop-up still fading in)
    ve::ui::TouchGroup* group = nullptr;   // until the next frame: the group and widget, or
    ve::ui::Widget* widget = nullptr;      // the menu item
    ve::VeMenuItem* item = nullptr;
    ve::VeMenu* menu = nullptr;

    // Tells controls apart within one state of the stage.
    std::string key() const;
    // "change_btn (Button in TeamSelLayer)", or a menu button by its caption ("\"OK\"
    // (MenuItemBtn in TipLayer)"), for the comments of a replay script and the failures.
    std::string describe() const;
};

struct ControlGroup {
    std::string holder;
    bool tip = false;                 // the holder is a tip (TipDialog)
    std::vector<std::string> chain;   // the classes of the touch group or menu and its ancestors
    // The question the back key asks ("leave the game?"): asking it and answering it leave the
    // screen as it was, so it is no way out.
    bool quitQuestion = false;
    std::vector<Control> controls;
};

struct PlayerChoices {
    std::vector<ControlGroup> groups;
    // The controls a press would reach but for tips over them (a tip that came over a pop-up
    // leaves the pop-up standing beneath it), grouped as above; never offered.
    std::vector<ControlGroup> beneathTips;
    bool backKey = false;     // a layer is registered to take the back key
    bool textField = false;   // a text field is attached to the keyboard
    bool gestures = false;    // a rune gesture layer is on stage
    bool gameConnected = false;
    bool loginConnected = false;
    int level = 0;            // the player's level, for a pushed level rise
    ve::VeSize screen;        // the design size

    size_t controlCount() const;
    // The quit question the back key raised, where it stands with its buttons; else null.
    const ControlGroup* quitQuestion() const;
};

PlayerChoices choicesNow(Runner& runner);

// The point as a replay's line carries it (tenths of a design point): a press is checked where
// it will land, not a hair inside an edge the printed point lies beyond.
ve::VePoint asScripted(const ve::VePoint& p);

// Whether a touch beginning at `point` reaches the control: the widget a touch there selects in
// its own touch group, or the menu item its menu finds there.
bool pointTakesControl(const Control& control, const ve::VePoint& point);

// The controls a touch at `point` reached (as `key()`s): in each group that claimed it (`takers`:
// the class chains of the handlers that did), the control the touch selected there. A touch that
// `moved` away (a drag, a stroke) presses no button: it reached only a scroll, list or page view.
std::vector<std::string> controlsAt(const PlayerChoices& choices, const ve::VePoint& point,
                                    const std::vector<std::vector<std::string>>& takers, bool moved);

// The tips standing on stage; the back key's question whether to leave the game is none.
size_t standingTips();
// Their object ids, which tell when each was made.
std::vector<unsigned> standingTipIds();

// What marks a change a player sees as the screen doing something: the active screen, the
// screens and dialogs on stage and the controls they hold (`frame`; not positions or
// animations, which move on their own, nor the quit question), and the text each shown label
// shows (`texts`). Which text changes count is the way-out check's call (MonkeyWatch.h).
struct StageMakeup {
    std::string frame;
    std::map<const ve::VeNode*, std::string> texts;
};
StageMakeup stageMakeup(const PlayerChoices& choices);

// The labels whose text differs between two makeups: changed, newly shown or gone.
std::set<const ve::VeNode*> changedLabels(const StageMakeup& before, const StageMakeup& after);

} // namespace scriptrun
