#include "cscommon/table/TableRows.h"

#include "cscommon/table/StringOpt.h"
#include "cscommon/table/TableBinReader.h"
#include "cscommon/table/TableEnv.h"

std::string tableColumnCountMessage(const std::string& fileBase) {
    return fileBase + ".csv中列数量与table.txt不匹配!";
}

std::string tableColumnNameMessage(const std::string& fileBase, const std::string& column) {
    return fileBase + ".csv中" + column + "不存在";
}

std::string tableNotFoundMessage(const std::string& fileBase) { return fileBase + ".bin 未找到"; }

namespace {

// Count first, then names in order; only the first mismatch is reported.
bool checkHeader(const TableLayout& layout, const std::vector<std::string>& names) {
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

bool hasInteriorBlank(const std::string& cell) {
    static const char kBlanks[] = " \t\r\n\v\f";
    const size_t first = cell.find_first_not_of(kBlanks);
    if (first == std::string::npos) return false;
    const size_t last = cell.find_last_not_of(kBlanks);
    return cell.find_first_of(kBlanks, first) < last;
}

bool malformedBin(const TableLayout& layout, const char* what, size_t offset) {
    logTableLine("table: " + layout.fileBase + ".bin: " + what + " at byte " + std::to_string(offset));
    showTableMessage(layout.fileBase + ".bin格式错误");
    return false;
}

}  // namespace

bool parseCsvRows(const TableLayout& layout, const std::string& content, TableRows& out) {
    const size_t n = layout.columns.size();
    out.columnCount = n;
    out.cells.clear();
    const std::vector<std::string> lines = splitByDelims(content, "\r\n");
    std::vector<std::string> header;
    if (!lines.empty()) header = splitByDelims(lines[0], ",");
    if (!checkHeader(layout, header)) return false;

    // Lines 2 and 3 carry types and notes for people; data starts on the fourth.
    for (size_t line = 3; line < lines.size(); ++line) {
        const std::vector<std::string> cells = splitByDelims(lines[line], ",");
        if (cells.size() != n) {
            logTableLine("table: " + layout.fileBase + ".csv line " + std::to_string(line + 1) + " (key " +
                         (cells.empty() ? std::string("?") : cells[0]) + ") has " +
                         std::to_string(cells.size()) + " cells, expected " + std::to_string(n));
            showTableMessage(layout.fileBase + ".csv第" + std::to_string(line + 1) + "行列数量与table.txt不匹配!");
            return false;
        }
        for (size_t c = 0; c < n; ++c) {
            const TableColumnSpec& column = layout.columns[c];
            TableCell cell;
            // The CSV form cannot carry texts with blanks or exact numbers beyond 32 bits; the
            // cell is still read the usual way, and the data author gets a log line.
            auto warn = [&](const char* what) {
                logTableLine("table: " + layout.fileBase + ".csv line " + std::to_string(line + 1) + " column " +
                             column.name + ": " + what);
            };
            if (column.isString) {
                cell.s = convertStringCell(column.prefix.empty() ? cells[c] : column.prefix + cells[c]);
                if (hasInteriorBlank(cells[c])) warn("text cut at its first blank");
            } else {
                bool clamped = false;
                cell.i = convertIntCell(cells[c], &clamped);
                if (clamped) warn("value out of range, clamped");
            }
            out.cells.push_back(std::move(cell));
        }
    }
    return true;
}

bool parseBinRows(const TableLayout& layout, const std::string& content, TableRows& out) {
    const size_t n = layout.columns.size();
    out.columnCount = n;
    out.cells.clear();
    const uint8_t* const begin = reinterpret_cast<const uint8_t*>(content.data());
    const uint8_t* const end = begin + content.size();
    const uint8_t* p = begin;
    auto offset = [&]() { return static_cast<size_t>((p ? p : end) - begin); };

    int columns = 0;
    int rows = 0;
    p = readBinInt(&columns, p, end);
    p = readBinInt(&rows, p, end);
    if (p == nullptr) return malformedBin(layout, "truncated counts", content.size());
    // A descriptor takes at least two bytes and a cell at least one, so counts beyond the
    // bytes present are refused before anything is allocated for them.
    if (columns < 0 || rows < 0) return malformedBin(layout, "negative count", offset());
    if (static_cast<size_t>(columns) > static_cast<size_t>(end - p) / 2)
        return malformedBin(layout, "column count beyond content", offset());

    std::vector<std::string> names(static_cast<size_t>(columns));
    for (auto& name : names) {
        int typeCode = 0;
        p = readBinString(&name, p, end);
        p = readBinInt(&typeCode, p, end);
        if (p == nullptr) return malformedBin(layout, "truncated column descriptor", content.size());
    }
    if (!checkHeader(layout, names)) return false;
    if (n == 0 || static_cast<size_t>(rows) > static_cast<size_t>(end - p) / n)
        return malformedBin(layout, "row count beyond content", offset());

    out.cells.resize(static_cast<size_t>(rows) * n);
    size_t k = 0;
    for (int r = 0; r < rows; ++r) {
        for (size_t c = 0; c < n; ++c, ++k) {
            const TableColumnSpec& column = layout.columns[c];
            TableCell& cell = out.cells[k];
            const uint8_t* at = p;
            if (column.isString) {
                p = readBinString(&cell.s, p, end);
                if (p && !column.prefix.empty()) cell.s.insert(0, column.prefix);
            } else {
                p = readBinInt(&cell.i, p, end);
            }
            if (p == nullptr) {
                p = at;
                return malformedBin(layout, ("bad cell in row " + std::to_string(r + 1) + " column " + column.name).c_str(),
                                    offset());
            }
        }
    }
    return true;
}
