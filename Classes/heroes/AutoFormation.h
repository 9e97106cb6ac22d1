#pragma once
// The placement rules of the formation screen's automatic formation, on plain records: the
// candidates are never shown, so they need no widgets or textures.
//
// Front row by state word, back row by attack, alternates by level, runes by level, each highest
// first. Equal keys go by the lower pack slot, so the same packs always give the same array.
#include "cscommon/table/RuneTable.h"

#include <vector>

namespace autoformation {

constexpr int kStarterSlots = 6;
constexpr int kFrontSlots = 3;
constexpr int kAlternateSlots = 4;
constexpr int kHeroSlots = kStarterSlots + kAlternateSlots;
constexpr int kRuneSlots = 4;

struct HeroCandidate {
    int packIndex = 0;
    int stateFlag = 0;
    int atk = 0;
    int level = 0;
    bool placed = false;
};

struct RuneCandidate {
    int packIndex = 0;
    int id = -1;
    int level = 0;
};

struct StarterSplit {
    int front = 0;
    int back = 0;
};

// The front row takes the larger half of the starters (master DEP); a DEP beyond the six starter
// slots, which the table may hold, counts as six.
StarterSplit splitStarters(int maxStarter);

// The ten hero entries (pack index or -1): front row from slot 0, back row from slot 3,
// alternates from slot 6 (at most min(maxAlter, 4) of them).
std::vector<int> placeHeroes(std::vector<HeroCandidate> candidates, int maxStarter, int maxAlter);

// One candidate per rune id, from the lowest pack slot holding it; slots without a row (null),
// or whose row has no picture (SIGN 0 or -1) or no rune (ID -1), are skipped. `pack[j]` is the
// row of rune slot j, read in place.
std::vector<RuneCandidate> runeCandidates(const std::vector<const RuneElement*>& pack);

// The four rune entries (pack index or -1): the best min(maxRune, 4) candidates in turn; a
// candidate whose id is 0 keeps its slot empty.
std::vector<int> placeRunes(std::vector<RuneCandidate> candidates, int maxRune);

} // namespace autoformation
