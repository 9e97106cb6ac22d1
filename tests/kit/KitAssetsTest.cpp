// The sample game kit in assets/ (written by tools/kit/make_kit.py) read by the real engine on
// the headless GL surface: every generated layout, armature export, scene, map, sheet, font,
// particle file and picture loads, names only files that exist, and the files the game code
// asks for by name are there. VELM_KIT_SHOTS=<dir> also writes a picture of every layout.

#include "engine/armature/VeArmature.h"
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/armature/VeArmatureDataManager.h"
#include "engine/core/VeDictionary.h"
#include "engine/core/VeFileUtils.h"
#include "engine/label/VeLabelBMFont.h"
#include "engine/label/VeLabelTTF.h"
#include "engine/particles/VeParticleSystemQuad.h"
#include "engine/render/VeTextureCache.h"
#include "engine/sprites/VeAnimationCache.h"
#include "engine/sprites/VeSpriteFrameCache.h"
#include "engine/studio/ActionManagerEx.h"
#include "engine/studio/GUIReader.h"
#include "engine/studio/SceneReader.h"
#include "engine/support/VeJson.h"
#include "engine/tilemap/VeTMXTiledMap.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"
#include "platform/font/TextRasterizer.h"
#include "tests/engine/GLDirectorFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace ve;
using namespace ve::extension;
namespace fs = std::filesystem;

