#pragma once
// Commands for a frame that takes long (a screen built, a machine busy) or a stall in which the
// game goes on but presents nothing: presses the player makes meanwhile reach the game only after
// it, each telling when it was made.
#include "tools/scriptrun/Commands.h"

#include <vector>

namespace scriptrun {

void addSlowFrameCommands(std::vector<CommandSpec>& table);

} // namespace scriptrun
