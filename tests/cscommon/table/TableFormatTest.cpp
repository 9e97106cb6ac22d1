// The two table file formats: varint readers, CSV header and body rules, the .bin layout.
#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <memory>

#include "cscommon/table/ArenaTable.h"
#include "cscommon/table/ChargeTable.h"
#include "cscommon/table/CorpsShopTable.h"
#include "cscommon/table/DemoArrayServantTable.h"
#include "cscommon/table/ItemTable.h"
#include "cscommon/table/ModelTable.h"
#include "cscommon/table/OptionalTable.h"
#include "cscommon/table/RandomskillTable.h"
#include "cscommon/table/SkillTable.h"
#include "cscommon/table/StringOpt.h"
#include "cscommon/table/TableBinReader.h"
#include "cscommon/table/UITextTable.h"
#include "tests/cscommon/table/TableTestSupport.h"

namespace {

// One varint input. `value` is the expected result and `consumed` is how many bytes the reader
// must advance. A zero `consumed` means the reader must return nullptr instead.
struct VarintCase {
    std::vector<uint8_t> bytes;
    int value;
    size_t consumed;  // 0: malformed
};

// The expected values show the sign mapping: 0→0, 1→-1, 2→1, 3→-2. Each byte adds seven low bits
// and a set high bit continues. For example, 0xAC,0x02 gives 44 + 2·128 = 300, and the even 300
// maps to 150.
TEST(TableBinReader, VarintCases) {
    const VarintCase cases[] = {
        {{0x00}, 0, 1},
        {{0x01}, -1, 1},
        {{0x02}, 1, 1},
        {{0x03}, -2, 1},
        {{0x7F}, -64, 1},
        {{0x80, 0x01}, 64, 2},
        {{0xAC, 0x02}, 150, 2},
        {{0xFE, 0xFF, 0xFF, 0xFF, 0x0F}, INT_MAX, 5},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, INT_MIN, 5},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, INT_MIN, 6},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}, 0, 0},  // eleven bytes
        {{0x80, 0x80}, 0, 0},                                                          // runs past the end
        {{}, 0, 0},
    };
    for (const VarintCase& c : cases) {
        // An exact-size heap copy lets the address sanitizer catch any read past the end.
        std::unique_ptr<uint8_t[]> buffer(new uint8_t[c.bytes.size() + (c.bytes.empty() ? 1 : 0)]);
        if (!c.bytes.empty()) std::memcpy(buffer.get(), c.bytes.data(), c.bytes.size());
        // A sentinel that a malformed input must not overwrite, which shows the reader writes the
        // value only on success.
        int value = 12345;
        // For the empty case the one allocated byte is never in range, because `end` equals the
        // start.
        const uint8_t* end = buffer.get() + c.bytes.size();
        const uint8_t* next = readBinInt(&value, buffer.get(), end);
        if (c.consumed == 0) {
            EXPECT_EQ(next, nullptr) << "case of " << c.bytes.size() << " bytes";
            EXPECT_EQ(value, 12345) << "malformed varint must leave the value alone";
        } else {
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(value, c.value);
            // The pointer returned marks the first unread byte, so its distance from the start is
            // the byte count consumed.
            EXPECT_EQ(static_cast<size_t>(next - buffer.get()), c.consumed);
        }
    }
}

// Each value is encoded with appendBinInt and must decode from exactly the bytes appended. 63 and
// -64 are the largest magnitudes that still fit one byte under the sign mapping, and 64 needs two.
// 8191 and -8192 are the same edge for two bytes.
TEST(TableBinReader, RoundTripsEveryBoundary) {
    for (int value : {0, 1, -1, 63, -64, 64, 8191, -8192, 1 << 20, INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1}) {
        std::string bytes;
        appendBinInt(bytes, value);
        int decoded = 0;
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
        ASSERT_EQ(readBinInt(&decoded, p, p + bytes.size()), p + bytes.size());
        EXPECT_EQ(decoded, value);
    }
}