namespace {

// Paths are built from VELM_SOURCE_DIR, falling back to the working directory; with it unset the
// result is "./assets".
std::string assetsDir()
{
    const char* source = std::getenv("VELM_SOURCE_DIR");
    return std::string(source ? source : ".") + "/assets";
}

// Reads the whole file as bytes. A file that cannot be opened gives an empty string rather than an
// error.
std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The files the kit wrote, from its manifest.
std::vector<std::string> kitFiles(const std::string& suffix)
{
    // Keeps each manifest line that ends with the suffix, compared case-sensitively and including
    // the dot. So ".json" never picks up a ".ExportJson" file, and a missing manifest gives an
    // empty list.
    std::vector<std::string> out;
    std::istringstream lines(readText(assetsDir() + "/kit_manifest.txt"));
    for (std::string line; std::getline(lines, line);)
        if (line.size() >= suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(line);
    return out;
}

// relative is taken from assets/ and may contain folders; directories do not count.
bool exists(const std::string& relative) { return fs::is_regular_file(assetsDir() + "/" + relative); }

// Keeps the trailing slash so a bare name can be appended: "gameui/a.json" gives "gameui/", and a
// path with no slash gives "".
std::string dirOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Fails if the text does not parse or if its top level is not an object; an unreadable file parses
// as empty text.
bool parse(const std::string& relative, rapidjson::Document& doc)
{
    const std::string text = readText(assetsDir() + "/" + relative);
    return veParseJson(doc, text.data(), text.size()) && doc.IsObject();
}

// Every file a layout names: "...Data" resources of type 0 and the sheets it lists.
void layoutResources(const rapidjson::Value& v, std::vector<std::string>& out)
{
    // Walks every array and object. A member counts when its key is longer than four characters
    // and ends in "Data", and its value holds a string path and an integer resourceType equal to
    // 0. The walk also recurses into matched members.
    if (v.IsArray()) {
        for (const auto& e : v.GetArray()) layoutResources(e, out);
        return;
    }
    if (!v.IsObject()) return;
    for (const auto& m : v.GetObject()) {
        const std::string key = m.name.GetString();
        if (m.value.IsObject() && key.size() > 4 && key.compare(key.size() - 4, 4, "Data") == 0 &&
            m.value.HasMember("path") && m.value["path"].IsString() && m.value.HasMember("resourceType") &&
            m.value["resourceType"].IsInt() && m.value["resourceType"].GetInt() == 0)
            out.push_back(m.value["path"].GetString());
        layoutResources(m.value, out);
    }
}

// Collects options.name of the widget and of all its children, depth first. A widget without
// options or a name adds nothing.
void widgetNames(const rapidjson::Value& widget, std::vector<std::string>& out)
{
    if (!widget.IsObject()) return;
    if (widget.HasMember("options") && widget["options"].HasMember("name")) out.push_back(widget["options"]["name"].GetString());
    if (widget.HasMember("children"))
        for (const auto& child : widget["children"].GetArray()) widgetNames(child, out);
}

// Movement ids that reported COMPLETE; a set, so a movement completing again adds nothing.
class MovementLog : public VeObject {
public:
    void onMovement(VeArmature*, MovementEventType type, const char* movement)
    {
        if (type == COMPLETE) completed.insert(movement);
    }
    std::set<std::string> completed;
};

// Runs on the GL director fixture with a clock the test advances itself, and with the search paths
// pointed at assets/ for the test's duration.
class KitAssets : public test::GLDirectorTest {
protected:
    void SetUp() override
    {
        GLDirectorTest::SetUp();
        if (HasFatalFailure()) return;
        // The director reads its time from clock, so time moves only when step advances it.
        director->setTimeSource([this] { return clock; });
        // The previous search paths are saved here and restored in TearDown.
        savedPaths = VeFileUtils::sharedFileUtils()->getSearchPaths();
        useSearchPaths({""});
        // A missing manifest stops the test here, before any asset test runs against an empty
        // list.
        ASSERT_TRUE(exists("kit_manifest.txt")) << "run tools/kit/make_kit.py";
    }
    void TearDown() override
    {
        // Restores the paths and purges the caches, so sheets, textures and armatures loaded by
        // one test are not found in the next.
        VeFileUtils::sharedFileUtils()->setSearchPaths(savedPaths);
        VeArmatureDataManager::purge();
        VeAnimationCache::purge();
        VeSpriteFrameCache::purge();
        VeTextureCache::purge();
        GLDirectorTest::TearDown();
    }
    // Search paths as the game sets them: folders below assets/, then assets/ itself.
    void useSearchPaths(const std::vector<std::string>& folders)
    {
        // folders must not be empty. {"MainScene"} gives [assets/MainScene/, assets/], while {""}
        // gives just [assets/] with no duplicate.
        std::vector<std::string> paths;
        for (const std::string& f : folders) paths.push_back(assetsDir() + "/" + (f.empty() ? "" : f + "/"));
        if (!folders.back().empty()) paths.push_back(assetsDir() + "/");
        VeFileUtils::sharedFileUtils()->setSearchPaths(paths);
    }
    // Each frame adds 16667 microseconds, about 1/60 s, carrying into seconds at a million. The
    // last frame drawn is returned, and frames = 0 returns a default Frame.
    test::Frame step(int frames = 1)
    {
        test::Frame f;
        for (int i = 0; i < frames; ++i) {
            clock.tv_usec += 16667;
            if (clock.tv_usec >= 1000000) {
                clock.tv_usec -= 1000000;
                ++clock.tv_sec;
            }
            f = drawFrame();
        }
        return f;
    }
    void shot(const std::string& name, const test::Frame& frame)
    {
        // Does nothing unless VELM_KIT_SHOTS is set and non-empty.
        const char* dir = std::getenv("VELM_KIT_SHOTS");
        if (!dir || !*dir) return;
        // Slashes and spaces become underscores, so "gameui/loading_1.json" is written as
        // "gameui_loading_1.json.png".
        std::string file = name;
        for (char& c : file)
            if (c == '/' || c == ' ') c = '_';
        std::string error;
        EXPECT_TRUE(test::writeFramePng(frame, std::string(dir) + "/" + file + ".png", error)) << error;
    }

    // The clock starts at 1000 s and 0 microseconds.
    VeTimeval clock{1000, 0};
    std::vector<std::string> savedPaths;
};

TEST_F(KitAssets, LayoutsLoadAndNameOnlyExistingFiles)
{
    const std::vector<std::string> layouts = kitFiles(".json");
    int count = 0;
    for (const std::string& file : layouts) {
        // Only layouts under gameui/ are checked here; publish/ scenes are read by a later test.
        if (file.rfind("gameui/", 0) != 0) continue;
        ++count;
        SCOPED_TRACE(file);
        rapidjson::Document doc;
        ASSERT_TRUE(parse(file, doc));
        std::vector<std::string> names;
        layoutResources(doc, names);
        // The sheets listed under "textures" are checked along with the per-widget resources.
        if (doc.HasMember("textures"))
            for (const auto& sheet : doc["textures"].GetArray()) names.push_back(sheet.GetString());
        // Names in a layout are resolved against the layout's own folder.
        for (const std::string& name : names) EXPECT_TRUE(exists(dirOf(file) + name)) << "names " << name;
        std::vector<std::string> widgets;
        widgetNames(doc["widgetTree"], widgets);
        std::map<std::string, int> seen;
        // A repeated name is reported once, on its second sighting; names starting with "deco_"
        // may repeat.
        for (const std::string& w : widgets)
            if (w.rfind("deco_", 0) != 0 && ++seen[w] == 2) ADD_FAILURE() << "widget name used twice: " << w;

        // After the file checks, the engine builds the widget tree and draws it for one frame
        // inside a fresh touch group.
        ui::Widget* root = GUIReader::instance()->widgetFromJsonFile(file.c_str());
        ASSERT_NE(root, nullptr);
        ui::TouchGroup* group = ui::TouchGroup::create();
        group->addWidget(root);
        scene->addChild(group);
        shot(file, step());
        group->removeFromParentAndCleanup(true);
    }
    // Fails if the manifest listed no gameui/ layouts, so an empty kit does not pass.
    EXPECT_GT(count, 0);
}

TEST_F(KitAssets, ArmaturesPlayEveryMovementAndOneShotsComplete)
{
    for (const std::string& file : kitFiles(".ExportJson")) {
        SCOPED_TRACE(file);
        rapidjson::Document doc;
        ASSERT_TRUE(parse(file, doc));
        for (const auto& sheet : doc["config_file_path"].GetArray()) {
            // Each listed sheet name loses its last four characters, a ".png" extension by this
            // logic. The .plist and .png of that stem must both exist beside the export.
            const std::string stem = dirOf(file) + std::string(sheet.GetString()).substr(0, sheet.GetStringLength() - 4);
            EXPECT_TRUE(exists(stem + ".plist") && exists(stem + ".png")) << "sheet " << stem;
        }
        // The file is registered before creating the armature named by its first armature_data
        // entry.
        VeArmatureDataManager::instance()->addArmatureFile(file.c_str());
        const std::string name = doc["armature_data"][0]["name"].GetString();
        VeArmature* armature = VeArmature::create(name.c_str());
        ASSERT_NE(armature, nullptr) << name;
        armature->setPosition(VePoint(512, 200));
        scene->addChild(armature);
        // The log is released at the end of this iteration, after its callback is detached.
        auto* log = new MovementLog();
        armature->getAnimation()->setMovementEventCallFunc(log, movementEvent_selector(MovementLog::onMovement));
        for (const auto& movement : doc["animation_data"][0]["mov_data"].GetArray()) {
            const std::string id = movement["name"].GetString();
            const bool loops = movement["lp"].GetBool();
            // The loop flag passed to play comes from the movement's "lp" value.
            armature->getAnimation()->play(id.c_str(), -1, -1, loops ? 1 : 0, 10000);
            // The armature's own update at 60 steps a second: a one-shot of n frames ends well
            // within 2n + 30 steps.
            const int limit = 2 * movement["dr"].GetInt() + 30;
            // The loop stops as soon as the movement reports completion, or after limit updates.
            // For example, "dr" = 20 allows 70 updates.
            for (int i = 0; i < limit && !log->completed.count(id); ++i) armature->update(1.0f / 60);
            // A one-shot must have completed and left no current movement; a looping movement must
            // still be the current one.
            if (!loops) {
                EXPECT_TRUE(log->completed.count(id)) << "one-shot movement " << id << " never completed";
                EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "") << id;
            } else {
                EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), id);
            }
        }
        // The callback is detached before the log is released, so no later update reaches a freed
        // log.
        armature->getAnimation()->setMovementEventCallFunc(nullptr, nullptr);
        shot(file, step());
        armature->removeFromParentAndCleanup(true);
        log->release();
    }
}

