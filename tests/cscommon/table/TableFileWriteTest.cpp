// The encoder's file writes are whole or nothing: a reader that opened the old file keeps it
// whole while a new one is written, and a write that fails leaves no file behind.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/cscommon/table/TableTestSupport.h"

namespace {

using WholeFileWrite = TableTest;

// Collects the entry names and sorts them, so the comparisons below do not depend on the order in
// which the directory is listed.
std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string contentOf(const std::string& path) {
    std::string content;
    // A failed read is recorded as a non-fatal failure that names the path, and the test goes on.
    EXPECT_TRUE(readWholeFile(path, content)) << path;
    return content;
}

// The reader opens the 4096-byte file before the rewrite. It must still read all 4096 'o' bytes
// afterwards, while a fresh read of the path sees "new".
TEST_F(WholeFileWrite, AReaderOfTheOldFileKeepsItWholeWhileANewOneIsWritten) {
    const std::string path = tempDir + "/skill.bin";
    const std::string old(4096, 'o');
    ASSERT_TRUE(writeWholeFile(path, old));
    std::ifstream reader(path, std::ios::binary);
    ASSERT_TRUE(reader.is_open());

    ASSERT_TRUE(writeWholeFile(path, "new"));
    // The stream is read only after the second write, so any in-place change to the file would
    // show up here.
    const std::string seen((std::istreambuf_iterator<char>(reader)), std::istreambuf_iterator<char>());
    EXPECT_EQ(seen, old) << "the file was rewritten in place under its reader";
    EXPECT_EQ(contentOf(path), "new");
    EXPECT_EQ(namesIn(tempDir), std::vector<std::string>{"skill.bin"}) << "a temporary was left beside it";
}

// Two ways a write can fail: the parent folder is missing, or the path names an existing
// directory. Each must return false and leave tempDir holding only "taken", still an empty
// directory.
TEST_F(WholeFileWrite, AWriteThatFailsLeavesNoFile) {
    std::filesystem::create_directories(tempDir + "/taken");
    const struct {
        const char* why;
        std::string path;
    } cases[] = {
        {"its folder is missing", tempDir + "/missing/skill.bin"},
        {"a folder holds its name", tempDir + "/taken"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(writeWholeFile(c.path, "content"));
        EXPECT_EQ(namesIn(tempDir), std::vector<std::string>{"taken"});
        EXPECT_TRUE(std::filesystem::is_directory(tempDir + "/taken"));
        EXPECT_TRUE(namesIn(tempDir + "/taken").empty());
    }
}

}  // namespace
