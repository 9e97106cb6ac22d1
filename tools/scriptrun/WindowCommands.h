#pragma once
// Commands for a run in a window that something outside it drives (the window tests): the
// window's own mouse and keys reach the game, and the run meets the outside at a step of the
// script, where the outside makes its presses with the display's own tools.
#include "tools/scriptrun/Commands.h"

#include <vector>

namespace scriptrun {

void addWindowCommands(std::vector<CommandSpec>& table);

} // namespace scriptrun