TEST_F(KitAssets, ScenesReadWithTheirSearchPaths)
{
    // The game narrows the search paths while it reads these two scenes.
    const std::map<std::string, std::string> folders = {{"publish/MainScene.json", "MainScene"},
                                                        {"publish/createchar.json", "gameui"}};
    for (const std::string& file : kitFiles(".json")) {
        if (file.rfind("publish/", 0) != 0) continue;
        SCOPED_TRACE(file);
        const auto folder = folders.find(file);
        // Files not in the map get only assets/ as their search path; the two listed files get
        // their folder first.
        useSearchPaths({folder == folders.end() ? std::string() : folder->second});
        VeNode* node = SceneReader::instance()->createNodeWithSceneFile(file.c_str());
        ASSERT_NE(node, nullptr);
        scene->addChild(node);
        shot(file, step(3));
        node->removeFromParentAndCleanup(true);
        // Restores the plain assets/ search path for the next scene.
        useSearchPaths({""});
    }
}

TEST_F(KitAssets, MapsHaveTheirLayersAndObjectGroup)
{
    const std::vector<std::string> maps = kitFiles(".tmx");
    EXPECT_FALSE(maps.empty());
    for (const std::string& file : maps) {
        SCOPED_TRACE(file);
        VeTMXTiledMap* map = VeTMXTiledMap::create(file.c_str());
        ASSERT_NE(map, nullptr);
        // Each map must have a layer named "map1" and an object group named "obj1".
        EXPECT_NE(map->getLayerByName("map1"), nullptr);
        EXPECT_NE(map->getObjectGroupByName("obj1"), nullptr);
        // The map screen never moves a map smaller than the screen off its corner: whatever
        // lies beside it would show.
        const VeSize size = map->getContentSize();
        EXPECT_GE(size.width, 1024.0f);
        EXPECT_GE(size.height, 614.0f);
        scene->addChild(map);
        shot(file, step());
        map->removeFromParentAndCleanup(true);
    }
}

