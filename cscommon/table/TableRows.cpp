#include "cscommon/table/TableRows.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// VE_TABLE_SCAN_WORDS picks the portable word-at-a-time scan on x86 too.
#if defined(__SSE2__) && !defined(VE_TABLE_SCAN_WORDS)
#define VE_TABLE_SCAN_SSE2 1
#include <emmintrin.h>
#endif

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

namespace {

// Byte masks: one bit for each byte of a block that equals one of `Cs`; the lowest bit
// stands for the first byte.
#if defined(VE_TABLE_SCAN_SSE2)
constexpr size_t kBlock = 16;
constexpr unsigned kBitsPerByte = 1;
template <char... Cs>
inline uint64_t maskOf(const char* p) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hits = (_mm_cmpeq_epi8(bytes, _mm_set1_epi8(Cs)) | ...);
    return static_cast<uint32_t>(_mm_movemask_epi8(hits));
}
#else
// Eight bytes in a word: the high bit of every byte equal to the pattern's (exact: no false
// marks from carries).
constexpr size_t kBlock = 8;
constexpr unsigned kBitsPerByte = 8;
inline uint64_t bytesEqual(uint64_t word, uint64_t pattern) {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    const uint64_t x = word ^ pattern;
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}
template <char... Cs>
inline uint64_t maskOf(const char* p) {
    constexpr uint64_t kOnes = 0x0101010101010101ULL;
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    word = __builtin_bswap64(word);
#endif
    return (bytesEqual(word, kOnes * static_cast<unsigned char>(Cs)) | ...);
}
#endif

inline uint64_t separatorMask(const char* p) { return maskOf<',', '\n', '\r'>(p); }

inline size_t firstMarkedByte(uint64_t mask) { return static_cast<size_t>(__builtin_ctzll(mask)) / kBitsPerByte; }

// Finds the end of the line starting at `begin` (its CR or LF, or `stop`) and, when asked,
// its non-empty cells. A block at a time: its mask marks the commas and line ends, which are
// then visited in order; the last, short block is read from a zero-padded copy.
const char* scanLine(const char* begin, const char* stop, CsvCells* cells) {
    const char* start = begin;
    for (const char* base = begin;; base += kBlock) {
        const size_t left = static_cast<size_t>(stop - base);
        uint64_t mask = 0;
        if (left >= kBlock) {
            mask = separatorMask(base);
        } else if (left > 0) {
            char tail[kBlock] = {};
            std::memcpy(tail, base, left);
            mask = separatorMask(tail);
        }
        for (; mask != 0; mask &= mask - 1) {
            const char* const q = base + firstMarkedByte(mask);
            if (cells && q > start) cells->push(start, static_cast<size_t>(q - start));
            if (*q != ',') return q;
            start = q + 1;
        }
        if (left <= kBlock) {
            if (cells && stop > start) cells->push(start, static_cast<size_t>(stop - start));
            return stop;
        }
    }
}

}  // namespace

size_t countLineBreaks(std::string_view content) {
    size_t count = 0;
    const char* p = content.data();
    const char* const end = p + content.size();
#if defined(VE_TABLE_SCAN_SSE2)
    // Each match subtracts -1 from its byte lane; lanes are summed before they can overflow.
    const __m128i lineFeed = _mm_set1_epi8('\n');
    while (end - p >= 16) {
        const size_t blocks = std::min<size_t>(static_cast<size_t>(end - p) / 16, 255);
        __m128i lanes = _mm_setzero_si128();
        for (size_t i = 0; i < blocks; ++i, p += 16)
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), lineFeed));
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += static_cast<size_t>(_mm_cvtsi128_si32(sums)) + static_cast<size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    }
#else
    // One marked bit per matching byte: the multiply adds the eight bytes into the top one.
    for (; end - p >= static_cast<std::ptrdiff_t>(kBlock); p += kBlock)
        count += static_cast<size_t>((((maskOf<'\n'>(p) >> 7) * 0x0101010101010101ULL) >> 56));
#endif
    for (; p < end; ++p) count += *p == '\n';
    return count;
}

bool CsvLineReader::next(std::string_view& line, size_t& number, CsvCells* cells) {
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
    if (cells) cells->clear();
    const char* const p = scanLine(begin, stop, cells);
    line = std::string_view(begin, static_cast<size_t>(p - begin));
    number = m_line;
    m_pos += line.size();
    return true;
}

namespace {

void warnCell(const TableLayout& layout, size_t line, size_t column, const CsvCells& cells,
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

int readCsvIntCellSlow(const TableLayout& layout, size_t line, size_t column,
                       const CsvCells& cells) {
    IntCellFault fault = IntCellFault::None;
    const int value = convertIntCell(cells[column], &fault);
    // The cell is still read the usual way; the data author gets a log line.
    if (fault == IntCellFault::NotANumber)
        warnCell(layout, line, column, cells, "not a number, read as 0");
    else if (fault == IntCellFault::Clamped)
        warnCell(layout, line, column, cells, "value out of range, clamped");
    return value;
}

void readCsvTextCellSlow(const TableLayout& layout, size_t line, size_t column,
                         const CsvCells& cells, std::string& out) {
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

bool csvCellCountFault(const TableLayout& layout, size_t line, const CsvCells& cells) {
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
