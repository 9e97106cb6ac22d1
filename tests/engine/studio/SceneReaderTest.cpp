// Scene files built into node trees: game-object properties, every component kind drawn or
// heard through the real renderer and a recording audio player, components and objects that
// are left out, the controller's input switches, and rules handed to the trigger manager.
#include "engine/armature/VeArmature.h"
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/armature/VeArmatureDataManager.h"
#include "engine/core/VeFileUtils.h"
#include "engine/render/VeSprite.h"
#include "engine/render/VeTextureCache.h"
#include "engine/sprites/VeSpriteFrameCache.h"
#include "engine/studio/GUIReader.h"
#include "engine/studio/SceneReader.h"
#include "engine/studio/TriggerMng.h"
#include "engine/studio/TriggerObj.h"
#include "engine/studio/VeComAttribute.h"
#include "engine/studio/VeComAudio.h"
#include "engine/studio/VeComController.h"
#include "engine/studio/VeComRender.h"
#include "engine/ui/Button.h"
#include "engine/ui/WidgetSearch.h"
#include "platform/image/Image.h"
#include "platform/sound/SoundPlayer.h"
#include "tests/engine/GLDirectorFixture.h"
#include "tests/engine/armature/ArmatureFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ve;
using namespace ve::extension;

namespace {

// Stands in for the platform sound player. It logs each call as one line holding only the file's
// base name, so expected sequences do not depend on where the temporary folder lies. Volume and
// the music's releaseData flag are logged without checking them.
class RecordingPlayer : public platform::SoundPlayer {
public:
    void preloadBackgroundMusic(const std::string& path) override { log.push_back("preload music " + base(path)); }
    void playBackgroundMusic(const std::string& path, bool loop) override
    {
        log.push_back("play music " + base(path) + (loop ? " loop" : " once"));
    }
    void stopBackgroundMusic(bool releaseData) override { log.push_back("stop music"); }
    void preloadEffect(const std::string& path) override { log.push_back("preload effect " + base(path)); }
    void playEffect(const std::string& path, bool loop) override { log.push_back("play effect " + base(path)); }
    // std::to_string prints a float with six decimals, so a volume of 0.5 is logged as "volume
    // 0.500000".
    void setEffectsVolume(float volume) override { log.push_back("volume " + std::to_string(volume)); }
    void stopAllEffects() override { log.push_back("stop effects"); }
    // When the path has no slash, rfind gives npos and npos + 1 wraps to 0, so the whole path is
    // kept. For example "x/sound/click.mp3" becomes "click.mp3" and "a.mp3" stays "a.mp3".
    static std::string base(const std::string& path) { return path.substr(path.rfind('/') + 1); }
    std::vector<std::string> log;
};

// The scene the first test reads. Object 10003 holds two sprites under one name. Object 10004
// takes a frame from a sheet (resourceType 1 with a plist). Object 10006 mixes two kept components
// with entries the test expects to be dropped. The null after it ends the object list, so 99999 is
// never built. The trigger lists event 7 twice.
const char* kScene = R"({"classname": "VeNode", "objecttag": -1,
  "gameobjects": [
    {"classname": "VeNode", "objecttag": 10001, "x": 400, "y": 300, "zorder": 1, "visible": 1, "scalex": 1, "scaley": 1,
     "rotation": 0, "components": [{"classname": "VeArmature",
       "fileData": {"path": "char/hero.ExportJson", "resourceType": 0}, "selectedactionname": "idle"}]},
    {"classname": "VeNode", "objecttag": 10003, "x": 100, "y": 100,
     "components": [{"classname": "VeSprite", "fileData": {"path": "img/bg.png", "resourceType": 0}},
                    {"classname": "VeSprite", "fileData": {"path": "img/bg.png", "resourceType": 0}}]},
    {"classname": "VeNode", "objecttag": 10004, "x": 200, "y": 100,
     "components": [{"classname": "VeSprite", "name": "frame",
                     "fileData": {"path": "arm.png", "plistFile": "char/hero0.plist", "resourceType": 1}}]},
    {"classname": "VeNode", "objecttag": 10005,
     "components": [{"classname": "VeComAudio", "fileData": {"path": "sound/click.mp3", "resourceType": 0}},
                    {"classname": "VeBackgroundAudio", "name": "bgm",
                     "fileData": {"path": "sound/bg.mp3", "resourceType": 0}, "loop": 1}]},
    {"classname": "VeNode", "objecttag": 10006, "visible": 0, "zorder": -2, "scalex": 2, "scaley": 0.5, "rotation": 30,
     "components": [{"classname": "VeComAttribute", "fileData": {"path": "attr.json", "resourceType": 0}},
                    {"classname": "VeComAttribute", "name": "missing", "fileData": {"path": "none.json", "resourceType": 0}},
                    {"classname": "VeComController"},
                    {"classname": "Button"}, {"classname": "VeScene"}, {"classname": "NotRegistered"}, {"name": "no class"},
                    {"classname": "VeSprite", "name": "jpeg", "fileData": {"path": "img/bg.jpg", "resourceType": 0}},
                    {"classname": "VeSprite", "name": "untyped", "fileData": {"path": "img/bg.png"}},
                    {"classname": "VeSprite", "name": "outside", "fileData": {"path": "../img/bg.png", "resourceType": 0}},
                    {"classname": "VeComAudio", "name": "sheet", "fileData": {"path": "a.mp3", "resourceType": 1}},
                    null,
                    {"classname": "VeComAttribute", "name": "after null", "fileData": {"path": "attr.json", "resourceType": 0}}],
     "gameobjects": [{"classname": "VeSprite"}, {"classname": "VeNode", "objecttag": 7}]},
    null,
    {"classname": "VeNode", "objecttag": 99999}],
  "Triggers": [{"id": 3, "events": [{"id": 7}, {"id": 7}, {"id": -1}], "conditions": [{"classname": "NotRegistered"}],
                "actions": []}]})";

