#pragma once
// Whether the player's team may fight. A battle needs one of the player's own heroes on the
// field: with none the fight is lost before it starts (or, on the campaign, fought by the
// assisting player's captain alone). Every host refuses such a team with the same notice: the
// checkpoint list's assistance screen and the tower and ladder maps.
#include <string>
#include <vector>

namespace battleteam {

constexpr int FIELD_SLOTS = 6;
constexpr const char* EMPTY_TEAM = "kong_bian_dui_bu_ke_chu_zhan";
constexpr const char* NO_FIELD_FIGHTER = "shang_zhen_ying_xiong_wei_kong";

// Whether one of the six field entries of a battle array (pack indexes, -1 for an empty place)
// holds one of the player's heroes.
bool hasOwnFighter(const std::vector<int>& battleChars);

// The uitext key of the notice that refuses a battle array, or nullptr when it may fight:
// "kong_bian_dui_bu_ke_chu_zhan" when it holds no hero at all, "shang_zhen_ying_xiong_wei_kong"
// when its heroes all wait among the alternates.
const char* refusal(const std::vector<int>& battleChars);

// The text of a refusal's key. The alternates-only notice is the game's own: a text table
// without it tells the empty team's notice, so the refusal is still explained.
std::string refusalText(const char* key);

} // namespace battleteam
