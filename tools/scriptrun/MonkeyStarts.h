#pragma once
// Where a random-press run starts, as the script lines that bring the game there:
//  - login:     a new player at the login screen;
//  - story:     a new player logged in as a guest, at the opening story;
//  - returning: the returning player logged in as a guest, on the main map;
//  - summons:   the returning player logged in, in the summon hall (opened from the main map),
//    where summons spend money;
//  - forget:    the returning player on the skill-forgetting screen, a hero with skills chosen and
//    its question open, where forgetting spends coins;
//  - slot or a slot's name (Classes/core/Screens.h): the returning player with a random
//    tutorial progress, logged in, the slot's screen opened (a pop-up over the main map);
//  - any:       one of login, story, returning and slot, drawn by the seed.
#include "tools/scriptrun/MonkeyRandom.h"

#include <string>
#include <vector>

namespace scriptrun {

struct MonkeyStart {
    std::string name;                 // "story", "slot TeamSelLayer", ...
    std::vector<std::string> lines;   // the script lines that set it up
};

// The start kinds and the slots a run can open, for the usage text and errors.
std::string monkeyStartNames();
std::vector<std::string> monkeySlots();

// Whether a run can start from `wanted` (any, a kind or a slot's name).
bool monkeyStartExists(const std::string& wanted);

// False with the reason for a start that does not exist or a tutorial table that cannot be read.
bool makeMonkeyStart(const std::string& wanted, MonkeyRandom& random, const std::string& resDir, MonkeyStart& start,
                     std::string& error);

} // namespace scriptrun
