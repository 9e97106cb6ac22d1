#pragma once
// Dialog texts come from the text table, where a line break is written as the two characters
// backslash and n; a real newline breaks a line as well.
#include <string>
#include <vector>

// The lines of a dialog text. An empty text gives no line and a trailing break no empty last
// line; empty lines between breaks stay.
std::vector<std::string> splitTipLines(std::string text);
