// Resolution of resource names through search paths, resolution directories, the lookup
// dictionary and the cache, whole-file and zip-entry reads, and property lists, on real files.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/VeArray.h"
#include "engine/core/VeDictionary.h"
#include "engine/core/VeFileUtils.h"
#include "engine/core/VeFileUtilsLinux.h"
#include "engine/core/VeString.h"
#include "engine/support/VeFileData.h"
#include "platform/files/FileSystem.h"
#include "platform/files/ZipEntry.h"
#include "tests/engine/support/FileFixtures.h"

namespace ve {
namespace {

using test::files::TempTree;

// Each test gets a new temp tree, whose "bundle" subdirectory serves as the resource directory.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(tree.root().empty());
        VeFileUtilsLinux::setResourceDirectory(tree.root() + "bundle");
        // The directory is set first, and any shared instance and cache left by an earlier test is
        // then dropped before the shared instance is taken.
        VeFileUtils::purgeFileUtils();
        utils = VeFileUtils::sharedFileUtils();
    }
    void TearDown() override
    {
        VeFileUtils::purgeFileUtils();
        VeFileUtilsLinux::setResourceDirectory("");
    }

    // Returns the resolved full path; as the tests show, a name that cannot be resolved comes back
    // unchanged.
    std::string path(const char* name) { return utils->fullPathForFilename(name); }

    TempTree tree;
    VeFileUtils* utils = nullptr;
};

TEST_F(FileUtilsTest, DocumentsDirectoryBeforeBundleAndCacheKeepsFirstAnswer)
{
    const std::string docs = tree.root() + "docs/";
    const std::string bundled = tree.write("bundle/gameui/a.png", "bundle");
    tree.write("bundle/only.txt", "x");
    utils->setSearchPaths({docs});
    // The empty entry, which stands for the resource directory, is appended after the given paths,
    // so the bundle is searched last.
    EXPECT_EQ(utils->getSearchPaths(), (std::vector<std::string>{docs, ""}));

    // docs has no copy yet, so the name resolves into the bundle.
    EXPECT_EQ(path("gameui/a.png"), bundled);
    // A downloaded copy appearing later is not seen until the cache is emptied.
    const std::string downloaded = tree.write("docs/gameui/a.png", "update");
    EXPECT_EQ(path("gameui/a.png"), bundled);
    utils->purgeCachedEntries();
    // After the purge the docs copy wins, because docs comes before the bundle in the search list.
    EXPECT_EQ(path("gameui/a.png"), downloaded);

    EXPECT_EQ(path("only.txt"), tree.root() + "bundle/only.txt");
    EXPECT_EQ(path("missing.png"), "missing.png");
    // An absolute path is returned as is, even when no file exists there.
    EXPECT_EQ(path("/nowhere/abs.png"), "/nowhere/abs.png");
}

TEST_F(FileUtilsTest, AddSearchPathKeepsCachedPathUntilPurge)
{
    const std::string first = tree.write("one/x.txt", "1");
    tree.write("two/x.txt", "2");
    const std::string second = tree.write("two/y.txt", "2");
    // The "zero" directory does not exist and is simply passed over.
    utils->setSearchPaths({tree.root() + "zero", tree.root() + "two"});
    EXPECT_EQ(path("y.txt"), second);
    utils->addSearchPath((tree.root() + "one").c_str());
    // The stored entry carries a trailing slash; removing by that form takes it out of the list.
    utils->removeSearchPath((tree.root() + "two/").c_str());
    // The removal does not touch the cache, so the earlier answer is still returned.
    EXPECT_EQ(path("y.txt"), second);
    utils->purgeCachedEntries();
    // After the purge "two" is no longer searched, so y.txt is unresolved and comes back as its
    // bare name.
    EXPECT_EQ(path("y.txt"), "y.txt");
    // x.txt now resolves through "one", which was added, because "two" has been removed.
    EXPECT_EQ(path("x.txt"), first);
}

