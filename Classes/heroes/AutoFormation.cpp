/*
 * Fills the hero and rune slots of an automatic formation from plain candidate records.
 * placeHeroes makes three passes over one candidate list. Each pass re-sorts the list by a
 * different key, then moves the highest unplaced candidates into the next run of slots. The placed
 * flag carries over between passes, so a hero taken for the front row is skipped for the back row
 * and the alternates. Runes take a single pass: runeCandidates keeps one record per id, and
 * placeRunes fills slots by level.
 */
#include "Classes/heroes/AutoFormation.h"

#include <algorithm>

namespace autoformation {

namespace {

template <class T, class Key>
void sortHighestFirst(std::vector<T>& items, Key key)
{
    std::sort(items.begin(), items.end(), [&key](const T& a, const T& b) {
        const int ka = key(a), kb = key(b);
        // The pack index breaks ties, so the order is total and the unstable std::sort still gives
        // one result: two heroes with atk 500 at pack 7 and pack 2 sort as 2, then 7.
        return ka != kb ? ka > kb : a.packIndex < b.packIndex;
    });
}

// Places the first `count` unplaced candidates into slots first, first + 1, ...
void placeRun(std::vector<HeroCandidate>& candidates, std::vector<int>& slots, int first, int count)
{
    int slot = first;
    for (HeroCandidate& c : candidates) {
        // A run ends after count slots. If fewer unplaced candidates remain, the rest of the run
        // keeps -1, and a count of 0 places nothing.
        if (slot >= first + count)
            break;
        if (c.placed)
            continue;
        c.placed = true;
        // The run must lie inside slots; callers keep first + count within kHeroSlots.
        slots[static_cast<size_t>(slot++)] = c.packIndex;
    }
}

} // namespace

StarterSplit splitStarters(int maxStarter)
{
    const int starters = std::clamp(maxStarter, 0, kStarterSlots);
    StarterSplit split;
    // The front row takes the ceiling half: 5 starters give 3 front and 2 back, 1 gives 1 and 0,
    // and a negative DEP clamps to 0 and 0.
    split.front = starters / 2 + starters % 2;
    split.back = starters - split.front;
    return split;
}

std::vector<int> placeHeroes(std::vector<HeroCandidate> candidates, int maxStarter, int maxAlter)
{
    std::vector<int> slots(kHeroSlots, -1);
    const StarterSplit split = splitStarters(maxStarter);
    // The passes must run in this order, because each later pass sees only candidates the earlier
    // ones left unplaced.
    sortHighestFirst(candidates, [](const HeroCandidate& c) { return c.stateFlag; });
    placeRun(candidates, slots, 0, split.front);
    sortHighestFirst(candidates, [](const HeroCandidate& c) { return c.atk; });
    placeRun(candidates, slots, kFrontSlots, split.back);
    sortHighestFirst(candidates, [](const HeroCandidate& c) { return c.level; });
    placeRun(candidates, slots, kStarterSlots, std::clamp(maxAlter, 0, kAlternateSlots));
    return slots;
}

std::vector<RuneCandidate> runeCandidates(const std::vector<const RuneElement*>& pack)
{
    // A pack repeats few rune ids: the candidates found so far are the set of ids seen.
    std::vector<RuneCandidate> out;
    for (size_t j = 0; j < pack.size(); ++j) {
        const RuneElement* rune = pack[j];
        if (!rune || rune->SIGN == 0 || rune->SIGN == -1 || rune->ID == -1)
            continue;
        const int id = rune->ID;
        // The scan goes in pack order, so the first slot holding an id wins and later copies are
        // dropped.
        if (std::any_of(out.begin(), out.end(), [id](const RuneCandidate& c) { return c.id == id; }))
            continue;
        out.push_back({static_cast<int>(j), id, rune->Level});
    }
    return out;
}

std::vector<int> placeRunes(std::vector<RuneCandidate> candidates, int maxRune)
{
    std::vector<int> slots(kRuneSlots, -1);
    sortHighestFirst(candidates, [](const RuneCandidate& c) { return c.level; });
    // With 2 candidates and maxRune 4, count is 2, so two slots are filled and the last two stay
    // -1.
    const size_t count = std::min(candidates.size(), static_cast<size_t>(std::clamp(maxRune, 0, kRuneSlots)));
    for (size_t n = 0; n < count; ++n) {
        // A candidate with id 0 still uses up one of the count places; the next candidate does not
        // move into its slot.
        if (candidates[n].id != 0)
            slots[n] = candidates[n].packIndex;
    }
    return slots;
}

} // namespace autoformation