// A string is a varint length, under the same sign mapping, followed by that many raw bytes. So
// 0x06 announces three bytes and 0x0A announces five.
TEST(TableBinReader, StringCases) {
    struct Case {
        std::vector<uint8_t> bytes;
        bool ok;
        std::string text;
    };
    const Case cases[] = {
        {{0x06, 'a', 'b', 'c'}, true, "abc"},
        {{0x04, 'A', 0x00}, true, std::string("A\0", 2)},
        {{0x00}, true, ""},
        {{0x0A, '1', '2', '3', '4', '5'}, true, "12345"},
        {{0x08, 'a', 'b', 'c'}, false, ""},  // four bytes announced, three present
        {{0x01, 'a'}, false, ""},            // negative length
        {{0x80}, false, ""},                 // unfinished length
    };
    for (const Case& c : cases) {
        std::unique_ptr<uint8_t[]> buffer(new uint8_t[c.bytes.size()]);
        std::memcpy(buffer.get(), c.bytes.data(), c.bytes.size());
        std::string text;
        const uint8_t* next = readBinString(&text, buffer.get(), buffer.get() + c.bytes.size());
        EXPECT_EQ(next != nullptr, c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(text, c.text);
            // On success the reader must stop exactly after the announced bytes.
            EXPECT_EQ(next, buffer.get() + c.bytes.size());
        }
    }
}

// The int cases require that leading blanks are skipped and reading stops at the first non-digit,
// so "3.9" gives 3. Hex and non-numbers give 0, and a sign followed by a blank also gives 0.
// Values beyond int range clamp to INT_MAX or INT_MIN.
TEST(TableCells, Conversions) {
    const std::pair<const char*, int> ints[] = {
        {" 12abc", 12}, {"12 ", 12}, {"-7", -7}, {"+5", 5}, {"3.9", 3}, {"0x1A", 0}, {"abc", 0}, {"", 0},
        {"\t\r 42", 42}, {"2147483647", INT_MAX}, {"2147483648", INT_MAX}, {"-2147483648", INT_MIN},
        {"-99999999999999999999", INT_MIN}, {"- 5", 0},
    };
    for (const auto& [cell, value] : ints) EXPECT_EQ(StringOpt::convert<int>(std::string(cell)), value) << cell;
    const std::pair<const char*, const char*> texts[] = {
        {"fire ball", "fire"}, {"   ", ""}, {" lead", "lead"}, {"中文文本", "中文文本"}, {"a\tb", "a"},
    };
    // Text cells skip leading blanks and end at the first blank or tab, so "fire ball" keeps
    // "fire" and "   " becomes empty.
    for (const auto& [cell, text] : texts) EXPECT_EQ(StringOpt::convert<std::string>(std::string(cell)), text) << cell;
}