// Each test gets a fresh temporary folder on the search path and the recording player as the sound
// instance. Shared singletons (search paths, trigger rules, armature, frame and texture caches)
// are reset afterwards, so no test sees another's files.
class SceneReaderTest : public test::GLDirectorTest {
protected:
    void SetUp() override
    {
        GLDirectorTest::SetUp();
        // A fatal failure in the base setup leaves no director, so the rest of the setup would act
        // on nothing.
        if (HasFatalFailure()) return;
        drawFrame();  // the scene enters
        test::writeHero(dir);
        std::vector<std::uint8_t> yellow;
        // 20 × 20 pixels of 4 bytes each (1600 bytes) of opaque yellow; the drawn-colour checks
        // compare against this yellow.
        for (int i = 0; i < 20 * 20; ++i) yellow.insert(yellow.end(), {255, 255, 0, 255});
        std::vector<std::uint8_t> png;
        std::string error;
        ASSERT_TRUE(platform::encodePng(yellow.data(), 20, 20, png, error)) << error;
        dir.write("img/bg.png", png);
        // The .jpg file holds PNG bytes, and the test expects the "jpeg" sprite to be left out.
        dir.write("img/bg.jpg", png);
        dir.write("attr.json", R"({"hp": 10})");
        dir.write("scene.json", kScene);
        // The file utilities are one shared object, so the paths are saved here and put back in
        // TearDown.
        savedPaths = VeFileUtils::sharedFileUtils()->getSearchPaths();
        VeFileUtils::sharedFileUtils()->addSearchPath(dir.path().c_str());
        // Cleared in TearDown before the member player is destroyed, so no later sound call
        // reaches a dead object.
        platform::SoundPlayer::setInstance(&player);
    }
    void TearDown() override
    {
        platform::SoundPlayer::setInstance(nullptr);
        VeFileUtils::sharedFileUtils()->setSearchPaths(savedPaths);
        // Parsing an empty object replaces the rules this test loaded, so later tests start with
        // no triggers.
        TriggerMng::instance()->parse(rapidjson::Document().SetObject());
        VeArmatureDataManager::purge();
        VeSpriteFrameCache::purge();
        VeTextureCache::purge();
        GLDirectorTest::TearDown();
    }
    // Writes the text under a relative name and reads it back by that same name, which resolves
    // through the temporary folder added to the search paths.
    VeNode* readScene(const std::string& name, const std::string& json)
    {
        dir.write(name, json);
        return SceneReader::instance()->createNodeWithSceneFile(name.c_str());
    }
    // Frame rows count from the top, scene y from the bottom. at(f, 400, 300) therefore reads row
    // h - 1 - 300.
    test::Rgba at(const test::Frame& f, int x, int y) const { return f.at(x, h - 1 - y); }

    test::TempDir dir;
    RecordingPlayer player;
    std::vector<std::string> savedPaths;
};

} // namespace

