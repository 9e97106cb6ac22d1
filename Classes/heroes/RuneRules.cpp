/*
 * Turns the player's rune pack, given as plain slot values, into the lists the rune screens show
 * and weighs each promotion requirement on its own. No function here reads game state, so callers
 * build the slot vector themselves, in pack order.
 */
#include "Classes/heroes/RuneRules.h"

#include <algorithm>
#include <set>

namespace runerules {

// An id of -1 is an empty slot, and a sign of 0 or -1 gives the rune no picture; either case keeps
// the slot off the list.
bool isShownRune(const RuneSlot& slot) { return slot.id != -1 && slot.sign != 0 && slot.sign != -1; }

std::vector<RuneSlot> distinctRunes(const std::vector<RuneSlot>& pack)
{
    std::vector<RuneSlot> runes;
    std::set<int> seen;
    // The set keeps only the first slot seen for each id, so pack order decides which copy stands
    // for the rune; later copies are dropped.
    for (const RuneSlot& slot : pack)
        if (isShownRune(slot) && seen.insert(slot.id).second)
            runes.push_back(slot);
    // The stable sort breaks level ties by pack slot: levels 3, 5, 3 at slots 0, 1, 2 come out as
    // slots 1, 0, 2.
    std::stable_sort(runes.begin(), runes.end(), [](const RuneSlot& a, const RuneSlot& b) {
        if (a.level != b.level)
            return a.level > b.level;
        return a.packIndex < b.packIndex;
    });
    return runes;
}

std::map<int, std::vector<int>> promotableSlots(const std::vector<RuneSlot>& pack)
{
    std::map<int, std::vector<int>> slots;
    // Unlike distinctRunes, the sign is not checked here, and every copy's slot is listed under
    // its id.
    for (const RuneSlot& slot : pack)
        if (slot.id != -1 && slot.level < MAX_PROMOTION_LEVEL)
            slots[slot.id].push_back(slot.packIndex);
    for (auto& entry : slots)
        std::sort(entry.second.begin(), entry.second.end());
    return slots;
}

PromotionNeeds promotionNeeds(int copies, int materialHeld, int materialNeeded, int coins, int coinCost)
{
    PromotionNeeds needs;
    // Two copies at least: one copy is 'false', three are 'true'.
    needs.copies = copies >= 2;
    // A negative need passes before covers is asked, so the material held plays no part then.
    needs.material = materialNeeded < 0 || covers(materialHeld, materialNeeded);
    needs.coins = covers(coins, coinCost);
    return needs;
}

} // namespace runerules