TEST_F(FileUtilsTest, SearchListsAreNormalised)
{
    utils->setSearchResolutionsOrder({"hd", "sd"});
    // Each entry gains a trailing slash, and the empty entry is appended when it is missing.
    EXPECT_EQ(utils->getSearchResolutionsOrder(), (std::vector<std::string>{"hd/", "sd/", ""}));
    utils->setSearchResolutionsOrder({"", "hd/"});
    // An empty entry already in the list is kept where it is and not added again.
    EXPECT_EQ(utils->getSearchResolutionsOrder(), (std::vector<std::string>{"", "hd/"}));
    utils->setSearchPaths({"gameui", ""});
    EXPECT_EQ(utils->getSearchPaths(), (std::vector<std::string>{"gameui/", ""}));

    const std::string hd = tree.write("bundle/img/hd/b.png", "hd");
    tree.write("bundle/img/b.png", "sd");
    utils->setSearchPaths({});
    utils->setSearchResolutionsOrder({"hd"});
    // The resolution directory goes between the file's directory and its name, so img/b.png
    // resolves to img/hd/b.png ahead of the plain img/b.png.
    EXPECT_EQ(path("img/b.png"), hd);
}

TEST_F(FileUtilsTest, LookupDictionaryRenamesOnlyWithVersionOne)
{
    // Builds a lookup plist with the given metadata version, mapping old.png to new.png and
    // blank.png to an empty string.
    auto lookup = [&](int version) {
        return "<plist><dict><key>metadata</key><dict><key>version</key><integer>" +
               std::to_string(version) +
               "</integer></dict><key>filenames</key><dict>"
               "<key>old.png</key><string>new.png</string>"
               "<key>blank.png</key><string></string></dict></dict></plist>";
    };
    tree.write("bundle/v2.plist", lookup(2));
    tree.write("bundle/v1.plist", lookup(1));
    const std::string renamed = tree.write("bundle/new.png", "n");
    tree.write("bundle/old.png", "o");

    utils->loadFilenameLookupDictionaryFromFile("v2.plist");
    // A version other than 1 leaves the mapping unused.
    EXPECT_EQ(utils->getNewFilename("old.png"), "old.png");
    utils->loadFilenameLookupDictionaryFromFile("v1.plist");
    EXPECT_EQ(utils->getNewFilename("old.png"), "new.png");
    // An empty replacement leaves the name as it is.
    EXPECT_EQ(utils->getNewFilename("blank.png"), "blank.png");
    // Full path resolution applies the rename before searching.
    EXPECT_EQ(path("old.png"), renamed);
    // The renamed name is placed in the directory of the relative file, here "sheets/".
    EXPECT_EQ(utils->fullPathFromRelativeFile("old.png", "sheets/ui.plist"), "sheets/new.png");
}

TEST_F(FileUtilsTest, GetFileDataReadsWholeFiles)
{
    tree.write("bundle/empty.bin", "");
    tree.write("bundle/data.bin", std::string("a\0b", 3));
    struct Case {
        const char* name;
        const char* mode;
        bool found;
        unsigned long size;
    } cases[] = {
        {"data.bin", "rb", true, 3},
        {"data.bin", "rt", true, 3},
        {"empty.bin", "rb", true, 0},
        {"missing.bin", "rb", false, 0},
        {"data.bin", "wb", false, 0},  // a write mode would truncate a resource
    };
    for (const auto& c : cases) {
        // The size is preset to 99 to show that a failed read sets it to 0.
        unsigned long size = 99;
        unsigned char* data = utils->getFileData(c.name, c.mode, &size);
        EXPECT_EQ(data != nullptr, c.found) << c.name << " " << c.mode;
        EXPECT_EQ(size, c.size) << c.name << " " << c.mode;
        // The buffer is released with std::free, matching how the test frees it on every path.
        std::free(data);
    }
}

