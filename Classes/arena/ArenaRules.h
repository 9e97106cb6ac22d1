#pragma once
// The arithmetic of the arena, tower and ladder screens, apart from their widgets: prices that
// grow with each purchase of the day, the three clock formats, the ring's earnings, the
// score-prize mask and the tower locks.
#include <cstdint>
#include <string>
#include <vector>

namespace arenarules {

// base + step x bought, never more than cap.
int growingPrice(int base, int step, int bought, int cap);

// A short wait: below 61 s the seconds and `secondsText`, from 61 s on the whole minutes and
// `minutesText`. Negative counts as 0.
std::string shortDuration(int seconds, const std::string& secondsText, const std::string& minutesText);
// The time a ring has been held: minutes, a colon, seconds, without leading zeros ("1:5").
std::string heldClock(int seconds);
// The ladder's cooldown: "00:MM:SS" with two digits at least for minutes and seconds; below one
// second "00:00:00".
std::string cooldownClock(int seconds);
// The cooldown taken up to whole minutes, as the clear-cooldown question shows it.
int cooldownMinutes(int seconds);

// What the ring panel shows for a hold.
struct RingHold {
    int begin = 0;
    int end = 0;
    int kick = 0;      // when the holder was beaten; 0 while not
    int money1 = 0;    // seconds per payout
    int money2 = 0;    // coins per payout
};
// Both count in 64 bits: the times are the server's.
int ringTimeLeft(const RingHold& hold, int64_t now);
// Coins earned so far; 0 when the table's payout period is not positive.
int ringCoins(const RingHold& hold, int64_t now);

// Whether the prize of jfshop row `id` was fetched: bit `id` of the 32-bit mask. Ids outside
// 0..31 have no bit.
bool scorePrizeFetched(unsigned mask, int id);

// The playerlvup row whose LV opens tower `index` (towers open in pairs); -1 beyond the
// twelfth tower.
int towerOpenRow(int index);
constexpr int MAX_TOWERS = 12;
// The tower a task's tower id names: an index 0..count-1 as it is, an id of the 500000 series
// by its offset; anything else the first tower.
int towerIndexFromId(int towerId, int count);

// The ladder roulette's lamps in lighting order, by step 1..6.
enum Lamp { LAMP_GREEN = 1, LAMP_YELLOW, LAMP_RED, LAMP_VIOLET, LAMP_CROCI, LAMP_BLUE };
// The lamp lit after `step` (0..6) and the step that follows it.
int nextRollStep(int step);

} // namespace arenarules