TEST(TableCells, SplitByDelimsDropsEmptyPieces) {
    // Any character of the delimiter set splits. Empty pieces are dropped, which is why "\r\n"
    // leaves no empty line between its two characters.
    EXPECT_EQ(splitByDelims("a,,b,", ","), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(splitByDelims("\r\n\r\n", "\r\n"), std::vector<std::string>{});
    EXPECT_EQ(splitByDelims("x\r\ny\rz\n", "\r\n"), (std::vector<std::string>{"x", "y", "z"}));
}

// Line breaks are counted a block at a time with per-byte counters: lengths around the block
// size, and runs long enough to overflow a byte counter, against a plain count.
TEST(TableCells, LineBreakCountsMatchAPlainCount) {
    std::string mixed;
    // Since 7919 leaves 2 when divided by 13, i*7919 % 13 is zero exactly when i is a multiple of
    // 13. So every thirteenth character is a newline.
    for (int i = 0; i < 20000; ++i) mixed += (i * 7919 % 13 == 0) ? '\n' : static_cast<char>('a' + i % 26);
    // Strings of 15, 16 and 17 newlines sit around a sixteen-byte block. 255*16+3 newlines push
    // three byte positions past 255 counts.
    const std::string texts[] = {"", "\n", "a", "a\nb\r\n", std::string(15, '\n'), std::string(16, '\n'),
                                 std::string(17, '\n'), std::string(255 * 16 + 3, '\n'), std::string(100000, '\n'),
                                 mixed};
    for (const std::string& text : texts) {
        // Skipping 1 or 7 bytes moves the start off the block alignment. A skip equal to the size
        // still runs, with an empty view.
        for (size_t skip : {size_t{0}, size_t{1}, size_t{7}}) {  // misaligned starts as well
            if (skip > text.size()) continue;
            const std::string_view view = std::string_view(text).substr(skip);
            EXPECT_EQ(countLineBreaks(view), static_cast<size_t>(std::count(view.begin(), view.end(), '\n')))
                << "length " << view.size();
        }
    }
}

using CsvFormat = TableTest;

// Header names must match ID, NAME and RESOURCES exactly: a leading blank or a byte-order mark
// makes a name unknown. Empty header pieces are dropped, so a trailing or doubled comma still
// passes.
TEST_F(CsvFormat, HeaderCasesOfTheItemTable) {
    struct Case {
        const char* name;
        std::string content;
        bool ok;
        const char* message;
    };
    // The two lines after the header come before the data rows, here a single row.
    const std::string body = "\nt\nn\n7,sword,a.png\n";
    const Case cases[] = {
        {"too few columns", "ID,NAME" + body, false, "item.csv中列数量与table.txt不匹配!"},
        {"misspelt name", "ID,NAM,RESOURCES" + body, false, "item.csv中NAME不存在"},
        {"blank before a name", "ID, NAME,RESOURCES" + body, false, "item.csv中NAME不存在"},
        {"byte-order mark", "\xEF\xBB\xBFID,NAME,RESOURCES" + body, false, "item.csv中ID不存在"},
        {"only line breaks", "\r\n\n\r", false, "item.csv中列数量与table.txt不匹配!"},
        {"trailing comma", "ID,NAME,RESOURCES," + body, true, nullptr},
        {"doubled comma", "ID,,NAME,RESOURCES" + body, true, nullptr},
        {"only header and two lines", "ID,NAME,RESOURCES\r\nt\r\nn\r\n", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ItemTable is a shared singleton, so each case empties it and the captured messages
        // before loading.
        ItemTable::instance()->clearForTests();
        messages.clear();
        titles.clear();
        EXPECT_EQ(ItemTable::instance()->loadDataCsv(c.content), c.ok);
        if (c.ok) {
            EXPECT_TRUE(messages.empty());
        } else {
            ASSERT_EQ(messages.size(), 1u);
            // A failure raises exactly one message, with the title "message".
            EXPECT_EQ(messages[0], c.message);
            EXPECT_EQ(titles[0], "message");
            // A failed load keeps no rows, even those parsed before the fault.
            EXPECT_TRUE(ItemTable::instance()->m_mapElements.empty());
        }
    }
}

// CR LF, LF, lone CR, blank lines and a missing final line break must all yield the same rows. The
// first variant's rows serve as the reference.
TEST_F(CsvFormat, LineEndsAndBlankLinesGiveTheSameTable) {
    const std::string variants[] = {
        "ID,NAME,RESOURCES\r\nt\r\nn\r\n1,a,x.png\r\n2,b,y.png\r\n",
        "ID,NAME,RESOURCES\nt\nn\n1,a,x.png\n2,b,y.png",
        "ID,NAME,RESOURCES\n\n\nt\r\n\r\nn\n1,a,x.png\n\n\n2,b,y.png\n",
        "ID,NAME,RESOURCES\rt\rn\r1,a,x.png\r2,b,y.png\r",
    };
    std::vector<std::string> first;
    for (const std::string& content : variants) {
        ItemTable::instance()->clearForTests();
        ASSERT_TRUE(ItemTable::instance()->loadDataCsv(content));
        const auto rows = ItemTable::instance()->rowsAsText();
        if (first.empty()) first = rows;
        EXPECT_EQ(rows, first);
    }
    EXPECT_EQ(first, (std::vector<std::string>{"1,a,x.png", "2,b,y.png"}));
}

TEST_F(CsvFormat, BodyRules) {
    // A row with an empty cell has too few cells: the file is malformed, nothing stored.
    EXPECT_FALSE(ItemTable::instance()->loadDataCsv(csvOf("item", {"1,a,x.png", "5,,abc"})));
    EXPECT_TRUE(ItemTable::instance()->m_mapElements.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "item.csv第5行列数量与table.txt不匹配!");

    // Later rows win; cells are converted; texts keep their first word.
    ItemTable::instance()->clearForTests();
    // " 5x " converts to key 5 and replaces the earlier "5,first" row, so two keys remain. The log
    // quotes the raw key text.
    ASSERT_TRUE(ItemTable::instance()->loadDataCsv(
        csvOf("item", {"5,first,a.png", " 5x ,fire ball,b.png", "-3,中文,c.png"})));
    EXPECT_EQ(ItemTable::instance()->m_mapElements.size(), 2u);
    const ItemElement five = ItemTable::instance()->getItemElement(5);
    EXPECT_TRUE(five.isValidate());
    EXPECT_EQ(five.NAME, "fire");
    EXPECT_EQ(five.RESOURCES, "b.png");
    EXPECT_EQ(ItemTable::instance()->getItemElement(-3).NAME, "中文");
    EXPECT_NE(std::find(logLines.begin(), logLines.end(),
                        "table: item.csv line 5 (key  5x ) column NAME: text cut at its first blank"),
              logLines.end());
}

// Line numbers count physical lines, blank ones included. In the first case, "7,b" is the eighth
// line after the header, a blank, t, n, a blank, "1,a,5" and another blank.
TEST_F(CsvFormat, FaultsNameThePhysicalLineAndTheKey) {
    struct Case {
        const char* name;
        std::string content;
        bool ok;
        std::vector<std::string> log;  // lines that must be among the log lines
        const char* message;           // nullptr: none
    };
    const std::string header = "NUMBER,DES,VALUE";
    const Case cases[] = {
        {"blank lines before a short row", header + "\n\nt\nn\n\n1,a,5\n\n7,b\n", false,
         {"table: optional.csv line 8 (key 7) has 2 cells, expected 3"}, "optional.csv第8行列数量与table.txt不匹配!"},
        {"CR LF counts once, lone CR once", header + "\r\nt\r\nn\r\r\n1,a\r\n", false,
         {"table: optional.csv line 5 (key 1) has 2 cells, expected 3"}, "optional.csv第5行列数量与table.txt不匹配!"},
        {"clamped number", header + "\nt\nn\n3,x,99999999999\n", true,
         {"table: optional.csv line 4 (key 3) column VALUE: value out of range, clamped"}, nullptr},
        {"int cells that hold no number", header + "\nt\nn\n\n7,x,abc\nkey,y,5\n8,z,- 4\n", true,
         {"table: optional.csv line 5 (key 7) column VALUE: not a number, read as 0",
          "table: optional.csv line 6 (key key) column NUMBER: not a number, read as 0",
          "table: optional.csv line 7 (key 8) column VALUE: not a number, read as 0"},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OptionalTable::instance()->clearForTests();
        messages.clear();
        logLines.clear();
        EXPECT_EQ(OptionalTable::instance()->loadDataCsv(c.content), c.ok);
        for (const std::string& line : c.log)
            EXPECT_NE(std::find(logLines.begin(), logLines.end(), line), logLines.end()) << line;
        // Each case must raise exactly its one message, or none at all.
        EXPECT_EQ(messages, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
    // The table still holds the last case's rows, where "key" converted to 0 and carried DES "y".
    EXPECT_EQ(OptionalTable::instance()->getOptionalElement(0).DES, "y") << "last case: a key that is no number reads as 0";
}

// HEAD gets "headshow/" and SOUND gets "sound/" in front of the converted cell. A HEAD starting
// with a blank keeps only the prefix, while NAME skips its leading blank.
TEST_F(CsvFormat, ModelTablePrefixesHeadAndSound) {
    const std::string csv = csvOf("servantmodel", {rowOf("servantmodel", {{"ID", "1"}, {"HEAD", "h.png"}, {"SOUND", "s.mp3"}}),
                                                   rowOf("servantmodel", {{"ID", "2"}, {"HEAD", " lead"}, {"SOUND", "two words"},
                                                                          {"NAME", " name"}})});
    ASSERT_TRUE(ModelTable::instance()->loadDataCsv(csv));
    EXPECT_EQ(ModelTable::instance()->getModelElement(1).HEAD, "headshow/h.png");
    EXPECT_EQ(ModelTable::instance()->getModelElement(1).SOUND, "sound/s.mp3");
    EXPECT_EQ(ModelTable::instance()->getModelElement(2).HEAD, "headshow/");
    EXPECT_EQ(ModelTable::instance()->getModelElement(2).SOUND, "sound/two");
    EXPECT_EQ(ModelTable::instance()->getModelElement(2).NAME, "name");
    // A missing key returns a default record without the prefix.
    EXPECT_EQ(ModelTable::instance()->getModelElement(9).HEAD, "") << "no prefix on a default record";

    // The .bin form prefixes the raw string, blank included.
    std::string bin;
    std::string error;
    // The same table goes through encodeCsvTable and then the .bin loader, which must apply the
    // same prefix.
    ASSERT_TRUE(encodeCsvTable(layoutOf("servantmodel"), csvOf("servantmodel", {rowOf("servantmodel", {{"ID", "1"}, {"HEAD", "h.png"}})}),
                               bin, error)) << error;
    ModelTable::instance()->clearForTests();
    ASSERT_TRUE(ModelTable::instance()->loadData(bin));
    EXPECT_EQ(ModelTable::instance()->getModelElement(1).HEAD, "headshow/h.png");
}

// A .bin file built by hand: C, R, C descriptors, then cells.
std::string optionalBin(const std::vector<std::string>& names, const std::vector<int>& typeCodes, int rows,
                        const std::string& cells) {
    // Layout: column count, row count, then a name and type code for each column, with the raw
    // cells appended after.
    std::string bin;
    appendBinInt(bin, static_cast<int>(names.size()));
    appendBinInt(bin, rows);
    for (size_t i = 0; i < names.size(); ++i) {
        appendBinString(bin, names[i]);
        appendBinInt(bin, typeCodes[i]);
    }
    return bin + cells;
}

using BinFormat = TableTest;

// The type codes 7, 0 and -1 are arbitrary and the load still succeeds. The .bin DES keeps its
// blank and NUL, unlike a CSV text cell.
TEST_F(BinFormat, TypeCodesAreIgnoredAndTextsKeepBlanksAndNuls) {
    std::string cells;
    appendBinInt(cells, 25);
    appendBinString(cells, std::string("two words\0!", 11));
    appendBinInt(cells, -9);
    ASSERT_TRUE(OptionalTable::instance()->loadData(optionalBin({"NUMBER", "DES", "VALUE"}, {7, 0, -1}, 1, cells)));
    const OptionalElement option = OptionalTable::instance()->getOptionalElement(25);
    EXPECT_EQ(option.DES, std::string("two words\0!", 11));
    EXPECT_EQ(option.VALUE, -9);
}

TEST_F(BinFormat, HeaderFaultsNameTheCsvFile) {
    // Columns out of order report the first expected name that is missing. A short column list
    // reports a count mismatch. Both messages name the .csv file.
    EXPECT_FALSE(OptionalTable::instance()->loadData(optionalBin({"NUMBER", "VALUE", "DES"}, {0, 0, 1}, 0, "")));
    EXPECT_FALSE(OptionalTable::instance()->loadData(optionalBin({"NUMBER", "DES"}, {0, 1}, 0, "")));
    EXPECT_EQ(messages, (std::vector<std::string>{"optional.csv中DES不存在", "optional.csv中列数量与table.txt不匹配!"}));
}

// The file is encoded from CSV first, so its full length is known and every shorter prefix can be
// tried.
TEST_F(BinFormat, EveryTruncationAndHugeCountIsRefused) {
    std::string bin;
    std::string error;
    ASSERT_TRUE(encodeCsvTable(layoutOf("item"), csvOf("item", {"1000001,剑,a.png", "1000002,盾,b.png"}), bin, error));
    for (size_t size = 0; size < bin.size(); ++size) {
        // Every proper prefix of a valid file is refused without reading past its end.
        ItemTable::instance()->clearForTests();
        EXPECT_FALSE(ItemTable::instance()->loadData(bin.substr(0, size))) << "truncated at " << size;
        // A refused prefix must leave the table empty.
        EXPECT_TRUE(ItemTable::instance()->m_mapElements.empty());
    }
    ItemTable::instance()->clearForTests();
    ASSERT_TRUE(ItemTable::instance()->loadData(bin));
    EXPECT_EQ(ItemTable::instance()->m_mapElements.size(), 2u);

    // Counts far beyond the bytes present fail before anything is allocated for them.
    for (auto [columns, rows] : {std::pair<int, int>{INT_MAX, 1}, {3, INT_MAX}, {-1, 0}, {3, -1}}) {
        // Each hostile header has three valid column descriptors after the counts, but no cells.
        std::string hostile;
        appendBinInt(hostile, columns);
        appendBinInt(hostile, rows);
        for (const char* name : {"ID", "NAME", "RESOURCES"}) {
            appendBinString(hostile, name);
            appendBinInt(hostile, 0);
        }
        ItemTable::instance()->clearForTests();
        EXPECT_FALSE(ItemTable::instance()->loadData(hostile)) << columns << "x" << rows;
    }
    // Only the last refusal's message is checked.
    EXPECT_EQ(messages.back(), "item.bin格式错误");
}

TEST_F(BinFormat, FaultsSayWhatAndWhere) {
    // Column count 3 and row count 1, each one byte, then three names each with a zero type code.
    std::string header;  // the three columns of optional and one row
    appendBinInt(header, 3);
    appendBinInt(header, 1);
    for (const char* name : {"NUMBER", "DES", "VALUE"}) {
        appendBinString(header, name);
        appendBinInt(header, 0);
    }
    // Eleven continuation bytes, one beyond the ten-byte limit.
    const std::string overlong(11, '\xFF');
    std::string longText;
    // 40 announces twenty bytes under the sign mapping, but only "abc" follows.
    appendBinInt(longText, 40);
    struct Case {
        const char* name;
        std::string content;
        std::string log;
    };
    // Each "\x02" is the one-byte NUMBER cell. The fault therefore starts at the DES cell, at byte
    // header.size()+1. In "\x06\x80", the column count fills byte 0, so the row count begins at
    // byte 1.
    const Case cases[] = {
        {"overlong column count", overlong, "table: optional.bin: overlong varint (more than ten bytes) column count at byte 0"},
        {"unfinished row count", std::string("\x06\x80", 2), "table: optional.bin: truncated row count at byte 1"},
        {"overlong cell", header + "\x02" + overlong,
         "table: optional.bin: overlong varint (more than ten bytes) cell in row 1 column DES at byte " +
             std::to_string(header.size() + 1)},
        {"string beyond the content", header + "\x02" + longText + "abc",
         "table: optional.bin: string length negative or beyond the content cell in row 1 column DES at byte " +
             std::to_string(header.size() + 1)},
        {"cell cut short", header + "\x02\x80\x80", "table: optional.bin: truncated cell in row 1 column DES at byte " +
                                                 std::to_string(header.size() + 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OptionalTable::instance()->clearForTests();
        logLines.clear();
        messages.clear();
        EXPECT_FALSE(OptionalTable::instance()->loadData(c.content));
        EXPECT_NE(std::find(logLines.begin(), logLines.end(), c.log), logLines.end()) << ::testing::PrintToString(logLines);
        // Whatever the fault, each failed load raises the same single format message.
        EXPECT_EQ(messages, std::vector<std::string>{"optional.bin格式错误"});
    }
}

using TableShape = TableTest;

// getAllItemElement is empty before loading and ordered by key after it, and two calls return the
// same object. getItemElement returns a copy. A missing key gives a default record with ID -1 and
// adds nothing to the map.
TEST_F(TableShape, LookupsCopyAndNeverInsert) {
    EXPECT_TRUE(ItemTable::instance()->getAllItemElement().empty()) << "before loading";
    ASSERT_TRUE(loadCsv("item", {"10,a,x.png", "2,b,x.png", "7,c,x.png"}));
    const auto& all = ItemTable::instance()->getAllItemElement();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].ID, 2);
    EXPECT_EQ(all[1].ID, 7);
    EXPECT_EQ(all[2].ID, 10);
    EXPECT_EQ(&ItemTable::instance()->getAllItemElement(), &all);

    // Changing the copy must not reach the stored row.
    ItemElement copy = ItemTable::instance()->getItemElement(7);
    copy.NAME = "changed";
    EXPECT_EQ(ItemTable::instance()->getItemElement(7).NAME, "c");

    const ItemElement absent = ItemTable::instance()->getItemElement(99);
    EXPECT_FALSE(absent.isValidate());
    EXPECT_EQ(absent.ID, -1);
    EXPECT_EQ(absent.NAME, "");
    EXPECT_FALSE(ItemTable::instance()->isHasItemElement(99));
    EXPECT_EQ(ItemTable::instance()->m_mapElements.size(), 3u);
}

// Records for missing keys take their field defaults: -1 for some int fields, 0 for others, and an
// empty text ID.
TEST_F(TableShape, DefaultRecordsCarryTheirListedDefaults) {
    EXPECT_EQ(OptionalTable::instance()->getOptionalElement(7).NUMBER, -1);
    EXPECT_EQ(OptionalTable::instance()->getOptionalElement(7).VALUE, 0);
    const UITextElement text = UITextTable::instance()->getUITextElement("jin_bi_bu_zu");
    EXPECT_EQ(text.ID, "");
    EXPECT_FALSE(text.isValidate());
    EXPECT_EQ(SkillTable::instance()->getSkillElement(5).SON, -1);
    EXPECT_EQ(RandomskillElement().RANDOMSKILL15, -1);
    EXPECT_EQ(ArenaElement().FIGHT2, -1);
    EXPECT_EQ(ChargeElement().DIAMOND, -1);
    EXPECT_EQ(CorpsShopElement().MONEY, -1);
    EXPECT_EQ(DemoArrayServantElement().GEM, 0);
    EXPECT_EQ(DemoArrayServantElement().RANDOMSKILL4, -1);
}

// Thousands of rows in a scrambled order with repeated keys, against a plain ordered map fed
// the same rows (the row store sorts once and keeps the last of equal keys); then a copy of
// the loaded map must outlive the table's reload.
TEST_F(TableShape, LargeScrambledLoadsMatchAnOrderedMapAndCopiesOutliveAReload) {
    struct Case {
        const char* name;
        std::string (*key)(int);
    };
    const Case cases[] = {
        {"item", [](int k) { return std::to_string(k * 7919 % 6007 - 3000); }},
        {"uitext", [](int k) { return "t" + std::to_string(k * 7919 % 6007); }},
        // Text keys that share long beginnings, end at and around eight-byte steps, and are
        // beginnings of one another.
        {"uitext", [](int k) {
             const int n = k * 7919 % 6007;
             return "a_long_shared_beginning_" + std::string(static_cast<size_t>(n % 19), 'x') +
                    (n % 3 != 0 ? std::to_string(n % 500) : std::string());
         }},
        // Bytes above 0x7F (UTF-8 and beyond) order after every ASCII byte.
        {"uitext", [](int k) {
             const int n = k * 7919 % 6007;
             return std::string(n % 2 != 0 ? "\xE9\x94\xAE_" : "key_") + std::to_string(n % 700) +
                    std::string(static_cast<size_t>(n % 11), n % 3 != 0 ? '\xFF' : 'z');
         }},
        // Keys of one to twenty-three bytes over two letters: every short piece a key can end
        // in, differing at any of its bytes, and keys that are beginnings of one another.
        {"uitext", [](int k) {
             const int n = k * 7919 % 6007;
             std::string key(static_cast<size_t>(1 + n % 23), 'a');
             for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<char>('a' + ((n >> (i % 7)) & 1));
             return key;
         }},
        // Pairs of neighbouring rows share a key (the later one replaces the row just placed,
        // whose key must stay), and the pairs come out of order.
        {"uitext", [](int k) { return "a_key_longer_than_inline_" + std::to_string(k / 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases share "uitext" and differ only in their key function.
        const TableEntry* entry = findTableEntry(c.name);
        std::vector<std::string> rows;
        std::map<std::string, std::string> expected;  // dump line by key text, last row wins
        for (int i = 0; i < 9000; ++i) {
            // With 9000 rows and k = i % 6007, rows 6007 to 8999 reuse earlier keys, so later rows
            // must replace earlier ones.
            const std::string key = c.key(i % 6007);
            const std::string text = "text" + std::to_string(i) + std::string(static_cast<size_t>(i % 40), 'x');
            // Item rows need a third cell for RESOURCES.
            rows.push_back(key + "," + text + (std::string(c.name) == "item" ? ",r.png" : ""));
            expected[key] = rows.back();
        }
        for (bool binary : {false, true}) {
            // The table is emptied before each of the two loads, since a load into a filled table
            // stops.
            entry->clear();
            std::string content = csvOf(c.name, rows);
            if (binary) {
                std::string bin, error;
                ASSERT_TRUE(encodeCsvTable(layoutOf(c.name), content, bin, error)) << error;
                content = bin;
            }
            ASSERT_TRUE(binary ? entry->loadBin(content) : entry->loadCsv(content));
            std::vector<std::string> want;
            for (const auto& [key, line] : expected) want.push_back(line);
            // The reference map orders keys as text, but item keys are ints, so "-5" must come
            // before "10".
            if (std::string(c.name) == "item")  // int keys order by value, not by text
                std::sort(want.begin(), want.end(), [](const std::string& a, const std::string& b) {
                    return std::stoi(a) < std::stoi(b);
                });
            EXPECT_EQ(entry->rowsAsText(), want) << (binary ? ".bin" : "CSV");
        }
    }

    ItemTable::instance()->clearForTests();
    ASSERT_TRUE(loadCsv("item", {"1,kept,a.png", "2,also,b.png"}));
    // A copy and a moved-out map are kept. After the move, the table's map takes an emplaced row,
    // is cleared and is reloaded. Neither kept map may be affected.
    const ItemTable::RowMap copy = ItemTable::instance()->m_mapElements;
    ItemTable::RowMap moved = std::move(ItemTable::instance()->m_mapElements);
    ItemTable::instance()->m_mapElements.emplace(9, ItemElement());  // a moved-from map still takes rows
    ItemTable::instance()->clearForTests();
    ASSERT_TRUE(loadCsv("item", {"3,new,c.png"}));
    moved.emplace(4, ItemElement());
    EXPECT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy.find(1)->second.NAME, "kept");
    EXPECT_EQ(moved.find(2)->second.NAME, "also");
    EXPECT_EQ(moved.find(4)->first, 4);
    EXPECT_EQ(ItemTable::instance()->getItemElement(3).NAME, "new");
}

TEST_F(TableShape, SecondLoadIntoAFilledTableStops) {
    ASSERT_TRUE(loadCsv("item", {"1,a,x.png"}));
    // A load into a table that already holds rows fails an assertion whose text names
    // m_mapElements.empty().
    EXPECT_DEATH(ItemTable::instance()->loadDataCsv(csvOf("item", {"2,b,y.png"})), "m_mapElements.empty\\(\\)");
}

}  // namespace