TEST_F(FileUtilsTest, EveryReaderGetsTheFileWholeLargeEmptyOrMissing)
{
    // Larger than a read's usual pieces and no multiple of a page, bytes that differ all along.
    std::string large(3 * 1024 * 1024 + 4099, '\0');
    std::uint32_t x = 12345;
    for (char& c : large) {
        // A fixed multiply-add step, taking the top byte each time, makes the content the same on
        // every run.
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    tree.write("bundle/large.bin", large);
    tree.write("bundle/empty.bin", "");
    struct Case {
        const char* name;
        std::string bytes;
        bool found;
    } cases[] = {{"large.bin", large, true}, {"empty.bin", "", true}, {"missing.bin", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned long size = 99;
        // unique_ptr with std::free releases the buffer even when an ASSERT returns early.
        std::unique_ptr<unsigned char, decltype(&std::free)> data(utils->getFileData(c.name, "rb", &size), &std::free);
        ASSERT_EQ(data != nullptr, c.found);
        ASSERT_EQ(size, c.bytes.size());
        // The length is 0 when nothing was found, so a string is never built from a null pointer.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.get()), c.found ? size : 0), c.bytes);

        // Preset to true so the check proves the read clears it.
        bool tooLarge = true;
        platform::FileStamp stamp;
        const platform::FileBytes kept = utils->getFileBytes(c.name, VeFileUtils::kMaxFileBytes, &tooLarge, &stamp);
        ASSERT_EQ(kept.data() != nullptr, c.found);
        EXPECT_FALSE(tooLarge);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(kept.data()), kept.size()), c.bytes);
        if (c.found) {
            EXPECT_EQ(kept.data()[kept.size()], 0) << "a spare zero byte ends the block";
            platform::FileStamp onDisk;
            // The stamp returned with the bytes must equal a fresh stamp taken of the resolved
            // path.
            ASSERT_TRUE(platform::fileStamp(path(c.name), onDisk));
            EXPECT_TRUE(stamp == onDisk) << "the stamp is the read file's";
        }

        // Preset with bytes to show they are replaced, and emptied when the file is missing.
        std::vector<unsigned char> whole{1, 2, 3};
        EXPECT_EQ(readWholeFile(c.name, whole), c.found);
        EXPECT_EQ(std::string(whole.begin(), whole.end()), c.bytes);
    }

    // A limit below the size refuses the file from its size alone.
    bool tooLarge = false;
    unsigned long size = 99;
    // 1024 is far below the file size, so the file is refused without being read.
    EXPECT_EQ(utils->getFileDataAtMost("large.bin", 1024, &size, &tooLarge), nullptr);
    EXPECT_TRUE(tooLarge);
    EXPECT_EQ(size, 0u);
    std::unique_ptr<unsigned char, decltype(&std::free)> atMost(
        utils->getFileDataAtMost("large.bin", large.size(), &size, &tooLarge), &std::free);
    ASSERT_NE(atMost, nullptr);
    EXPECT_FALSE(tooLarge);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(atMost.get()), size), large);
}

TEST_F(FileUtilsTest, ZipEntriesAreCheckedBeforeUse)
{
    using test::files::ZipSpec;
    using test::files::buildZip;
    // The ZipSpec fields are name, data, badCrc and announcedSize, in that order.
    const std::string good = tree.write("good.zip", buildZip({"dir/e.txt", "hello zip"}));
    const std::string crc = tree.write("crc.zip", buildZip({"e.txt", "hello zip", true}));
    const std::string longer = tree.write("long.zip", buildZip({"e.txt", "hello zip", false, 400}));
    const std::string notZip = tree.write("text.zip", "just text");
    struct Case {
        std::string archive;
        const char* entry;
        bool found;
    } cases[] = {
        {good, "dir/e.txt", true},   {good, "DIR/E.TXT", false}, {good, "other", false},
        {crc, "e.txt", false},       {longer, "e.txt", false},   {notZip, "e.txt", false},
        {"", "dir/e.txt", false},    {tree.root() + "none.zip", "e.txt", false},
    };
    for (const auto& c : cases) {
        unsigned long size = 99;
        unsigned char* data = utils->getFileDataFromZip(c.archive.c_str(), c.entry, &size);
        ASSERT_EQ(data != nullptr, c.found) << c.archive << " " << c.entry;
        if (data) EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), "hello zip");
        else EXPECT_EQ(size, 0u);
        std::free(data);

        // The same archive read from memory gives the same answer.
        std::vector<std::uint8_t> bytes;
        std::string error;
        // No bytes are read for an empty path or an archive that cannot be opened, so the
        // in-memory reader then gets an empty buffer.
        if (FILE* f = c.archive.empty() ? nullptr : std::fopen(c.archive.c_str(), "rb")) {
            for (int ch; (ch = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<std::uint8_t>(ch));
            std::fclose(f);
        }
        std::vector<std::uint8_t> entry;
        EXPECT_EQ(platform::readZipEntryFromMemory(bytes.data(), bytes.size(), c.entry, entry, error), c.found)
            << c.archive << " " << c.entry << ": " << error;
        // On failure the output entry is left empty.
        EXPECT_EQ(std::string(entry.begin(), entry.end()), c.found ? "hello zip" : "");
    }
}