TEST_F(SceneReaderTest, EveryComponentKindIsBuiltDrawnAndHeard)
{
    VeNode* root = SceneReader::instance()->createNodeWithSceneFile("scene.json");
    ASSERT_NE(root, nullptr);
    // Only a node in the running scene is drawn; z-order 1000 puts it above whatever the fixture's
    // scene already holds.
    scene->addChildWithZOrder(root, 1000);
    EXPECT_EQ(root->getTag(), -1);
    ASSERT_EQ(root->getChildrenCount(), 5u);  // a null game object ends the list
    EXPECT_EQ(root->getChildByTag(99999), nullptr);

    // The armature plays the movement the entry selected.
    VeNode* hero = root->getChildByTag(10001);
    ASSERT_NE(hero, nullptr);
    // Components are looked up by name. An entry without a "name" is found under its classname.
    auto* armatureCom = dynamic_cast<VeComRender*>(hero->getComponent("VeArmature"));
    ASSERT_NE(armatureCom, nullptr);
    auto* armature = dynamic_cast<VeArmature*>(armatureCom->getRenderNode());
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(armature->getParent(), hero);
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "idle");
    // The selected movement is still running after reading, not already finished.
    EXPECT_FALSE(armature->getAnimation()->isComplete());

    // Two sprites of one name: only the first is attached.
    VeNode* bg = root->getChildByTag(10003);
    ASSERT_NE(bg->getComponent("VeSprite"), nullptr);
    // The second sprite of the same name is rejected, so only one render node becomes a child.
    EXPECT_EQ(bg->getChildrenCount(), 1u);
    EXPECT_NE(root->getChildByTag(10004)->getComponent("frame"), nullptr);

    const test::Frame f = drawFrame();
    // A 10 × 10 patch around scene point (100, 100), with y flipped to frame rows and a tolerance
    // of 4 per channel.
    EXPECT_TRUE(test::regionMatches(f, {95, h - 1 - 105, 10, 10}, {255, 255, 0, 255}, 4));  // file sprite
    EXPECT_TRUE(test::regionMatches(f, {195, h - 1 - 105, 10, 10}, {0, 255, 0, 255}, 4));  // sheet frame
    // The armature's body at its object's position (400, 300) is expected to be red.
    const test::Rgba body = at(f, 400, 300);                                                   // armature
    EXPECT_EQ(body.r, 255);
    EXPECT_EQ(body.g, 0);

    // Audio: the music starts looping while the scene is read; the effect is only preloaded.
    EXPECT_EQ(player.log, (std::vector<std::string>{"preload effect click.mp3", "preload music bg.mp3",
                                                     "play music bg.mp3 loop"}));
    VeNode* sound = root->getChildByTag(10005);
    auto* effect = dynamic_cast<VeComAudio*>(sound->getComponent("VeComAudio"));
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(RecordingPlayer::base(effect->getFile()) == "click.mp3");
    auto* music = dynamic_cast<VeComAudio*>(sound->getComponent("bgm"));
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isLoop());
    // Clearing the log leaves only what the removal itself causes.
    player.log.clear();
    sound->removeComponent("VeComAudio");
    // Removing the effect component is expected to stop the music as well as all effects.
    EXPECT_EQ(player.log, (std::vector<std::string>{"stop music", "stop effects"}));

    // The hidden object: its properties, the attribute and controller components, and nothing of
    // what it cannot or must not hold.
    VeNode* hidden = root->getChildByTag(10006);
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(hidden->getZOrder(), -2);
    EXPECT_FLOAT_EQ(hidden->getScaleX(), 2);
    EXPECT_FLOAT_EQ(hidden->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(hidden->getRotation(), 30);
    auto* attribute = dynamic_cast<VeComAttribute*>(hidden->getComponent("VeComAttribute"));
    ASSERT_NE(attribute, nullptr);
    EXPECT_EQ(attribute->getDocument()["hp"].GetInt(), 10);
    EXPECT_NE(dynamic_cast<VeComController*>(hidden->getComponent("VeComController")), nullptr);
    // Reasons these are expected to be dropped: a missing file, classes that are not components,
    // an unregistered or absent class, a JPEG name, a path with no resourceType, a path climbing
    // out, audio from a sheet, and an entry after a null.
    for (const char* absent : {"missing", "Button", "VeScene", "NotRegistered", "no class", "jpeg", "untyped",
                               "outside", "sheet", "after null"})
        EXPECT_EQ(hidden->getComponent(absent), nullptr) << absent;
    ASSERT_EQ(hidden->getChildrenCount(), 1u);  // the "VeSprite" game object is not built
    EXPECT_EQ(hidden->getChildByTag(7)->getParent(), hidden);
    // Object 10001's own "zorder" of 1 is applied.
    EXPECT_EQ(root->getChildByTag(10001)->getZOrder(), 1);

    // The rules went to the trigger manager.
    ASSERT_NE(TriggerMng::instance()->getEventTriggers(7), nullptr);
    // Event 7 appears twice in one trigger yet holds that trigger once.
    EXPECT_EQ(TriggerMng::instance()->getEventTriggers(7)->count(), 1u);
}

