#pragma once
// What the summon screens decide without drawing anything: which summon a press sends and
// whether the currency held pays for it, the free-summon countdown text, and the pictures and
// colours by grade and stone.
#include <cstddef>
#include <string>

namespace summonrules {

// Egg types (egg.csv keys and tabs); the free single summons exist only as summon types.
constexpr int EGG_COIN = 1;
constexpr int EGG_DIAMOND = 2;
constexpr int EGG_FRIEND = 3;
constexpr int FREE_COIN = 4;
constexpr int FREE_DIAMOND = 5;
// Count codes of the summon request.
constexpr int PICK_SINGLE = 10;
constexpr int PICK_TEN = 11;
constexpr int MAX_CARDS = 10;

// The egg type a summon type belongs to: the free summons 4 and 5 are the coin and diamond
// eggs; any other value is returned as it is.
int eggTypeOf(int summonType);

// What a summon press leads to: the tip key of the missing currency (nothing is sent), or the
// summon type to send.
struct SummonDecision {
    std::string tipKey;   // empty when the summon goes ahead
    int summonType = 0;
};
// The single (ten = false) or ten summon of an egg type, with the currency held, the egg's
// price of that summon, and whether the egg's free single summon is due. A due free single
// summon of the coin or diamond egg costs nothing; a ten summon is never free. Holding exactly
// the price is enough.
SummonDecision decideSummon(int eggType, bool ten, int held, int price, bool freeDue);
// The uitext key of the tip for too little of the egg's currency; empty for an unknown egg.
std::string shortTipKey(int eggType);

// The free summon's countdown: hours, minutes and seconds without leading zeros ("1:2:5"), or
// an empty text once the free summon is due (negative seconds).
std::string freeCountdownText(int seconds);

// How many cards a ten summon shows for a result of that many entries.
size_t shownCardCount(size_t entries);

// Pictures by egg type, empty for another type.
std::string currencyIcon(int eggType);
std::string singleButtonImage(int eggType);
std::string tenButtonImage(int eggType);

// Pictures and colours by grade (0 d .. 4 s) and stone (1..4); empty (or false) for any other
// value, which then keeps what the layout shows.
std::string gradeIcon(int grade);
std::string cardFrame(int grade);
bool gradeColour(int grade, unsigned char rgb[3]);
std::string stoneJewel(int stone);

} // namespace summonrules
