#pragma once
// The rune screens' rules on plain values: which runes a list offers, and what a compound or a
// promotion needs.
#include <map>
#include <vector>

namespace runerules {

// One slot of the player's rune pack with the rune's row values that the lists go by.
struct RuneSlot {
    int packIndex = 0;
    int id = -1;
    int level = 0;
    int sign = 0;
};

// Whether a pack slot holds a rune a list can show: a known id with a picture number.
bool isShownRune(const RuneSlot& slot);
// One entry per rune id, the one in the lowest pack slot, highest level first (equal levels by
// pack slot); slots that hold no shown rune are left out.
std::vector<RuneSlot> distinctRunes(const std::vector<RuneSlot>& pack);

// Runes of a level below this can be promoted.
constexpr int MAX_PROMOTION_LEVEL = 5;
// Rune id to the pack slots holding it, ascending, for every rune below the top level.
std::map<int, std::vector<int>> promotableSlots(const std::vector<RuneSlot>& pack);

// Held pieces, items or coins cover a cost when they are at least the cost.
inline bool covers(int held, int needed) { return held >= needed; }

// What one promotion needs, each requirement on its own (each is shown green or red).
struct PromotionNeeds {
    bool copies = false;
    bool material = false;   // true when the rune needs no material
    bool coins = false;
    bool all() const { return copies && material && coins; }
};
// `materialNeeded` below 0: the rune needs no material.
PromotionNeeds promotionNeeds(int copies, int materialHeld, int materialNeeded, int coins, int coinCost);

// The chance column is in tenths of a percent; shown as whole percents, the fraction dropped.
inline int chancePercent(int chance) { return chance / 10; }

} // namespace runerules
