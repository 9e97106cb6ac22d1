#pragma once
// What a press anywhere on one presented frame would have reached: for each one-at-a-time
// handler that frame showed, in the order the dispatch asked them then, the places where it took
// presses and what it gave them to. The dispatcher keeps one per frame presented lately, so that
// a press is judged by the picture the player saw when making it rather than by what each handler
// says of itself now: a cover removed since still stands over what it covered, a dialog or a
// control come since stands nowhere, and a handler that took no press there took none.
#include "engine/input/VePressTarget.h"

#include <cstdint>
#include <vector>

namespace ve {

class VePressMap {
public:
    // Handler registration `joined`, which swallows the presses it takes or not, took presses
    // in `places`.
    void add(unsigned int joined, bool swallows, const VePressPlaces& places);
    void clear();

    // Whether a press at `location` reached, on that frame, the handler registration `joined`
    // and in it `target`: the control itself (by its object id), or the handler where it names
    // none, before any other handler took the press and kept it from those after it.
    bool showed(const VePoint& location, unsigned int joined, const VePressTarget& target) const;

    bool operator==(const VePressMap& other) const;
    bool operator!=(const VePressMap& other) const { return !(*this == other); }

private:
    struct Entry {
        unsigned int joined = 0;
        bool swallows = false;
        std::uint32_t first = 0, end = 0;  // its places in m_places
        bool operator==(const Entry& other) const;
    };
    struct Place {
        VeRect box;
        VePressPlaces::Kind kind = VePressPlaces::Kind::Handler;
        unsigned int control = 0;
        bool operator==(const Place& other) const;
    };
    std::vector<Entry> m_entries;
    std::vector<Place> m_places;
};

} // namespace ve
