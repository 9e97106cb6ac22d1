#pragma once
// Commands for a frame that takes long (a screen built, a machine busy): presses the player makes
// while it runs reach the game only after it is presented, each telling when it was made.
#include "tools/scriptrun/Commands.h"

#include <vector>

namespace scriptrun {

void addSlowFrameCommands(std::vector<CommandSpec>& table);

} // namespace scriptrun
