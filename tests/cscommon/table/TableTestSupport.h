/*
 * Gives every table test a clean start: SetUp resets the table environment and the loaded tables,
 * routes message boxes and log lines into the vectors below, and makes a private directory under
 * /tmp; TearDown resets both again and deletes that directory. Tests build CSV text from a table's
 * registered layout: headerOf lists the column names, rowOf fills one row, csvOf adds the header
 * and two skipped lines, and loadCsv hands the text to that table's own loader. So loadCsv is
 * meant to be called after SetUp, once for each table a test needs.
 */
#pragma once
// Shared fixture of the table tests: a fresh set of empty tables, captured messages and a
// temporary directory per test, plus builders for CSV text in a table's own layout.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cscommon/table/TableData.h"
#include "cscommon/table/TableEnv.h"
#include "cscommon/table/TableRegistry.h"
#include "tools/tablecodec/TableCodec.h"

class TableTest : public ::testing::Test {
public:
    void SetUp() override {
        resetTableEnv();
        TableData::resetForTests();
        // The lambdas capture this, so they are only valid while the fixture lives; TearDown
        // resets the environment again.
        tableEnv().messageBox = [this](const std::string& text, const std::string& title) {
            messages.push_back(text);
            titles.push_back(title);
        };
        tableEnv().log = [this](const std::string& line) { logLines.push_back(line); };
        // mkdtemp rewrites the XXXXXX in place, so the pattern has to be a writable array; a null
        // return fails SetUp here.
        char pattern[] = "/tmp/velm_tables_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        tempDir = pattern;
    }

    void TearDown() override {
        TableData::resetForTests();
        resetTableEnv();
        // The error_code overload keeps remove_all from throwing if the directory is already gone
        // or was never made.
        std::error_code ignored;
        std::filesystem::remove_all(tempDir, ignored);
    }

    static const TableLayout& layoutOf(const std::string& name) {
        const TableEntry* entry = findTableEntry(name);
        EXPECT_NE(entry, nullptr) << name;
        return entry->layout();
    }

    static std::string headerOf(const std::string& name) {
        std::string header;
        // For example, columns ID, DES and VALUE give "ID,DES,VALUE".
        for (const TableColumnSpec& column : layoutOf(name).columns) header += (header.empty() ? "" : ",") + column.name;
        return header;
    }

    // A data row: named cells as given, other int cells "0" and text cells "x".
    static std::string rowOf(const std::string& name, const std::map<std::string, std::string>& cells) {
        std::string line;
        for (const TableColumnSpec& column : layoutOf(name).columns) {
            auto it = cells.find(column.name);
            line += line.empty() ? "" : ",";
            // An unnamed cell gets a value that parses for its column's type: "x" for text, "0"
            // for int.
            line += it != cells.end() ? it->second : (column.isString ? "x" : "0");
        }
        return line;
    }

    // Header, the two skipped lines, then the rows.
    static std::string csvOf(const std::string& name, const std::vector<std::string>& rows) {
        // The loader skips the two lines after the header, so their words here do not matter.
        std::string csv = headerOf(name) + "\ntypes\nnotes\n";
        for (const std::string& row : rows) csv += row + "\n";
        return csv;
    }

    static bool loadCsv(const std::string& name, const std::vector<std::string>& rows) {
        return findTableEntry(name)->loadCsv(csvOf(name, rows));
    }

    static std::string sourceDir() {
        const char* dir = std::getenv("VELM_SOURCE_DIR");
        // With no variable set, asset paths resolve from the working directory.
        return dir ? dir : ".";
    }

    void writeFile(const std::string& relative, const std::string& content) {
        const std::filesystem::path path = std::filesystem::path(tempDir) / relative;
        // Parent directories are made first, so a nested relative path works.
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(writeWholeFile(path.string(), content)) << path;
    }

    std::vector<std::string> messages;
    std::vector<std::string> titles;
    std::vector<std::string> logLines;
    std::string tempDir;
};
