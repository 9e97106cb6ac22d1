/*
 * Pure helpers for the arena, tower and ladder screens: they turn counts and server times into
 * prices, clock strings, ring earnings, prize bits and tower indexes. None of them touches
 * widgets. The two ring functions reduce their 64-bit results to int through
 * LogicPlayer::clampToInt.
 */
#include "Classes/arena/ArenaRules.h"

#include "Classes/core/LogicPlayer.h"

#include <algorithm>
#include <cstdio>

namespace arenarules {

int growingPrice(int base, int step, int bought, int cap)
{
    // Computed in 64 bits so that step × bought cannot overflow before the cap applies. Base 20,
    // step 10 and 3 bought give 50. With 9 bought the price would be 110, so a cap of 100 gives
    // 100.
    const long long price = static_cast<long long>(base) + static_cast<long long>(step) * bought;
    return static_cast<int>(std::min<long long>(price, cap));
}

std::string shortDuration(int seconds, const std::string& secondsText, const std::string& minutesText)
{
    seconds = std::max(seconds, 0);
    // The 61-second boundary keeps 60 in seconds. 61 s gives 1 minute, and 125 s gives 2, since
    // the minutes are truncated.
    if (seconds < 61)
        return std::to_string(seconds) + secondsText;
    return std::to_string(seconds / 60) + minutesText;
}

std::string heldClock(int seconds)
{
    // No padding: 65 s gives "1:5" and 600 s gives "10:0".
    return std::to_string(seconds / 60) + ":" + std::to_string(seconds % 60);
}

std::string cooldownClock(int seconds)
{
    if (seconds < 1)
        return "00:00:00";
    char text[32];
    // 125 s gives "00:02:05". A minute count above 99 simply prints more digits.
    std::snprintf(text, sizeof text, "00:%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

int cooldownMinutes(int seconds)
{
    // Rounds up: 61 s gives 2 minutes, 60 s gives 1, and 0 or less gives 0.
    return (std::max(seconds, 0) + 59) / 60;
}

int ringTimeLeft(const RingHold& hold, int64_t now)
{
    // A holder who was beaten has no time left, whatever the end time says.
    if (hold.kick != 0)
        return 0;
    return LogicPlayer::clampToInt(std::max<int64_t>(hold.end - now, 0));
}

int ringCoins(const RingHold& hold, int64_t now)
{
    if (hold.money1 <= 0)
        return 0;
    // Held time runs up to the kick if there was one, otherwise up to now. For example, begin
    // 1000, end 4600 and now 2000 leave 2600 s, so 1000 s were held.
    const int64_t held = hold.kick != 0 ? int64_t{hold.kick} - hold.begin
                                        : int64_t{hold.end} - hold.begin - ringTimeLeft(hold, now);
    // Only whole payout periods count. With 1000 s held, money1 600 and money2 5, this gives 1
    // period and 5 coins.
    return LogicPlayer::clampToInt(hold.money2 * (std::max<int64_t>(held, 0) / hold.money1));
}

bool scorePrizeFetched(unsigned mask, int id)
{
    // Ids outside 0..31 would shift by 32 or more, which is undefined, so they report unfetched.
    if (id < 0 || id >= 32)
        return false;
    return (mask >> id) & 1u;
}

int towerOpenRow(int index)
{
    static const int kRows[] = {3, 12, 23, 29, 35, 40};
    if (index < 0 || index >= MAX_TOWERS)
        return -1;
    // Towers share a row in pairs: indexes 4 and 5 both give kRows[2].
    return kRows[index / 2];
}

int towerIndexFromId(int towerId, int count)
{
    constexpr int kTowerIdBase = 500000;
    if (towerId >= 0 && towerId < count)
        return towerId;
    // With count 12, 500003 gives 3 and 7 gives 7. 20 falls through to 0, and so does 500012.
    if (towerId >= kTowerIdBase && towerId - kTowerIdBase < count)
        return towerId - kTowerIdBase;
    return 0;
}

int nextRollStep(int step)
{
    // The roll wraps after the last lamp: 6 gives 1, and 2 gives 3. A negative step is treated as
    // 0 and so gives 1.
    return step >= LAMP_BLUE ? LAMP_GREEN : std::max(step, 0) + 1;
}

} // namespace arenarules