// Scene names are taken below the resource folders: they may climb within one, and a name that
// climbs out is refused with one line naming the scene file and the name.
TEST_F(SceneReaderTest, NamesMayClimbOnlyWithinTheResourceFolders)
{
    // "publish/../img/bg.png" climbs only back to the folder root. "img/../../bg.png" climbs above
    // it.
    VeNode* root = readScene("publish/climb.json", R"({"classname": "VeNode", "gameobjects": [
        {"classname": "VeNode", "objecttag": 1, "x": 100, "y": 100, "components": [
         {"classname": "VeSprite", "name": "climbing", "fileData": {"path": "publish/../img/bg.png", "resourceType": 0}},
         {"classname": "VeSprite", "name": "leaving", "fileData": {"path": "img/../../bg.png", "resourceType": 0}}]}]})");
    ASSERT_NE(root, nullptr);
    scene->addChildWithZOrder(root, 1000);
    VeNode* object = root->getChildByTag(1);
    ASSERT_NE(object, nullptr);
    EXPECT_NE(object->getComponent("climbing"), nullptr);
    EXPECT_EQ(object->getComponent("leaving"), nullptr);
    // The kept sprite draws the yellow image at its object's point (100, 100).
    EXPECT_TRUE(test::regionMatches(drawFrame(), {95, h - 1 - 105, 10, 10}, {255, 255, 0, 255}, 4));

    ::testing::internal::CaptureStderr();
    readScene("publish/leave.json", R"({"classname": "VeNode", "components": [
        {"classname": "VeSprite", "fileData": {"path": "../bg.png", "resourceType": 0}}]})");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "publish/leave.json: resource name \"../bg.png\" leads outside the resource folders; refused\n");
}

TEST_F(SceneReaderTest, FilesThatBuildNothing)
{
    // A root that is a bare node, and one that is not a node: the rules are read either way.
    VeNode* bare = readScene("bare.json", R"({"classname": "VeNode"})");
    ASSERT_NE(bare, nullptr);
    // Every property missing from the entry keeps its default: position 0, visible, tag -1,
    // z-order 0, scale 1.
    EXPECT_EQ(bare->getPosition().x, 0);
    EXPECT_TRUE(bare->isVisible());
    EXPECT_EQ(bare->getTag(), -1);
    EXPECT_EQ(bare->getZOrder(), 0);
    EXPECT_EQ(bare->getScaleX(), 1);
    EXPECT_EQ(bare->getChildrenCount(), 0u);

    // A root whose class is not a node gives no tree, but its trigger 1 is still handed to the
    // trigger manager.
    EXPECT_EQ(readScene("sprite.json", R"({"classname": "VeSprite", "Triggers": [{"id": 1, "events": [{"id": 2}]}]})"),
              nullptr);
    EXPECT_NE(TriggerMng::instance()->getTriggerObj(1), nullptr);

    // Unreadable or unparsable files leave the rules of the last scene alone.
    const struct {
        const char* name;
        std::string text;
    } broken[] = {{"empty.json", ""}, {"open.json", "{"}, {"nul.json", std::string(1, '\0') + "{}"}};
    for (const auto& b : broken) EXPECT_EQ(readScene(b.name, b.text), nullptr) << b.name;
    EXPECT_EQ(SceneReader::instance()->createNodeWithSceneFile("absent.json"), nullptr);
    // A null name is answered with nullptr rather than read.
    EXPECT_EQ(SceneReader::instance()->createNodeWithSceneFile(nullptr), nullptr);
    EXPECT_NE(TriggerMng::instance()->getTriggerObj(1), nullptr);
    // JSON that is not a game object builds nothing, and its (absent) rules replace the old ones.
    for (const char* text : {"[]", "\"VeNode\"", "{\"classname\": 5}"}) EXPECT_EQ(readScene("other.json", text), nullptr);
    EXPECT_EQ(TriggerMng::instance()->getTriggerObj(1), nullptr);

    // Nesting: far deeper than any editor writes is cut off, not recursed into.
    std::string deep;
    // 2000 nested nodes around an empty innermost object.
    for (int i = 0; i < 2000; ++i) deep += R"({"classname": "VeNode", "gameobjects": [)";
    deep += "{}";
    for (int i = 0; i < 2000; ++i) deep += "]}";
    VeNode* node = readScene("deep.json", deep);
    ASSERT_NE(node, nullptr);
    int levels = 0;
    // Each level is walked through its first child until a node has none, counting the steps.
    while (node->getChildrenCount() > 0) {
        node = static_cast<VeNode*>(node->getChildren()->objectAtIndex(0));
        ++levels;
    }
    // Nesting is kept to 256 levels below the root; the deeper ones are dropped.
    EXPECT_EQ(levels, 256);

    // The same file twice: two trees.
    VeNode* a = SceneReader::instance()->createNodeWithSceneFile("bare.json");
    VeNode* b = SceneReader::instance()->createNodeWithSceneFile("bare.json");
    // The reader keeps no cache of trees by file name.
    EXPECT_NE(a, b);
}

