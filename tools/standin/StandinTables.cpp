/*
 * Reads each listed CSV table of a resource directory into rows of text cells and finds rows by
 * the integer in their first cell. A table's first line names the columns, the next two lines are
 * skipped, and every later line must have exactly one cell per column. Each row keeps a pointer to
 * its table's column vector, so a cell is looked up by column name. Loading parses every table
 * into a local map and replaces the member map only when all files were read and parsed, so a
 * failed load leaves the earlier tables in place.
 */
#include "tools/standin/StandinTables.h"

#include "cscommon/table/TableEnv.h"
#include "cscommon/table/TableRows.h"

#include <cstdlib>

namespace standin {

namespace {
// What the stand-in reads; a missing one is a broken resource directory.
const char* const kTables[] = {"hero",        "master",        "checkpoint",        "egg",            "train",
                               "optional",    "money",         "charge",            "magic",          "magictrain",
                               "heroexp",     "map",           "dan",               "ramdonbattlec",  "arena",
                               "jfshop",      "randomskill",   "singlemonster",     "servantmodel",   "monster",
                               "item",        "task",          "vip",               "herotrain",      "firstfightservant",
                               "firstfightrune", "legion"};
// Returned by reference for a column a row lacks, so it has to outlive every call.
const std::string kNoText;
} // namespace

int TableRow::num(const std::string& column) const
{
    const std::string& cell = text(column);
    char* end = nullptr;
    const long value = std::strtol(cell.c_str(), &end, 10);
    // strtol must use up the whole cell: "12" gives 12, while "12a" or an empty cell gives 0.
    return !cell.empty() && *end == '\0' ? static_cast<int>(value) : 0;
}

const std::string& TableRow::text(const std::string& column) const
{
    // The scan stops at whichever is shorter, the column names or the cells, and a row with no
    // table pointer finds nothing.
    for (size_t i = 0; m_columns && i < m_columns->size() && i < m_cells.size(); ++i)
        if ((*m_columns)[i] == column)
            return m_cells[i];
    return kNoText;
}

bool StandinTable::parse(const std::string& name, const std::string& content, std::string& error)
{
    CsvLineReader reader(content);
    CsvCells cells;
    std::string_view line;
    size_t number = 0;
    if (!reader.next(line, number, &cells) || cells.empty()) {
        error = name + ".csv has no header";
        return false;
    }
    for (size_t i = 0; i < cells.size(); ++i)
        m_columns.emplace_back(cells[i]);
    // The types line and the comment line.
    for (int skip = 0; skip < 2; ++skip) {
        if (!reader.next(line, number)) {
            error = name + ".csv ends inside its header";
            return false;
        }
    }
    while (reader.next(line, number, &cells)) {
        if (cells.size() != m_columns.size()) {
            error = name + ".csv line " + std::to_string(number) + " has " + std::to_string(cells.size()) +
                    " cells for " + std::to_string(m_columns.size()) + " columns";
            return false;
        }
        TableRow row;
        for (size_t i = 0; i < cells.size(); ++i)
            row.m_cells.emplace_back(cells[i]);
        // atoi gives 0 for a first cell that is not a number, so such rows share the key 0.
        row.m_key = std::atoi(row.m_cells[0].c_str());
        m_rows.push_back(std::move(row));
    }
    // The rows point at the column names once the vector stops moving.
    for (TableRow& row : m_rows)
        row.m_columns = &m_columns;
    return true;
}

const TableRow* StandinTable::find(int key) const
{
    // A linear scan: when two rows share a key, the earlier row wins.
    for (const TableRow& row : m_rows)
        if (row.key() == key)
            return &row;
    return nullptr;
}

std::string StandinTables::defaultResDir() { return VELM_STANDIN_ASSETS; }

bool StandinTables::load(const std::string& resDir, std::string& error)
{
    // Built apart from m_tables, so the first failure returns without touching the tables already
    // loaded.
    std::map<std::string, StandinTable> tables;
    for (const char* name : kTables) {
        std::string content;
        const std::string path = resDir + "/table/" + name + ".csv";
        if (!readFileBytes(path, content)) {
            error = "cannot read " + path;
            return false;
        }
        // The table is made in place by operator[] because StandinTable cannot be copied.
        if (!tables[name].parse(name, content, error))
            return false;
    }
    m_tables = std::move(tables);
    // The rows' column pointers follow their tables into the member map (node-based: stable).
    return true;
}

const StandinTable& StandinTables::operator[](const std::string& name) const
{
    // A function-local static, so the returned reference stays valid for callers.
    static const StandinTable kEmpty;
    const auto it = m_tables.find(name);
    return it == m_tables.end() ? kEmpty : it->second;
}

} // namespace standin