TEST_F(KitAssets, SheetsAnimationsParticlesFontsAndPicturesLoad)
{
    for (const std::string& file : kitFiles(".plist")) {
        SCOPED_TRACE(file);
        VeDictionary* dict = VeDictionary::createWithContentsOfFile(file.c_str());
        ASSERT_NE(dict, nullptr);
        // Each plist is sorted by its top-level key: "frames" means a sprite sheet, "animations"
        // an animation set, and anything else is loaded as a particle system, which must find its
        // texture.
        if (dict->objectForKey("frames")) {
            VeSpriteFrameCache::instance()->addSpriteFramesWithFile(file.c_str());
        } else if (dict->objectForKey("animations")) {
            VeAnimationCache::instance()->addAnimationsWithDictionary(dict, file.c_str());
        } else {
            VeParticleSystemQuad* particles = VeParticleSystemQuad::create(file.c_str());
            ASSERT_NE(particles, nullptr);
            EXPECT_NE(particles->getTexture(), nullptr);
        }
    }
    for (const std::string& file : kitFiles(".fnt")) {
        SCOPED_TRACE(file);
        // Each bitmap font must be able to build a label of the ten digits.
        EXPECT_NE(VeLabelBMFont::create("0123456789", file.c_str()), nullptr);
    }
    // Every .png and .jpg in the manifest must load through the texture cache.
    for (const std::string& suffix : {std::string(".png"), std::string(".jpg")})
        for (const std::string& file : kitFiles(suffix))
            EXPECT_NE(VeTextureCache::instance()->addImage(file.c_str()), nullptr) << file;
}

