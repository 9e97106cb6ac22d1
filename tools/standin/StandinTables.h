#pragma once
// The static tables the stand-in's answers are built from, read from <resDir>/table/*.csv with
// the table code's CSV reader into plain rows. The stand-in keeps its own copy: the game's
// table singletons belong to the game's thread and may not even be loaded in a test.
#include <map>
#include <string>
#include <vector>

namespace standin {

class TableRow {
public:
    // The cell of a column as a number (0 when the column is missing or not a number) or text.
    int num(const std::string& column) const;
    const std::string& text(const std::string& column) const;
    int key() const { return m_key; }

private:
    friend class StandinTable;
    const std::vector<std::string>* m_columns = nullptr;
    std::vector<std::string> m_cells;
    int m_key = 0;
};

class StandinTable {
public:
    StandinTable() = default;
    // Rows point at the table's column names: a table is never copied.
    StandinTable(const StandinTable&) = delete;
    StandinTable& operator=(const StandinTable&) = delete;

    // Reads a CSV table (names, types and a comment line, then the rows); false with the reason.
    bool parse(const std::string& name, const std::string& content, std::string& error);
    const std::vector<TableRow>& rows() const { return m_rows; }
    // The row whose first cell is `key`; null when there is none.
    const TableRow* find(int key) const;

private:
    std::vector<std::string> m_columns;
    std::vector<TableRow> m_rows;
};

class StandinTables {
public:
    // The tables of the repository's sample assets (the directory the stand-in was built from).
    static std::string defaultResDir();

    // Loads every table the stand-in reads; false with the first problem.
    bool load(const std::string& resDir, std::string& error);
    bool loaded() const { return !m_tables.empty(); }
    // An empty table for a name that was not loaded.
    const StandinTable& operator[](const std::string& name) const;

private:
    std::map<std::string, StandinTable> m_tables;
};

} // namespace standin
