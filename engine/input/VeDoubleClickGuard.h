#pragma once
// On a desktop a double click is one gesture, so its second press must not act on what the
// first press brought under the pointer: a screen or pop-up it opened, a control it revealed
// (the next of stacked notices, a row behind a button it turned off), which the player never
// aimed at: a map walked into a fight, a question answered unread. Quick presses on one control,
// still there or rebuilt in its place (a story page after a page, a screen rebuilt by its own
// button), each act.
//
// A press is weighed against the last press that acted, the one that brought what lies under the
// pointer (a press dropped acted on nothing and brought nothing), when that press was a click
// (lifted near where it went down, no other finger down then, no press after it dragged) and
// either the press was made before the first frame presented after that click ended, wherever
// it lands (the player cannot have seen what the click brought: a frame that took long, a game
// held up), or it comes within a double click's interval and distance of the click. So the
// fifth press of a quick burst made before the screen the first one opened was drawn does not
// act on it, however long after the first it was made, while a press made once that screen
// was presented and later than a double click after the press that brought it answers it,
// however quickly it follows a press that was dropped. Only a press that tells when it was made
// (every press of a window, a touch screen or a script) is held against the frame, presented as
// read on the clock the press tells its time on; one that does not is handled as it was made,
// and weighed by the interval alone. Each handler, in the order
// the press would ask them, tells what the press would reach there without acting
// (VePressTarget), and the guard weighs that against what the click's press took and which
// handlers it asked: a press judged to land on something brought is dropped whole, with its
// moves and its end. A finger put down while another is down, a press after a drag or a
// cancelled touch, and presses later or farther go through as ever.
#include "engine/core/VeGeometry.h"
#include "engine/input/VePressTarget.h"
#include "engine/input/VeTouch.h"

#include <deque>
#include <functional>
#include <vector>

namespace ve {

class VeNode;
class VeSet;

class VeDoubleClickGuard {
public:
    static constexpr double INTERVAL = 0.5;   // seconds from one press to the next
    static constexpr float DISTANCE = 16.0f;  // design points between them
    // Frames presented lately whose times are kept: enough for any press still to be handled.
    static constexpr size_t kPresentedKept = 128;

    // What to do with a repeated press after one handler's say.
    enum class Verdict { Undecided, Acts, Dropped };

    // The director's clock in seconds (the run's virtual clock where one is set), or the clock
    // given here: screen tests that press controls by hand in quick succession, each press a
    // separate gesture, give one that never repeats. An empty function restores the director's.
    static double now();
    static void setClock(std::function<double()> clock);
    // Whether a press at `at`, `now`, is the second of a double click whose first was at
    // `lastAt`, `lastTime` (a negative time: there was none).
    static bool isRepeat(const VePoint& at, double now, const VePoint& lastAt, double lastTime);

    // Whether a touch beginning `now` is to be weighed (weigh) against the last press that
    // acted before any handler sees it: made before the first frame presented after that press
    // ended, or the second press of a double click whose first is that press. Presses that both
    // tell when they were made are measured by that, so that a frame that took long between them
    // does not part a double click; otherwise by when each was handled (the two times are never
    // compared).
    bool isSecondPress(const VeTouch* touch, double now) const;
    // Drawn frame `frame` (the director's count) was presented `at` on the guard's clock (the
    // director's frame clock, unless set) and `atPlatform` on the platform's monotonic clock, the
    // two clocks presses tell their times on: the first frame after the last press that acted
    // ended shows what that press brought, and each frame shows the player what a press made
    // while it stood can be aimed at.
    void framePresented(double at, double atPlatform, unsigned int frame);
    // The drawn frame that was on screen when `touch` was made: the last presented at or before
    // that time on the touch's clock. 0 when the touch does not tell when it was made or no frame
    // was presented yet: nothing is known of what the player saw.
    unsigned int frameSeenBy(const VeTouch* touch) const;
    // Whether a repeated press (isSecondPress) reaching `target` in handler registration `joined`
    // presses again what the last press that acted took: the same control, still there or rebuilt
    // in its place, or the same handler where it tells no control. Such a press acts even before
    // a frame showed the control anew: quick presses on one control each act.
    bool pressesTheClickedAgain(unsigned int joined, const VePressTarget& target) const;
    // The number the touch beginning now is dispatched under: each handler asked notes it.
    unsigned int nextPressNumber() const { return m_uPresses + 1; }
    // The touch began, `now`, and was dropped whole or dispatched; `joined` is the serial of the
    // newest handler registration and `made` the newest object id, both read before its
    // dispatch. Only a dispatched press becomes the one the next presses are timed from and
    // weighed against.
    void begins(VeTouch* touch, double now, unsigned int joined, unsigned int made, bool dropped);
    // The handler registered as `joined` took the last press and swallowed it: `target` is what
    // it gave the press to.
    void noteTaken(unsigned int joined, const VePressTarget& target);

    // Whether a press that isSecondPress may act on what handler registration `joined` would
    // give it (`target`); `askedAt` is the number of the last press that asked that handler.
    Verdict weigh(unsigned int joined, unsigned int askedAt, bool swallows, const VePressTarget& target) const;

    enum class Phase { Moved, Ended, Cancelled };
    // The set without dropped presses, for moves, ends and cancels; ends and cancels forget
    // them. Returns `touches` itself, or a new autoreleased set without them.
    VeSet* filter(VeSet* touches, Phase phase);

private:
    // Whether `target`, in handler registration `joined`, which the first press asked (or not)
    // and which registered since it (or not), is something that press brought under the pointer.
    bool brought(const VePressTarget& target, unsigned int joined, bool asked, bool isNew) const;

    // The last press that acted: the next press within a double click of it is weighed.
    struct Last {
        double time = 0;                 // when it was handled
        double madeAt = -1;              // when it was made, negative when not told
        VeTouch::Clock madeOn = VeTouch::Clock::Frame;
        VePoint at;
    };
    unsigned int m_uPresses = 0;             // touches begun so far
    // The last dispatched press: what it asked and took, and what stood before it.
    struct Press {
        unsigned int number = 0;
        unsigned int joinedBefore = 0;   // registrations up to the press
        unsigned int madeBefore = 0;     // object ids up to the press
        bool taken = false;              // a handler took and swallowed it
        unsigned int takerJoined = 0;
        VePressTarget target;
    };
    bool m_bHasLast = false;                 // it can start a double click: a click, no drag since
    const VeTouch* m_pLast = nullptr;        // the last press's touch, dropped or not, while it is down
    const VeTouch* m_pActing = nullptr;      // the last press that acted, while it is down
    // The first frame presented after the last press that acted ended: until one is, every press
    // is made before it.
    bool m_bShown = false;
    double m_shownAt = 0;
    double m_shownAtPlatform = 0;
    // The frames presented lately, the newest last.
    struct Presented {
        unsigned int frame = 0;
        double at = 0;
        double atPlatform = 0;
    };
    std::deque<Presented> m_presented;
    Last m_lastTouch;
    Press m_last;
    std::vector<const VeTouch*> m_down;      // every touch down now, dropped or not
    std::vector<const VeTouch*> m_dropped;
};

} // namespace ve
