#pragma once
// What a press would act on in one touch handler, told without acting: at one point
// (VePressTarget), or anywhere on screen as the handler is drawn now (VePressPlaces). The
// dispatcher weighs a second press by the first, and judges a press by what the frame on screen
// when it was made showed (VePressMap); both need to know what a press reaches before any
// handler acts on it.
#include "engine/core/VeGeometry.h"

#include <cstddef>
#include <string>
#include <typeinfo>
#include <vector>

namespace ve {

class VeNode;

// What a press at a point would act on in one handler.
struct VePressTarget {
    enum class Kind {
        Handler,  // the handler takes the press itself, naming no control
        Nothing,  // it would not take the press
        Control,  // it would give the press to this control
    };
    Kind kind = Kind::Handler;
    unsigned int id = 0;                     // the control's object id
    const std::type_info* type = nullptr;
    std::string name;
    VeRect box;                              // where the control lies, in GL points
    // The control itself, for the handler that found it to take the press by, within the press
    // that asked only: it is not retained, and the guard keeps no copy of it.
    VeNode* node = nullptr;

    static VePressTarget nothing();
    // `node` with the name it goes by, lying over `local` (a rectangle in its own space).
    static VePressTarget control(const VeNode* node, const std::string& name, const VeRect& local);
};

// The smallest upright rectangle, in GL points, holding `local` (a rectangle in `node`'s space).
VeRect worldBox(const VeNode* node, const VeRect& local);
// The part of `box` inside `clip`: of negative width or height, holding nothing, where none is.
VeRect clipBox(const VeRect& box, const VeRect& clip);

// Where a handler takes presses, as it is drawn now: places in the order the handler looks at
// them, the first holding a press's point deciding whether the handler takes the press itself,
// gives it to a control, or takes none there (a hole cut in a later place). A press in no place
// is not taken. A handler's touchBegan and pressTargetAt agree with its places.
class VePressPlaces {
public:
    enum class Kind : unsigned char { Hole, Handler, Control };
    struct Place {
        VeRect box;
        Kind kind = Kind::Handler;
        unsigned int control = 0;        // the control's object id
        const VeNode* node = nullptr;    // the control, valid while the places are read
    };

    // A rectangle holding every point a press can land on.
    static VeRect plane();
    // The handler takes any press, wherever it lands.
    void everywhere() { handler(plane()); }
    // A box that holds no point (clipped away) adds nothing.
    void handler(const VeRect& box);
    void control(const VeNode* node, const VeRect& box);
    void hole(const VeRect& box);

    // The first place from `from` on holding `point`, or null.
    const Place* at(const VePoint& point, size_t from = 0) const;
    // What a press at `point` reaches among the places from `from` on, as pressTargetAt tells it.
    VePressTarget targetAt(const VePoint& point, size_t from = 0) const;

    const std::vector<Place>& places() const { return m_places; }
    size_t size() const { return m_places.size(); }
    void clear() { m_places.clear(); }

private:
    std::vector<Place> m_places;
};

} // namespace ve
