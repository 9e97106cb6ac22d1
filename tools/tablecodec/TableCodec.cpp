/*
 * Converts CSV tables into a binary form and provides the file helpers and a dump used alongside
 * it. Every integer is written zigzag-encoded in 7-bit groups, and every string as its length
 * followed by its bytes. encodeCsvTable checks the header against the table's layout, encodes the
 * data rows and puts a header of counts and column specs in front of them; encodeTableDir runs it
 * for every registered table whose CSV exists. dumpLoadedTables describes the loaded tables by row
 * count and checksum, and writeWholeFile replaces a file by renaming a finished temporary over it.
 */
#include "tools/tablecodec/TableCodec.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "cscommon/table/StringOpt.h"
#include "cscommon/table/TableEnv.h"
#include "cscommon/table/TableRegistry.h"

// Zigzag maps 0, -1, 1, -2 to 0, 1, 2, 3 so that small negatives stay short. The result is then
// written seven bits per byte, lowest group first, with the top bit set on every byte but the
// last. Example: -1 becomes the single byte 01, and 300 becomes 600, written as D8 04.
void appendBinInt(std::string& out, int value) {
    uint32_t v = (static_cast<uint32_t>(value) << 1) ^ static_cast<uint32_t>(value >> 31);
    while (v >= 0x80) {
        out += static_cast<char>((v & 0x7F) | 0x80);
        v >>= 7;
    }
    out += static_cast<char>(v);
}

// The length goes first as an int, so a reader finds the end of the string by its length rather
// than by a terminator.
void appendBinString(std::string& out, const std::string& value) {
    appendBinInt(out, static_cast<int>(value.size()));
    out += value;
}

namespace {

// Only an optional sign followed by digits is accepted: no spaces, no lone sign, no hex. strtoll
// sets errno on overflow, and the range check refuses values such as 2147483648.
bool parsePlainInt(const std::string& cell, int& value) {
    if (cell.empty()) return false;
    size_t i = (cell[0] == '-' || cell[0] == '+') ? 1 : 0;
    if (i == cell.size()) return false;
    for (size_t j = i; j < cell.size(); ++j)
        if (cell[j] < '0' || cell[j] > '9') return false;
    errno = 0;
    const long long parsed = std::strtoll(cell.c_str(), nullptr, 10);
    if (errno != 0 || parsed < INT_MIN || parsed > INT_MAX) return false;
    value = static_cast<int>(parsed);
    return true;
}

// Carriage return and newline are not checked, because the lines were already split on them.
bool hasWhiteSpace(const std::string& text) {
    for (char c : text)
        if (c == ' ' || c == '\t' || c == '\v' || c == '\f') return true;
    return false;
}

}  // namespace