// The font files the screens name are in the kit: a label naming one draws with that file's face,
// not a substitute, and shows Chinese text.
TEST_F(KitAssets, LabelsNamingTheKitFontsDrawWithTheirFace)
{
    const std::string latin = "Wide MW letters", chinese = "\u4e16\u754c\u9891\u9053\u804a\u5929"; // world channel chat
    for (const char* font : {"fonts/stxihei.ttf", "gameui/huakangyuanti.ttf"}) {
        SCOPED_TRACE(font);
        ASSERT_TRUE(exists(font));
        // Stderr is captured while the two labels are made; any message naming the font file fails
        // the test.
        testing::internal::CaptureStderr();
        VeLabelTTF* label = VeLabelTTF::createWithFont(latin.c_str(), font, 24);
        VeLabelTTF* wide = VeLabelTTF::createWithFont(chinese.c_str(), font, 24);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.find(font), std::string::npos) << log;
        ASSERT_NE(label, nullptr);
        ASSERT_NE(wide, nullptr);

        // The label's text is as wide as the file's own face draws it; a substitute's letters
        // take another width.
        platform::TextStyle style;
        style.pixelSize = 24;
        const std::string bytes = readText(assetsDir() + "/" + font);
        style.fontFile = std::make_shared<const platform::FileBytes>(platform::FileBytes::copyOf(bytes.data(), bytes.size()));
        platform::TextBitmap own, substitute;
        std::string error;
        ASSERT_TRUE(platform::rasterizeText(latin, style, own, error)) << error;
        style.fontFile.reset();
        style.fontName = "sans-serif";
        ASSERT_TRUE(platform::rasterizeText(latin, style, substitute, error)) << error;
        // If the two widths were equal, matching the label width could not tell the file's face
        // from a substitute.
        ASSERT_NE(own.width, substitute.width) << "the comparison must tell the faces apart";
        // The label's width, truncated to an int, must equal the width from the file's own face.
        EXPECT_EQ(static_cast<int>(label->getContentSize().width), own.width);

        // Six glyphs of ink, each about as wide as the text is high.
        const VeSize size = wide->getContentSize();
        EXPECT_GE(size.width, 6 * 20);
        wide->setPosition(VePoint(512, 300));
        scene->addChild(wide);
        const test::Frame frame = step();
        shot(std::string("font_") + font, frame);
        int inked = 0;
        // Scans the label's box centred at (512, 300). y counts up from the bottom, so it is
        // turned into a row from the top with height - 1 - y.
        for (int y = 300 - static_cast<int>(size.height / 2); y < 300 + size.height / 2; ++y)
            for (int x = 512 - static_cast<int>(size.width / 2); x < 512 + size.width / 2; ++x)
                if (frame.at(x, frame.height - 1 - y).r > 128) ++inked;
        // More than 240 pixels with red above 128 are needed, 40 for each of the six glyphs.
        EXPECT_GT(inked, 6 * 40) << "Chinese glyphs drawn";
        wide->removeFromParentAndCleanup(true);
    }
}

