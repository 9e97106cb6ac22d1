// Export files through the armature data manager: read once, the sprite sheets they list loaded
// beside them, everything a file added removed with it, and files that cannot be read (yet) or
// that point outside their directory.
#include "engine/armature/VeArmatureDataManager.h"
#include "engine/armature/VeDatas.h"
#include "engine/render/VeTextureCache.h"
#include "engine/sprites/VeSpriteFrameCache.h"
#include "platform/image/Image.h"
#include "tests/engine/GLDirectorFixture.h"
#include "platform/files/FileSystem.h"
#include "tests/support/TempDir.h"
#include "tests/engine/ResourceRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ve;
using namespace ve::extension;

namespace {

std::string sheetPlist(const std::string& frame, const std::string& image)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict><key>" +
           frame +
           "</key><dict><key>frame</key><string>{{0,0},{2,2}}</string><key>offset</key><string>{0,0}</string>"
           "<key>rotated</key><false/><key>sourceSize</key><string>{2,2}</string></dict></dict><key>metadata</key>"
           "<dict><key>format</key><integer>2</integer><key>textureFileName</key><string>" +
           image + "</string></dict></dict></plist>\n";
}

// An export adding armature and animation `name` and texture `name`.png, listing `sheets`.
std::string exportFile(const std::string& name, const std::string& sheets)
{
    return "{\"armature_data\": [{\"name\": \"" + name + "\", \"version\": 1.1, \"bone_data\": [{\"name\": \"root\"}]}],"
           " \"animation_data\": [{\"name\": \"" + name + "\", \"mov_data\": [{\"name\": \"stand\", \"dr\": 1}]}],"
           " \"texture_data\": [{\"name\": \"" + name + ".png\", \"width\": 2, \"height\": 2}],"
           " \"config_file_path\": [" + sheets + "]}";
}

class ArmatureFileTest : public test::GLDirectorTest {
protected:
    void SetUp() override
    {
        GLDirectorTest::SetUp();
        if (HasFatalFailure()) return;
        const std::vector<std::uint8_t> pixels(2 * 2 * 4, 255);
        std::vector<std::uint8_t> png;
        std::string error;
        ASSERT_TRUE(platform::encodePng(pixels.data(), 2, 2, png, error)) << error;
        for (const char* stem : {"hero0", "sheet.hd", "outside"}) {
            dir.write(std::string("char/") + stem + ".png", png);
            dir.write(std::string("char/") + stem + ".plist",
                      sheetPlist(std::string(stem) + "-frame", std::string(stem) + ".png"));
        }
        manager = VeArmatureDataManager::instance();
    }
    void TearDown() override
    {
        VeArmatureDataManager::purge();
        VeSpriteFrameCache::purge();
        VeTextureCache::purge();
        GLDirectorTest::TearDown();
    }
    static bool hasFrame(const char* name) { return VeSpriteFrameCache::instance()->getSpriteFrameByName(name) != nullptr; }

    test::TempDir dir;
    test::ResourceRoot root{dir.path()};
    VeArmatureDataManager* manager = nullptr;
};

} // namespace