bool encodeCsvTable(const TableLayout& layout, const std::string& csv, std::string& bin, std::string& error) {
    const std::vector<std::string> lines = splitByDelims(csv, "\r\n");
    const size_t n = layout.columns.size();
    // The header is split twice: here to check its width, and below to match the names in order.
    if (lines.empty() || splitByDelims(lines[0], ",").size() != n) {
        error = layout.fileBase + ".csv: header does not have " + std::to_string(n) + " columns";
        return false;
    }
    const std::vector<std::string> header = splitByDelims(lines[0], ",");
    for (size_t c = 0; c < n; ++c)
        if (header[c] != layout.columns[c].name) {
            error = layout.fileBase + ".csv: column " + std::to_string(c + 1) + " must be " + layout.columns[c].name;
            return false;
        }
    std::string body;
    int rows = 0;
    // Data starts on the fourth line: the two lines after the header are skipped, and each
    // remaining line becomes one row.
    for (size_t line = 3; line < lines.size(); ++line, ++rows) {
        const std::string where = layout.fileBase + ".csv line " + std::to_string(line + 1);
        // Empty cells would silently shift the row, so they are refused here.
        if (lines[line].find(",,") != std::string::npos || lines[line].front() == ',' || lines[line].back() == ',') {
            error = where + ": empty cell";
            return false;
        }
        const std::vector<std::string> cells = splitByDelims(lines[line], ",");
        if (cells.size() != n) {
            error = where + ": " + std::to_string(cells.size()) + " cells, expected " + std::to_string(n);
            return false;
        }
        for (size_t c = 0; c < n; ++c) {
            if (layout.columns[c].isString) {
                if (hasWhiteSpace(cells[c])) {
                    error = where + " column " + layout.columns[c].name + ": text with white space";
                    return false;
                }
                appendBinString(body, cells[c]);
            } else {
                int value = 0;
                if (!parsePlainInt(cells[c], value)) {
                    error = where + " column " + layout.columns[c].name + ": not a 32-bit integer: " + cells[c];
                    return false;
                }
                appendBinInt(body, value);
            }
        }
    }
    // bin is changed only after every row has encoded, so a failure leaves it as it was. Example:
    // two columns and three rows start with the bytes 04 06, because the counts are
    // zigzag-doubled. Each column then gives its name and 1 for text or 0 for a number, and the
    // rows follow cell by cell.
    bin.clear();
    appendBinInt(bin, static_cast<int>(n));
    appendBinInt(bin, rows);
    for (const TableColumnSpec& column : layout.columns) {
        appendBinString(bin, column.name);
        appendBinInt(bin, column.isString ? 1 : 0);
    }
    bin += body;
    return true;
}

bool encodeTableDir(const std::string& srcDir, const std::string& dstDir, std::string& error) {
    // A table with no CSV in srcDir is skipped. The first table that fails stops the run, and the
    // tables already written stay in dstDir.
    for (const TableEntry& entry : tableEntries()) {
        std::string csv;
        if (!readWholeFile(srcDir + "/" + entry.fileBase + ".csv", csv)) continue;
        std::string bin;
        if (!encodeCsvTable(entry.layout(), csv, bin, error)) return false;
        const std::string target = dstDir + "/" + entry.fileBase + ".bin";
        if (!writeWholeFile(target, bin)) {
            error = "cannot write " + target;
            return false;
        }
    }
    return true;
}

std::string dumpLoadedTables(bool withRows) {
    std::string out;
    for (const TableEntry& entry : tableEntries()) {
        const std::vector<std::string> rows = entry.rowsAsText();
        uint32_t hash = 2166136261u;  // FNV-1a over every row and a separator
        for (const std::string& row : rows) {
            for (unsigned char c : row) hash = (hash ^ c) * 16777619u;
            // The separator after each row makes the single row "ab" hash differently from the two
            // rows "a" and "b".
            hash = (hash ^ '\n') * 16777619u;
        }
        char line[160];
        // snprintf cuts off a line longer than the buffer instead of overflowing it.
        std::snprintf(line, sizeof line, "%s rows=%zu checksum=%08x\n", entry.fileBase, rows.size(), hash);
        out += line;
        if (withRows)
            for (const std::string& row : rows) out += "  " + row + "\n";
    }
    return out;
}

bool readWholeFile(const std::string& path, std::string& content) { return readFileBytes(path, content); }

bool writeWholeFile(const std::string& path, const std::string& content) {
    // Written beside under a name of its own, then renamed over the target: a reader sees the old
    // file or the new one, never a half-written one, and two writers never share a temporary.
    std::random_device random;
    char suffix[32];
    // Two random 32-bit values give each writer a temporary name of its own: the path, ".part-",
    // then 16 hex digits.
    std::snprintf(suffix, sizeof suffix, ".part-%08x%08x", random(), random());
    const std::string temporary = path + suffix;
    bool written = false;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        // The flush result decides success; the stream closes at the end of this block, before the
        // rename.
        written = static_cast<bool>(out.flush());
    }
    std::error_code error;
    if (written) std::filesystem::rename(temporary, path, error);
    // If the write or the rename fails, the temporary is removed, false is returned, and the
    // target keeps its old content.
    if (!written || error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}
