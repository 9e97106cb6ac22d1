#pragma once
#include <string>

// Existence check of a resource file named by a table cell.
class TableLoadUtil {
public:
    // Builds the path from `pattern` (^V value, ^S suffix, ^P prefix, other characters as
    // they are) and reports a missing file by message box and log line. "nil" is no file.
    static bool checkFileExist(std::string pattern, std::string prefix, std::string suffix, std::string value);
};
