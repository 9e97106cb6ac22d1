#include "cscommon/table/TableRows.h"

#include <array>
#include <cstring>

#include "cscommon/table/StringOpt.h"
#include "cscommon/table/TableEnv.h"

std::string tableColumnCountMessage(const std::string& fileBase) {
    return fileBase + ".csv中列数量与table.txt不匹配!";
}

std::string tableColumnNameMessage(const std::string& fileBase, const std::string& column) {
    return fileBase + ".csv中" + column + "不存在";
}

std::string tableNotFoundMessage(const std::string& fileBase) { return fileBase + ".bin 未找到"; }

bool checkTableHeader(const TableLayout& layout, const std::vector<std::string_view>& names) {
    if (names.size() != layout.columns.size()) {
        showTableMessage(tableColumnCountMessage(layout.fileBase));
        return false;
    }
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] != layout.columns[i].name) {
            showTableMessage(tableColumnNameMessage(layout.fileBase, layout.columns[i].name));
            return false;
        }
    }
    return true;
}

bool CsvLineReader::next(std::string_view& line, size_t& number, std::vector<std::string_view>* cells) {
    const size_t n = m_text.size();
    while (m_pos < n) {
        const char c = m_text[m_pos];
        if (c == '\n') {
            ++m_line;
            ++m_pos;
        } else if (c == '\r') {
            ++m_line;
            ++m_pos;
            if (m_pos < n && m_text[m_pos] == '\n') ++m_pos;
        } else {
            break;
        }
    }
    if (m_pos >= n) return false;
    // One pass finds the end of the line and, when asked, its cells.
    const char* const begin = m_text.data() + m_pos;
    const char* const stop = m_text.data() + n;
    const char* start = begin;
    const char* p = begin;
    if (cells) cells->clear();
    // Most bytes are none of the three that matter; one table look-up passes them.
    static constexpr std::array<bool, 256> kSpecial = [] {
        std::array<bool, 256> special{};
        special[static_cast<unsigned char>(',')] = special[static_cast<unsigned char>('\n')] =
            special[static_cast<unsigned char>('\r')] = true;
        return special;
    }();
    for (; p < stop; ++p) {
        const char c = *p;
        if (!kSpecial[static_cast<unsigned char>(c)]) continue;
        if (c == ',') {
            if (cells && p > start) cells->emplace_back(start, static_cast<size_t>(p - start));
            start = p + 1;
        } else if (c == '\n' || c == '\r') {
            break;
        }
    }
    if (cells && p > start) cells->emplace_back(start, static_cast<size_t>(p - start));
    line = std::string_view(begin, static_cast<size_t>(p - begin));
    number = m_line;
    m_pos += line.size();
    return true;
}

namespace {

void warnCell(const TableLayout& layout, size_t line, size_t column, const std::vector<std::string_view>& cells,
              const char* what) {
    logTableLine("table: " + layout.fileBase + ".csv line " + std::to_string(line) + " (key " + std::string(cells[0]) +
                 ") column " + layout.columns[column].name + ": " + what);
}

// True when another word follows `word`, the first word of `cell`: the text holds a blank
// between words.
bool wordFollows(std::string_view cell, std::string_view word) {
    return !firstWord(cell.substr(static_cast<size_t>(word.data() - cell.data()) + word.size())).empty();
}

}  // namespace

int readCsvIntCell(const TableLayout& layout, size_t line, size_t column, const std::vector<std::string_view>& cells) {
    IntCellFault fault = IntCellFault::None;
    const int value = convertIntCell(cells[column], &fault);
    // The cell is still read the usual way; the data author gets a log line.
    if (fault == IntCellFault::NotANumber)
        warnCell(layout, line, column, cells, "not a number, read as 0");
    else if (fault == IntCellFault::Clamped)
        warnCell(layout, line, column, cells, "value out of range, clamped");
    return value;
}

void readCsvTextCell(const TableLayout& layout, size_t line, size_t column, const std::vector<std::string_view>& cells,
                     std::string& out) {
    const std::string_view cell = cells[column];
    const std::string_view word = firstWord(cell);
    const std::string& prefix = layout.columns[column].prefix;
    if (prefix.empty())
        out.assign(word);
    else
        out = convertStringCell(prefix + std::string(cell));
    // The CSV form cannot carry texts with blanks.
    if (wordFollows(cell, word)) warnCell(layout, line, column, cells, "text cut at its first blank");
}

bool csvCellCountFault(const TableLayout& layout, size_t line, const std::vector<std::string_view>& cells) {
    logTableLine("table: " + layout.fileBase + ".csv line " + std::to_string(line) + " (key " +
                 (cells.empty() ? std::string("?") : std::string(cells[0])) + ") has " + std::to_string(cells.size()) +
                 " cells, expected " + std::to_string(layout.columns.size()));
    showTableMessage(layout.fileBase + ".csv第" + std::to_string(line) + "行列数量与table.txt不匹配!");
    return false;
}

BinTableReader::BinTableReader(const TableLayout& layout, std::string_view content)
    : m_layout(layout),
      m_begin(reinterpret_cast<const uint8_t*>(content.data())),
      m_pos(m_begin),
      m_end(m_begin + content.size()) {}

bool BinTableReader::fault(const std::string& what, const uint8_t* at) {
    logTableLine("table: " + m_layout.fileBase + ".bin: " + what + " at byte " + std::to_string(at - m_begin));
    showTableMessage(m_layout.fileBase + ".bin格式错误");
    return false;
}

bool BinTableReader::cellFault(int row, size_t column) {
    return fault(std::string(binReadFaultText(m_fault)) + " cell in row " + std::to_string(row + 1) + " column " +
                     m_layout.columns[column].name,
                 m_pos);
}

bool BinTableReader::readHeader() {
    int columns = 0;
    const uint8_t* at = m_pos;
    if ((m_pos = readBinInt(&columns, at, m_end, &m_fault)) == nullptr)
        return fault(std::string(binReadFaultText(m_fault)) + " column count", at);
    at = m_pos;
    if ((m_pos = readBinInt(&m_rows, at, m_end, &m_fault)) == nullptr)
        return fault(std::string(binReadFaultText(m_fault)) + " row count", at);
    // A descriptor takes at least two bytes and a cell at least one, so counts beyond the
    // bytes present are refused before anything is allocated for them.
    if (columns < 0 || m_rows < 0) return fault("negative count", m_begin);
    if (static_cast<size_t>(columns) > static_cast<size_t>(m_end - m_pos) / 2)
        return fault("column count " + std::to_string(columns) + " beyond the content", m_begin);

    std::vector<std::string> names(static_cast<size_t>(columns));
    for (size_t i = 0; i < names.size(); ++i) {
        int typeCode = 0;
        at = m_pos;
        m_pos = readBinString(&names[i], m_pos, m_end, &m_fault);
        m_pos = readBinInt(&typeCode, m_pos, m_end, &m_fault);
        if (m_pos == nullptr)
            return fault(std::string(binReadFaultText(m_fault)) + " column descriptor " + std::to_string(i + 1), at);
    }
    const std::vector<std::string_view> views(names.begin(), names.end());
    if (!checkTableHeader(m_layout, views)) return false;
    const size_t n = m_layout.columns.size();
    if (n == 0 || static_cast<size_t>(m_rows) > static_cast<size_t>(m_end - m_pos) / n)
        return fault("row count " + std::to_string(m_rows) + " beyond the content", m_pos);
    return true;
}
