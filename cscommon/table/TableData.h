#pragma once
// Entry point that fills every static data table at start-up, in one fixed order, from
// `<dir>/<name>.csv` when it has content, else `<dir>/<name>.bin`, then builds the
// derived indices. The first failure ends loading with false; the caller treats that as
// fatal.
#include <string>

class TableData {
public:
    static TableData* instance();

    bool loadTables(std::string dir);
    // Whole file content, NUL bytes included; empty when the file cannot be read.
    std::string loadFileContent(std::string dir, std::string name);

    // Test tooling: empties every table and derived index so a test can load again.
    static void resetForTests();

private:
    TableData() = default;
};
