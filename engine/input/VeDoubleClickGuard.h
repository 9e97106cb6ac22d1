#pragma once
// The second press of a double click whose first press opened or closed something (a screen, a
// pop-up, a dialog: a touch handler joined or left in between) would land on what the first one
// brought to the front, which the player never aimed at: a map walked into a fight, a row behind
// a closed pop-up selected. Such a press is dropped whole, with its moves and its end. A press
// far from the last one, or later than a double click's interval, or after which nothing came or
// went, goes through as ever, and so does a finger put down while another is still down or a
// press after a drag (only a click, a press lifted where it went down, starts a double click).
#include "engine/core/VeGeometry.h"

#include <functional>
#include <vector>

namespace ve {

class VeSet;
class VeTouch;

class VeDoubleClickGuard {
public:
    static constexpr double INTERVAL = 0.5;   // seconds from one press to the next
    static constexpr float DISTANCE = 16.0f;  // design points between them

    // The director's clock in seconds (the run's virtual clock where one is set), or the clock
    // given here: screen tests that press controls by hand in quick succession, each press a
    // separate gesture, give one that never repeats. An empty function restores the director's.
    static double now();
    static void setClock(std::function<double()> clock);
    // Whether a press at `at`, `now`, is the second of a double click whose first was at
    // `lastAt`, `lastTime` (a negative time: there was none).
    static bool isRepeat(const VePoint& at, double now, const VePoint& lastAt, double lastTime);

    // Removes from `touches` the presses to drop; `changes` counts the handlers registered or
    // removed so far.
    // Returns the set to dispatch: `touches` itself, or a new autoreleased set without them.
    VeSet* filterBegan(VeSet* touches, double now, unsigned changes);
    // The set without dropped presses, for moves, ends and cancels; ends and cancels forget them.
    VeSet* filterLater(VeSet* touches, bool ending);

private:
    bool dropsPress(const VePoint& at, double now, unsigned changes);

    bool m_bHasLast = false;
    const VeTouch* m_pLast = nullptr;   // the touch of the last press while it is down
    double m_lastTime = 0;
    VePoint m_lastPoint;
    unsigned m_lastChanges = 0;
    std::vector<const VeTouch*> m_down;      // every touch down now, dropped or not
    std::vector<const VeTouch*> m_dropped;
};

} // namespace ve