TEST_F(FileUtilsTest, PropertyListsRoundTripAndRefuseBadInput)
{
    const std::string file = tree.write(
        "bundle/sheet.plist",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
        "<key>frames</key><dict><key>a.png</key><dict><key>rotated</key><true/>"
        "<key>offset</key><string>{1,2}</string></dict></dict>"
        "<key>list</key><array><integer>7</integer><real>0.50</real><false/></array>"
        "</dict></plist>");
    // The name resolves through the bundle; the dictionary comes back retained and is released
    // after it is written out.
    VeDictionary* dict = VeDictionary::createWithContentsOfFileRetained("sheet.plist");
    ASSERT_NE(dict, nullptr);
    auto* frame = static_cast<VeDictionary*>(
        static_cast<VeDictionary*>(dict->objectForKey("frames"))->objectForKey("a.png"));
    // <true/> is kept as the string "1" and <false/> as "0".
    EXPECT_STREQ(frame->valueForKey("rotated")->getCString(), "1");
    EXPECT_STREQ(frame->valueForKey("offset")->getCString(), "{1,2}");
    auto* list = static_cast<VeArray*>(dict->objectForKey("list"));
    ASSERT_EQ(list->count(), 3u);
    // Real values keep their source text, "0.50", and are not reformatted.
    EXPECT_STREQ(static_cast<VeString*>(list->objectAtIndex(1))->getCString(), "0.50");
    EXPECT_STREQ(static_cast<VeString*>(list->objectAtIndex(2))->getCString(), "0");

    const std::string copy = tree.root() + "copy.plist";
    ASSERT_TRUE(utils->writeDictionaryToFile(dict, copy));
    dict->release();
    VeDictionary* again = utils->createDictionaryWithContentsOfFile(copy);
    ASSERT_NE(again, nullptr);
    // The copy read back has the two top-level keys, frames and list.
    EXPECT_EQ(again->count(), 2u);
    again->release();
    // The array reader refuses a file whose root is a dictionary.
    EXPECT_EQ(utils->createArrayWithContentsOfFile(file), nullptr);  // root is a dictionary

    // 300 nested empty arrays make well-formed input that is still expected to be refused.
    std::string deep = "<plist>";
    for (int i = 0; i < 300; ++i) deep += "<array>";
    for (int i = 0; i < 300; ++i) deep += "</array>";
    deep += "</plist>";
    // Bad inputs, in order: a key without a value, a value without a key, an unknown element, the
    // wrong root element, unclosed tags and an empty file.
    const char* bad[] = {
        "<plist><dict><key>a</key></dict></plist>",
        "<plist><dict><string>x</string></dict></plist>",
        "<plist><dict><key>a</key><bogus/></dict></plist>",
        "<notplist><dict/></notplist>",
        "<plist><dict>",
        "",
    };
    for (const char* text : bad) {
        // The same file is overwritten for each bad text.
        const std::string p = tree.write("bad.plist", text);
        EXPECT_EQ(utils->createDictionaryWithContentsOfFile(p), nullptr) << text;
    }
    const std::string p = tree.write("deep.plist", deep);
    EXPECT_EQ(utils->createArrayWithContentsOfFile(p), nullptr);
}

TEST_F(FileUtilsTest, WritablePathIsCreatedPerUser)
{
    const std::string dir = tree.root() + "data/velm/";
    VeFileUtilsLinux::setWritableDirectory(dir);
    EXPECT_EQ(utils->getWritablePath(), dir);
    // The explicit writable directory is returned as given and created on disk.
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    VeFileUtilsLinux::setWritableDirectory("");
    setenv("XDG_DATA_HOME", (tree.root() + "xdg").c_str(), 1);
    // With no explicit directory, the path falls back to XDG_DATA_HOME with "velm/" appended.
    EXPECT_EQ(utils->getWritablePath(), tree.root() + "xdg/velm/");
    // Unset again so the variable does not carry over into other tests.
    unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace ve
