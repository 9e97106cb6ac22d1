#pragma once
// The generic row reader behind every table's two loaders. It checks a file's header
// against the table's column list and hands each cell of the body to a sink, which writes
// it straight into the record being built; the table template supplies that sink. The
// per-cell work (conversion, bounds, log lines) lives in plain functions.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cscommon/table/TableBinReader.h"

#if defined(__GNUC__)
#define VE_TABLE_INLINE __attribute__((always_inline)) inline
#else
#define VE_TABLE_INLINE inline
#endif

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

// Message texts shown by the loaders (UTF-8).
std::string tableColumnCountMessage(const std::string& fileBase);
std::string tableColumnNameMessage(const std::string& fileBase, const std::string& column);
std::string tableNotFoundMessage(const std::string& fileBase);

// Count first, then names in order; only the first mismatch is reported (message box).
bool checkTableHeader(const TableLayout& layout, const std::vector<std::string_view>& names);

// The cells of one CSV line, as views into the content. The slots stay between lines, so a
// cell costs a store, not a vector growth.
class CsvCells {
public:
    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    const std::string_view& operator[](size_t i) const { return m_slots[i]; }
    std::vector<std::string_view> toVector() const { return {m_slots.begin(), m_slots.begin() + m_count}; }
    void clear() { m_count = 0; }
    void push(const char* begin, size_t length) {
        if (m_count == m_slots.size()) m_slots.resize(m_slots.size() * 2 + 16);
        m_slots[m_count++] = std::string_view(begin, length);
    }

private:
    std::vector<std::string_view> m_slots;
    size_t m_count = 0;
};

// Non-empty lines of a CSV text with their physical line numbers (counted from 1; a CR LF
// pair ends one line, a lone CR or LF ends one line each).
class CsvLineReader {
public:
    explicit CsvLineReader(std::string_view content) : m_text(content) {}
    // The next line; its cells too (cut at ",", empty pieces dropped) when `cells` is given.
    bool next(std::string_view& line, size_t& number, CsvCells* cells = nullptr);

private:
    std::string_view m_text;
    size_t m_pos = 0;
    size_t m_line = 1;
};

// An upper bound of the data lines, to size the row store once.
size_t countLineBreaks(std::string_view content);

// Cell conversions with the loader's log lines (file, line, column and the row's key).
int readCsvIntCellSlow(const TableLayout& layout, size_t line, size_t column, const CsvCells& cells);
void readCsvTextCellSlow(const TableLayout& layout, size_t line, size_t column,
                         const CsvCells& cells, std::string& out);

// Most cells are plain: up to nine digits, or text without blanks or control bytes. Those are
// read here inline; anything else (signs, blanks, overflow, prefixes) takes the full reading.
inline int readCsvIntCell(const TableLayout& layout, size_t line, size_t column,
                          const CsvCells& cells) {
    const std::string_view cell = cells[column];
    if (!cell.empty() && cell.size() <= 9) {
        unsigned value = 0;
        bool digits = true;
        for (const char c : cell) {
            const unsigned digit = static_cast<unsigned char>(c) - static_cast<unsigned>('0');
            digits &= digit < 10;
            value = value * 10 + digit;
        }
        if (digits) return static_cast<int>(value);
    }
    return readCsvIntCellSlow(layout, line, column, cells);
}

inline void readCsvTextCell(const TableLayout& layout, size_t line, size_t column,
                            const CsvCells& cells, std::string& out) {
    const std::string_view cell = cells[column];
    bool plain = layout.columns[column].prefix.empty();
    for (const char c : cell) plain &= static_cast<unsigned char>(c) > ' ';
    if (plain)
        out.assign(cell.data(), cell.size());
    else
        readCsvTextCellSlow(layout, line, column, cells, out);
}
// Reports a data line whose cell count differs from the column count; returns false.
bool csvCellCountFault(const TableLayout& layout, size_t line, const CsvCells& cells);

