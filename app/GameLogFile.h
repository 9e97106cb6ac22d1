#pragma once
// The game log and the network log go to velm.log in a directory (stderr when it cannot be
// written), each line stamped with the time of day.
#include <string>

void openGameLog(const std::string& directory);
