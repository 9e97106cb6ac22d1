#pragma once
// The random-press run's table of ways out: for every class of the game that can hold controls
// on stage (a screen, a pop-up, a tip, a part of a screen such as the money bar), keyed by the
// class, what it is and the controls that leave it. A way out is named as the layout names it
// (a widget's name, or "parent/name" where the layout file uses the name for something else
// too), or by what it is: a menu item by the picture it shows, every button of a tip. A control
// that only sends or deletes (the friends' Button_cancel, a purchase) is no way out. A class the
// table does not know fails the run (MonkeyWatch.h), so a new pop-up cannot go unjudged; the
// tests check every named way out against the layout files and every class of the game
// against the table.
#include "tools/scriptrun/MonkeyStage.h"

#include <string>
#include <vector>

namespace scriptrun {

enum class HolderKind {
    Screen,   // the active screen (its ways out lead to another screen)
    Popup,    // a pop-up or dialog over a screen: it has a way out
    Tip,      // a tip (TipDialog): each of its buttons answers it and takes it away
    Part,     // a part of a screen or of the scene (the main menu, the money bar, the chat)
    None,     // holds no control of its own
};

struct WayOut {
    enum Kind { Widget, Picture };
    Kind kind = Widget;
    std::string parent;   // for a widget: its parent's name, or empty for any parent
    std::string name;     // the widget's name, or the picture file a menu item shows

    std::string describe() const;
};

struct WayOutRow {
    std::string holder;                // the class, as the stage names it
    HolderKind kind = HolderKind::None;
    std::vector<std::string> layouts;  // the layout files its named ways out come from
    std::vector<WayOut> ways;
};

using WayOutTable = std::vector<WayOutRow>;

// The game's table.
const WayOutTable& wayOutTable();

// The row of a class; null when the table does not know it.
const WayOutRow* findWayOutRow(const WayOutTable& table, const std::string& holder);

// Whether a press on the control should leave what holds it (the control's pointers must still
// be valid: a menu item is told by its picture).
bool isWayOut(const WayOutTable& table, const Control& control);

// The classes on stage holding controls that the table does not know, or says hold none, each
// with the controls it holds ("FooLayer (okbtn, cancelbtn)"); empty when all are known.
std::vector<std::string> unknownHolders(const WayOutTable& table, const PlayerChoices& choices);

} // namespace scriptrun
