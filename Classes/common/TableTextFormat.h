#pragma once
// Table texts that take values (a count, a name) are never handed to printf: these put the
// values into the text's own conversions and show any other text as it stands. A text whose
// conversions are not exactly the expected ones (count and kind; "%%" is a percent sign) is
// shown literally, so a damaged or tampered table can garble a dialog but nothing else.
#include <string>
#include <vector>

// Each "%d" or "%i", in order, takes the next value.
std::string formatTableInts(const std::string& text, const std::vector<int>& values);
// The one "%s" takes the name.
std::string formatTableName(const std::string& text, const std::string& name);