TEST_F(ArmatureFileTest, FilesAreReadOnceAndRemovedWhole)
{
    const std::string hero = dir.write("char/hero.ExportJson", exportFile("hero", "\"hero0.png\", \"sheet.hd.png\""));
    manager->addArmatureFile(hero.c_str());
    manager->addArmatureFile(hero.c_str());
    ASSERT_NE(manager->getArmatureData("hero"), nullptr);
    EXPECT_NE(manager->getAnimationData("hero")->getMovement("stand"), nullptr);
    EXPECT_NE(manager->getTextureData("hero.png"), nullptr);
    EXPECT_TRUE(hasFrame("hero0-frame"));
    EXPECT_TRUE(hasFrame("sheet.hd-frame"));  // only the last extension is cut
    VeRelativeData* added = manager->getRelativeData(hero.c_str());
    EXPECT_EQ(added->armatures, (std::vector<std::string>{"hero"}));
    EXPECT_EQ(added->plistFiles, (std::vector<std::string>{dir.path() + "/char/hero0.plist",
                                                           dir.path() + "/char/sheet.hd.plist"}));

    // A second file defining the same armature replaces it; removing either file removes it.
    VeArmatureData* first = manager->getArmatureData("hero");
    const std::string twin = dir.write("char/twin.json", exportFile("hero", ""));
    manager->addArmatureFile(twin.c_str());
    EXPECT_NE(manager->getArmatureData("hero"), first);
    EXPECT_EQ(manager->getRelativeData(twin.c_str())->armatures, (std::vector<std::string>{"hero"}));
    manager->removeArmatureFile(hero.c_str());
    EXPECT_EQ(manager->getArmatureData("hero"), nullptr);
    EXPECT_EQ(manager->getTextureData("hero.png"), nullptr);
    EXPECT_FALSE(hasFrame("hero0-frame"));
    EXPECT_FALSE(hasFrame("sheet.hd-frame"));

    // Read again after removal: everything comes back.
    manager->addArmatureFile(hero.c_str());
    EXPECT_NE(manager->getArmatureData("hero"), nullptr);
    EXPECT_TRUE(hasFrame("hero0-frame"));
    manager->removeArmatureFile("never/added.ExportJson");
    EXPECT_NE(manager->getArmatureData("hero"), nullptr);
}

TEST_F(ArmatureFileTest, UnreadableFilesCanBeTriedAgainAndSheetsStayInside)
{
    // Not there yet (an update still downloading it): nothing added, and a later call reads it.
    const std::string late = dir.file("char/late.ExportJson");
    manager->addArmatureFile(late.c_str());
    EXPECT_EQ(manager->getArmatureData("late"), nullptr);
    dir.write("char/late.ExportJson", "{\"armature_data\": [");
    manager->addArmatureFile(late.c_str());
    EXPECT_EQ(manager->getArmatureData("late"), nullptr);
    dir.write("char/late.ExportJson", exportFile("late", ""));
    manager->addArmatureFile(late.c_str());
    EXPECT_NE(manager->getArmatureData("late"), nullptr);

    // Sheet names are relative to the export's directory and may climb within the resource
    // folder; absolute names and names that leave it are skipped; a null entry ends the list.
    const std::string bad = dir.write(
        "char/sub/bad.ExportJson",
        exportFile("bad", "\"../outside.png\", \"/" + dir.path().substr(1) + "/char/hero0.png\", \"../../../x.png\", "
                          "null, \"../sheet.hd.png\""));
    ::testing::internal::CaptureStderr();
    manager->addArmatureFile(bad.c_str());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(manager->getArmatureData("bad"), nullptr);
    EXPECT_TRUE(hasFrame("outside-frame")) << "char/outside.png lies inside the resource folder";
    EXPECT_FALSE(hasFrame("hero0-frame")) << "an absolute name";
    EXPECT_FALSE(hasFrame("sheet.hd-frame")) << "after the null entry";
    const std::vector<std::string>& plists = manager->getRelativeData(bad.c_str())->plistFiles;
    ASSERT_EQ(plists.size(), 1u);
    EXPECT_EQ(plists[0], platform::canonicalPath(dir.path()) + "/char/outside.plist");
    EXPECT_NE(err.find(bad + ": resource name \"/"), std::string::npos) << err;
    EXPECT_NE(err.find(bad + ": resource name \"../../../x.png\" leads outside"), std::string::npos) << err;

    // Other extensions are not exports this reader knows.
    const std::string xml = dir.write("char/hero.xml", "<armatures/>");
    manager->addArmatureFile(xml.c_str());
    EXPECT_TRUE(manager->getRelativeData(xml.c_str())->armatures.empty());
}