TEST_F(SceneReaderTest, ControllerInputSwitchesRegisterAtOnce)
{
    VeTouchDispatcher* touches = director->getTouchDispatcher();
    // The instance is retained here and released at the end, so it outlives each switch in
    // between.
    auto* controller = static_cast<VeComController*>(VeComController::newInstance());
    controller->retain();
    controller->setTouchPriority(3);
    controller->setTouchEnabled(true);  // mode 0: all touches at once, priority 0
    VeTouchHandler* handler = touches->findHandler(controller);
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(touches->getStandardHandlers()->containsObject(handler));
    // In mode 0 the handler's priority is expected to be 0, despite the 3 set before.
    EXPECT_EQ(handler->getPriority(), 0);

    // While enabled, a change of mode or priority moves the handler at once to the targeted list
    // with the new priority.
    controller->setTouchMode(1);
    controller->setTouchPriority(5);
    handler = touches->findHandler(controller);
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(touches->getTargetedHandlers()->containsObject(handler));
    EXPECT_EQ(handler->getPriority(), 5);

    // Keypad registration is only checked indirectly, by the disable calls below.
    controller->setKeypadEnabled(true);
    controller->setAccelerometerEnabled(true);
    EXPECT_EQ(director->getAccelerometer()->getDelegate(), controller);

    // Turned off, it is nowhere.
    controller->setTouchEnabled(false);
    controller->setKeypadEnabled(false);
    controller->setAccelerometerEnabled(false);
    // After each switch is turned off, the dispatcher finds no handler and the accelerometer no
    // delegate.
    EXPECT_EQ(touches->findHandler(controller), nullptr);
    EXPECT_EQ(director->getAccelerometer()->getDelegate(), nullptr);
    controller->release();
}

// A rule naming a registered class that is neither a condition nor an action (a widget reader,
// a widget, a component) leaves that class's object alone: the layouts read afterwards still
// find their readers.
TEST_F(SceneReaderTest, RulePartsOfAnotherKindAreSkippedAndLeftAlone)
{
    // The conditions name two widget readers and a render component, the actions a widget and a
    // reader. All are registered classes of other kinds, so the rule must end with empty lists.
    const char* rules = R"({"classname": "VeNode", "Triggers": [{"id": 1, "events": [{"id": 1}],
        "conditions": [{"classname": "ButtonReader"}, {"classname": "LayoutReader"}, {"classname": "VeComRender"}],
        "actions": [{"classname": "Button"}, {"classname": "ButtonReader"}]}]})";
    const char* layout = R"({"version": "1.2.0.1", "designWidth": 100, "designHeight": 100,
        "widgetTree": {"classname": "Layout", "options": {"name": "root", "width": 100, "height": 100},
        "children": [{"classname": "Button", "options": {"name": "ok", "width": 40, "height": 20}}]}})";
    dir.write("ui.json", layout);
    // A second round re-reads the same rules after the first layout load, so a reader harmed by
    // the first pass would fail there.
    for (int round = 0; round < 2; ++round) {
        ASSERT_NE(readScene("rules.json", rules), nullptr);
        TriggerObj* rule = TriggerMng::instance()->getTriggerObj(1);
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(rule->getConditions()->count(), 0u);
        EXPECT_EQ(rule->getActions()->count(), 0u);
        drawFrame();  // the pools drain

        // The layout is read by its full path inside the temporary folder.
        ui::Widget* root = GUIReader::instance()->widgetFromJsonFile((dir.path() + "/ui.json").c_str());
        ASSERT_NE(root, nullptr) << "round " << round;
        // Finding the "ok" button as a Button shows its reader still builds widgets after the
        // rules named it.
        EXPECT_NE(dynamic_cast<ui::Button*>(ui::findWidgetByName(root, "ok")), nullptr) << "round " << round;
        drawFrame();
    }
}
