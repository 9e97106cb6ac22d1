#pragma once
// The command table: each command's name, usage, whether it needs the game running, the check
// made on its words before the script runs, and what it does.
#include "tools/scriptrun/Script.h"

#include <functional>
#include <string>
#include <vector>

namespace scriptrun {

class Runner;

struct CommandSpec {
    const char* name;
    const char* usage;
    // Commands that do not need the game set the stand-ins up; those before the first game
    // command take effect before the game starts.
    bool needsGame;
    std::function<bool(const Step&, std::string& error)> check;
    // False when the step failed (the runner holds what was expected and found).
    std::function<bool(Runner&, const Step&)> run;
};

const std::vector<CommandSpec>& commandTable();
const CommandSpec* findCommand(const std::string& name);
// The names, for "unknown command" messages.
std::string commandNames();
// One usage line per command, for --help.
std::string commandUsage();

} // namespace scriptrun