// Files the game code opens by fixed name (not through a layout, scene or table).
TEST_F(KitAssets, FilesTheGameCodeNamesExist)
{
    const std::vector<std::string> layouts = {
        "tiplayer", "buytiplayer", "chengzhu_2", "waitrequest_1", "guidedialog_1", "battlefield_1", "jiesuan_1",
        "loading_1", "landing", "register", "mainscene_1", "mainscene_2", "chengzhu_1", "qiandao_1", "Seting_1",
        "task_1", "task_2", "task_3", "mail_1", "nailItem_2", "mail2_1", "friendlist", "friendwidget",
        "juntuan_chuangjian", "juntuan_shurukuang", "juntuan_chengyuan", "juntuan_chengyuan_liebiao",
        "juntuan_shenqing", "juntuan_shenqing_liebiao", "juntuan_keji ", "juntuan_keji _liebiao",
        "juntuan_shangdian ", "juntuan_shangdian _liebiao", "bianduifirst_1", "teamstone_1", "stonebagelement_1",
        "herobagelement_1", "teamstarter_1", "teamalter_1", "herotips", "xunlianjineng_1", "xunlianjineng_2",
        "xunlianjineng_3", "xunlianjineng_4", "xunlianjineng_5", "xunlianjineng_6", "xunlianjineng_7",
        "xunlianjineng_8", "purchasewait_1", "jinengtip", "FriendAssistWidget", "heroservasntupLevel",
        "servantupleveltiplayer", "selectservantuplevel", "selectservantforuplevellayer",
        "selectmaterialforuplevelwidget", "lingzhou_1", "lingzhou_1_1", "runelistitem", "zhaohuan_moren",
        "zhaohuan_3", "zhaohuan_4", "zhaohuan_2", "jiaowai_daditu", "jiaowai_4", "jiaowai_xiaoditu", "jiaowai_5",
        "jiaowai_zhuzhen", "jingjichang_2", "jingjichang_1", "shilianta_1", "shilianta_2", "suijiguanka_1",
        "suijiguanka_2", "buy_diamond_1", "buy_diamond_item", "buycoinlayer"};
    // Each name is looked up as gameui/<name>.json.
    for (const std::string& name : layouts) EXPECT_TRUE(exists("gameui/" + name + ".json")) << name;
    const char* names[] = {
        // scenes and armatures
        "publish/MainScene.json", "publish/story1.json", "publish/story2.json", "publish/battlefield.json",
        "publish/createchar.json", "gameui/loading.ExportJson", "gameui/finger/shouzhi.ExportJson",
        "gameui/dly/dly.ExportJson", "gameui/battle_victor.ExportJson", "gameui/lztx/lztx.ExportJson",
        "gameui/zhdt1/zhdt1.ExportJson", "gameui/point/quanquan.ExportJson", "map/walk_in_grid/walk_in_grid.ExportJson",
        "effect/tongyongxuanyun.ExportJson", "effect/tongyongjinmo.ExportJson", "runeani/lingzhouxiaoy.ExportJson",
        "runeani/shoushitishi.ExportJson",
        // sheets, particles and fonts
        "battle/outani/outani.plist", "battle/baoshidonghua.plist", "effect/sslz.plist", "gameui/yingling.plist",
        "gameui/zhaohuan1.plist", "gameui/zhaohuan2.plist", "fonts/reddigit.fnt", "fonts/greendigit.fnt",
        "fonts/digitround.fnt",
        // pictures
        "common/tipbg.png", "common/black.png", "common/alpha.png", "common/btnback.png", "gameui/bottom_list_1.png",
        "gameui/button.png", "gameui/down.png", "gameui/update_progress.png", "logo/korvane.jpg",
        "login/serverlistbg.png", "login/serveritembg.png", "battle/bg01.png", "battle/shader.png",
        "battle/ui/blood.png", "battle/ui/bloodbg.png", "effect/fire.png", "mapbg/wuxianjianzhi.jpg",
        "gameui/vectory.png", "gameui/lose.png", "gameui/icon_male.png", "gameui/icon_female.png", "guide/boy.png",
        "guide/girl.png", "gameui/bottom_info_24.png", "gameui/label_1_1.png", "gameui/label_1_2.png",
        "gameui/corpselect.png", "corpsystem/load.png", "mainmenu/ui/chatsmall.png", "mainmenu/ui/chatbtn.png",
        "chat/worldchat1.png", "chat/worldchat2.png", "chat/privatechat1.png", "chat/privatechat2.png",
        "chat/teamchat1.png", "chat/teamchat2.png", "chat/largechatbg.png", "chat/inputchat.png",
        "chat/inputpos.png", "chat/transbtn.png", "chat/inputbtn.png", "chat/inputbtn1.png", "chat/menutosmall.png",
        "chat/friendbk.png", "chat/jiantou.png", "chat/privatetalk.png", "chat/privatetalk1.png",
        "chat/addfriend.png", "chat/addfriend1.png", "teamsrc/captain.png", "gameui/tiptrans.png",
        "gameui/selectedbag.png", "gameui/kuang.png", "gameui/bottom_7.png", "gameui/icon_money_1.png",
        "gameui/icon_money_2.png", "gameui/icon_friendship.png",
        // sounds
        "sound/title.mp3", "sound/bgmusic1.mp3", "sound/main.mp3", "sound/battle.mp3", "sound/win.mp3",
        "sound/lose.mp3", "sound/boss.mp3", "sound/enchant.mp3", "sound/levelup00.mp3"};
    for (const char* name : names) EXPECT_TRUE(exists(name)) << name;
    // Pictures chosen by a number: grades d..s, jewels, backup frames, rune corps icons.
    for (const char g : std::string("dcbas")) {
        for (const char* form : {"gameui/icon/bottom_%c_1.png", "gameui/icon/bottom_%c_2.png", "gameui/icon/icon_%c.png",
                                 "gameui/bottom_role_%c.png"}) {
            char name[64];
            std::snprintf(name, sizeof name, form, g);
            EXPECT_TRUE(exists(name)) << name;
        }
    }
    // Numbered pictures are checked over fixed ranges: icon jewels 1..7, jewels 1..4, battlefield
    // 16..20 and corps icons 1..10.
    for (int n = 1; n <= 7; ++n) EXPECT_TRUE(exists("gameui/icon/jewel_" + std::to_string(n) + ".png")) << n;
    for (int n = 1; n <= 4; ++n) EXPECT_TRUE(exists("gameui/jewel_" + std::to_string(n) + ".png")) << n;
    for (int n = 16; n <= 20; ++n) EXPECT_TRUE(exists("gameui/battlefield_" + std::to_string(n) + ".png")) << n;
    for (int n = 1; n <= 10; ++n) EXPECT_TRUE(exists("corpsystem/ic" + std::to_string(n) + ".png")) << n;
    // Each of the three stems needs both an "_l" and an "_r" picture.
    for (const char* stem : {"lv", "zi", "lan"})
        for (const char* side : {"_l", "_r"}) EXPECT_TRUE(exists(std::string("gameui/") + stem + side + ".png"));
}

} // namespace
