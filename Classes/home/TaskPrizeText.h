#pragma once
// What the task screen's notice says of a reward the server gave: its coins and diamonds, then
// every item and hero of its prize list by name ("Coin pouch x100", "New hero: Brynn"), so that
// nothing given goes unnamed. At most two lines, as the notice shows.
#include <string>

class PBBattlePrizeWraper;

namespace taskprize {

// Empty when the prize gives nothing.
std::string noticeText(const PBBattlePrizeWraper& prize);

} // namespace taskprize