// Sequential reader of a .bin file: header first, then the cells in order. Every fault is
// logged with what it is and where, shown as "<name>.bin格式错误", and ends the read.
class BinTableReader {
public:
    BinTableReader(const TableLayout& layout, std::string_view content);
    // Counts, column descriptors and the header check; the row count is then `rows()`.
    bool readHeader();
    int rows() const { return m_rows; }

    // Forced inline: they are the body of the row loop, and out of line they cost a call per cell.
    VE_TABLE_INLINE bool readInt(int& out, int row, size_t column) {
        const uint8_t* next = readBinInt(&out, m_pos, m_end, &m_fault);
        if (next == nullptr) return cellFault(row, column);
        m_pos = next;
        return true;
    }
    VE_TABLE_INLINE bool readString(std::string& out, int row, size_t column) {
        std::string_view bytes;
        const uint8_t* next = readBinBytes(&bytes, m_pos, m_end, &m_fault);
        if (next == nullptr) return cellFault(row, column);
        m_pos = next;
        const std::string& prefix = m_layout.columns[column].prefix;
        if (prefix.empty()) {
            // A text longer than the string holds is built at its own size: assigning it to an
            // empty string would ask for room for thirty bytes from sixteen on.
            if (bytes.size() <= out.capacity())
                out.assign(bytes.data(), bytes.size());
            else
                out = std::string(bytes.data(), bytes.size());
        } else {
            // One allocation for the whole text.
            out.reserve(prefix.size() + bytes.size());
            out.assign(prefix).append(bytes.data(), bytes.size());
        }
        return true;
    }

private:
    bool cellFault(int row, size_t column);
    bool fault(const std::string& what, const uint8_t* at);

    const TableLayout& m_layout;
    const uint8_t* m_begin;
    const uint8_t* m_pos;
    const uint8_t* m_end;
    int m_rows = 0;
    BinReadFault m_fault = BinReadFault::None;
};

// Sink: reserveRows(n); beginRow(); int& intCell(column); std::string& stringCell(column); endRow().
// Both return false after showing the message of the first fault.
template <class Sink>
bool parseCsvInto(const TableLayout& layout, std::string_view content, Sink& sink) {
    const size_t n = layout.columns.size();
    CsvLineReader reader(content);
    std::string_view line;
    size_t number = 0;
    CsvCells cells;
    reader.next(line, number, &cells);
    if (!checkTableHeader(layout, cells.toVector())) return false;
    // A data line holds n cells and n separators, so the content bounds the rows as well as
    // its line breaks do: blank or short lines cannot make the reservation outgrow the file.
    sink.reserveRows(std::min(countLineBreaks(content), content.size() / (2 * n)));
    // Lines 2 and 3 carry types and notes for people; data starts on the fourth.
    for (int skipped = 0; skipped < 2 && reader.next(line, number); ++skipped) {
    }
    while (reader.next(line, number, &cells)) {
        if (cells.size() != n) return csvCellCountFault(layout, number, cells);
        sink.beginRow();
        for (size_t c = 0; c < n; ++c) {
            if (layout.columns[c].isString)
                readCsvTextCell(layout, number, c, cells, sink.stringCell(c));
            else
                sink.intCell(c) = readCsvIntCell(layout, number, c, cells);
        }
        sink.endRow();
    }
    return true;
}

template <class Sink>
bool parseBinInto(const TableLayout& layout, std::string_view content, Sink& sink) {
    BinTableReader reader(layout, content);
    if (!reader.readHeader()) return false;
    sink.reserveRows(static_cast<size_t>(reader.rows()));
    const size_t n = layout.columns.size();
    for (int r = 0; r < reader.rows(); ++r) {
        sink.beginRow();
        for (size_t c = 0; c < n; ++c) {
            const bool ok = layout.columns[c].isString ? reader.readString(sink.stringCell(c), r, c)
                                                       : reader.readInt(sink.intCell(c), r, c);
            if (!ok) return false;
        }
        sink.endRow();
    }
    return true;
}
