#pragma once
// A battle array as the server keeps it is data: an entry may name a servant-pack slot outside
// the pack or one that holds no hero, and a hero may stand in two entries. The formation screens
// show and send back only real heroes, each in the first entry that names it.
#include <functional>
#include <string>
#include <vector>

namespace battlearray {

constexpr int kHeroEntries = 10;

// The ten hero entries (a list of another length padded with -1 or cut), every entry that names
// no hero or a hero an earlier entry names made -1, with a log line each naming `where`.
std::vector<int> heroEntries(std::vector<int> entries, const std::function<bool(int)>& holdsHero,
                             const std::string& where);
// The same with the player's servant pack as the judge.
std::vector<int> heroEntries(std::vector<int> entries, const std::string& where);

} // namespace battlearray
