#pragma once
// The generic row reader behind every table's two loaders. It checks a file's header
// against the table's column list and turns the body into typed cells; the table
// template then copies the cells into records. Kept free of templates so that the
// fuzzers and the encoder tool can drive it directly.
#include <string>
#include <vector>

struct TableColumnSpec {
    std::string name;
    bool isString = false;
    // Put in front of the cell text before conversion (CSV) or of the raw string (.bin).
    std::string prefix;
};

struct TableLayout {
    std::string fileBase;  // "hero" for hero.csv / hero.bin
    std::vector<TableColumnSpec> columns;
};

struct TableCell {
    int i = 0;
    std::string s;
};

struct TableRows {
    size_t columnCount = 0;
    std::vector<TableCell> cells;  // row-major
    size_t rowCount() const { return columnCount ? cells.size() / columnCount : 0; }
    const TableCell& at(size_t row, size_t column) const { return cells[row * columnCount + column]; }
};

// Message texts shown by the loaders (UTF-8).
std::string tableColumnCountMessage(const std::string& fileBase);
std::string tableColumnNameMessage(const std::string& fileBase, const std::string& column);
std::string tableNotFoundMessage(const std::string& fileBase);

// Both return false after showing the message of the first fault; `out` is then unusable.
bool parseCsvRows(const TableLayout& layout, const std::string& content, TableRows& out);
bool parseBinRows(const TableLayout& layout, const std::string& content, TableRows& out);
