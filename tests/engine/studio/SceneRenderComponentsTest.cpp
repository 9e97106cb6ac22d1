// Render components that show a layout file, a tile map or a particle system: each is built from
// its file into the game object's subtree and drawn there; entries whose kind and file disagree,
// or whose file yields nothing, leave no component.
#include "engine/core/VeFileUtils.h"
#include "engine/particles/VeParticleSystemQuad.h"
#include "engine/render/VeTextureCache.h"
#include "engine/sprites/VeSpriteFrameCache.h"
#include "engine/studio/SceneReader.h"
#include "engine/studio/TriggerMng.h"
#include "engine/studio/VeComRender.h"
#include "engine/tilemap/VeTMXTiledMap.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"
#include "tests/engine/GLDirectorFixture.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ve;
using namespace ve::extension;

namespace {

// Four game objects tagged 1 to 4. Objects 1 to 3 each carry one render component that should be
// built, at known positions. Object 4 carries seven entries that should all be rejected: a png
// given as a map, a map with resourceType 1, an unwritten map file, a tmx given as particles, a
// path leading out of the search directory, an unwritten layout, and the truncated layout that
// SetUp writes.
const char* kScene = R"({"classname": "VeNode", "objecttag": -1, "gameobjects": [
    {"classname": "VeNode", "objecttag": 1, "x": 20, "y": 20,
     "components": [{"classname": "GUIComponent", "fileData": {"path": "ui/panel.json", "resourceType": 0}}]},
    {"classname": "VeNode", "objecttag": 2, "x": 200, "y": 20,
     "components": [{"classname": "VeTMXTiledMap", "name": "map", "fileData": {"path": "map/small.tmx", "resourceType": 0}}]},
    {"classname": "VeNode", "objecttag": 3, "x": 300, "y": 150,
     "components": [{"classname": "VeParticleSystemQuad", "name": "fx",
                     "fileData": {"path": "fx/spark.plist", "resourceType": 0}}]},
    {"classname": "VeNode", "objecttag": 4, "components": [
      {"classname": "VeTMXTiledMap", "name": "map as png", "fileData": {"path": "fx/red.png", "resourceType": 0}},
      {"classname": "VeTMXTiledMap", "name": "map from sheet", "fileData": {"path": "map/small.tmx", "resourceType": 1}},
      {"classname": "VeTMXTiledMap", "name": "missing map", "fileData": {"path": "map/none.tmx", "resourceType": 0}},
      {"classname": "VeParticleSystemQuad", "name": "fx as tmx", "fileData": {"path": "map/small.tmx", "resourceType": 0}},
      {"classname": "VeParticleSystemQuad", "name": "outside", "fileData": {"path": "../fx/spark.plist", "resourceType": 0}},
      {"classname": "GUIComponent", "name": "missing layout", "fileData": {"path": "ui/none.json", "resourceType": 0}},
      {"classname": "GUIComponent", "name": "broken layout", "fileData": {"path": "ui/broken.json", "resourceType": 0}}]}]})";

// An older-format layout: a green panel 60 by 40 holding a named button.
const char* kPanel = R"({"designWidth": 60, "designHeight": 40, "widgetTree": {"classname": "Panel",
    "options": {"name": "root", "width": 60, "height": 40, "colorType": 1, "bgColorG": 255, "bgColorOpacity": 255},
    "children": [{"classname": "Button", "options": {"name": "ok", "tag": 8}}]}})";

// Two by two blue tiles of 16 points.
const char* kMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.0" orientation="orthogonal" width="2" height="2" tilewidth="16" tileheight="16">
 <tileset firstgid="1" name="blue" tilewidth="16" tileheight="16"><image source="blue.png" width="16" height="16"/></tileset>
 <layer name="ground" width="2" height="2"><data encoding="base64">AQAAAAEAAAABAAAAAQAAAA==</data></layer>
</map>
)";

// Still particles of size 16 and solid red; the file's own source position (160, 240) must not
// move the system away from its game object.
std::string particlePlist()
{
    // Every value below is written as a <real>. Start and finish size are equal, so the size stays
    // 16. Red and alpha are 1 at both ends, and green and blue are never listed. No speed or
    // gravity keys are given.
    const std::vector<std::pair<std::string, std::string>> keys = {
        {"maxParticles", "10"}, {"duration", "-1"}, {"emitterType", "0"}, {"particleLifespan", "2"},
        {"startParticleSize", "16"}, {"finishParticleSize", "16"}, {"startColorRed", "1"}, {"startColorAlpha", "1"},
        {"finishColorRed", "1"}, {"finishColorAlpha", "1"}, {"blendFuncSource", "1"}, {"blendFuncDestination", "771"},
        {"sourcePositionx", "160"}, {"sourcePositiony", "240"}};
    // The bare texture name matches red.png, which SetUp writes into fx/ beside the plist.
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
                      "<key>textureFileName</key><string>red.png</string>\n";
    // Each pair becomes a <key> element followed by a <real> element, in the order of the list.
    for (const auto& [key, value] : keys) out += "<key>" + key + "</key><real>" + value + "</real>\n";
    return out + "</dict></plist>\n";
}

// Writes every file the scene names into a temporary directory and puts that directory on the
// search path. It also fixes the particle random source. TearDown undoes each of these global
// changes.
class SceneRenderComponentsTest : public test::GLDirectorTest {
protected:
    void SetUp() override
    {
        GLDirectorTest::SetUp();
        // A fatal failure in the base fixture ends SetUp here, so nothing is written or registered
        // on top of it.
        if (HasFatalFailure()) return;
        drawFrame();  // the scene enters
        dir.write("ui/panel.json", kPanel);
        // The JSON is cut off in the middle of an object, for the "broken layout" entry.
        dir.write("ui/broken.json", R"({"widgetTree": {"classname": "Panel", "options": )");
        dir.write("map/small.tmx", kMap);
        // The tileset names its image as a bare "blue.png", so the picture goes into map/ beside
        // the tmx.
        dir.write("map/blue.png", test::render::solidPng(16, 16, {0, 0, 255, 255}));
        dir.write("fx/spark.plist", particlePlist());
        dir.write("fx/red.png", test::render::solidPng(4, 4, {255, 0, 0, 255}));
        dir.write("scene.json", kScene);
        // The search paths belong to the shared file utilities, which outlive this test. They are
        // saved here so TearDown can restore exactly this list.
        savedPaths = VeFileUtils::sharedFileUtils()->getSearchPaths();
        VeFileUtils::sharedFileUtils()->addSearchPath(dir.path().c_str());
        VeParticleSystem::setRandomSource([] { return 1u << 30; });  // no variance drawn
    }
    void TearDown() override
    {
        // Teardown runs in reverse of SetUp: the random source is cleared, the search paths are
        // restored, the trigger manager is reset by parsing an empty JSON object, and both caches
        // are purged so the next test loads its frames and textures afresh.
        VeParticleSystem::setRandomSource(nullptr);
        VeFileUtils::sharedFileUtils()->setSearchPaths(savedPaths);
        TriggerMng::instance()->parse(rapidjson::Document().SetObject());
        VeSpriteFrameCache::purge();
        VeTextureCache::purge();
        GLDirectorTest::TearDown();
    }
    // Looks the component up by name and keeps it only if it is a VeComRender. A null object, a
    // missing component or a component of another kind all yield null, so each caller only needs
    // one assertion.
    static VeNode* renderNode(VeNode* object, const char* name)
    {
        auto* render = dynamic_cast<VeComRender*>(object ? object->getComponent(name) : nullptr);
        return render ? render->getRenderNode() : nullptr;
    }

    // Its files are reached by relative names such as "scene.json" through the search path added
    // in SetUp.
    test::TempDir dir;
    std::vector<std::string> savedPaths;
};

} // namespace

TEST_F(SceneRenderComponentsTest, LayoutMapAndParticlesAreBuiltUnderTheirObjectsAndDrawn)
{
    // The root is only built here. It is drawn once it is added to the running scene below.
    VeNode* root = SceneReader::instance()->createNodeWithSceneFile("scene.json");
    ASSERT_NE(root, nullptr);
    scene->addChild(root);

    VeNode* gui = root->getChildByTag(1);
    // The GUI component's render node must be a TouchGroup holding the widget tree of
    // ui/panel.json, attached directly under game object 1.
    auto* group = dynamic_cast<ui::TouchGroup*>(renderNode(gui, "GUIComponent"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getParent(), gui);
    // The button named "ok" with tag 8 comes from kPanel's children, which shows the layout's tree
    // was read below its root panel.
    ui::Widget* ok = group->getWidgetByName("ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getTag(), 8);

    VeNode* mapObject = root->getChildByTag(2);
    auto* map = dynamic_cast<VeTMXTiledMap*>(renderNode(mapObject, "map"));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getParent(), mapObject);

    VeNode* fxObject = root->getChildByTag(3);
    auto* fx = dynamic_cast<VeParticleSystemQuad*>(renderNode(fxObject, "fx"));
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->getParent(), fxObject);
    // The system sits at its game object's origin, even though the plist sets a source position of
    // (160, 240).
    EXPECT_EQ(fx->getPosition().x, 0.0f);
    EXPECT_EQ(fx->getPosition().y, 0.0f);
    // Half a second of update has to emit at least one particle, so the frame drawn below has
    // something red to show.
    fx->update(0.5f);
    ASSERT_GT(fx->getParticleCount(), 0u);

    // Entries whose kind and file disagree, and files that give nothing, leave no component.
    VeNode* rejected = root->getChildByTag(4);
    ASSERT_NE(rejected, nullptr);
    // The name is streamed with each check, so a failure reports which entry still produced a
    // component.
    for (const char* name : {"map as png", "map from sheet", "missing map", "fx as tmx", "outside", "missing layout",
                             "broken layout"})
        EXPECT_EQ(rejected->getComponent(name), nullptr) << name;

    // Regions are given in rows counted from the top, as h minus the top edge. The panel spans y
    // 20 to 60, which is rows h - 60 to h - 20; inset by 2 that gives {22, h - 58, 56, 36}.
    // Particles of size 16 centred on (300, 150) cover 292 to 308; inset by 2 that gives {294, h -
    // 156, 12, 12}.
    const test::Frame f = drawFrame();
    // The layout's panel at (20, 20) + (60, 40), the map at (200, 20) + (32, 32), the particles
    // centred on (300, 150); nothing at the plist's own (160, 240).
    EXPECT_TRUE(test::regionMatches(f, {22, h - 58, 56, 36}, {0, 255, 0, 255}, 2));
    // The 2 by 2 map of 16-point tiles covers 32 by 32 from (200, 20). Inset by 1, that gives x
    // 201 to 231 and rows h - 51 to h - 21.
    EXPECT_TRUE(test::regionMatches(f, {201, h - 51, 30, 30}, {0, 0, 255, 255}, 2));
    EXPECT_TRUE(test::regionMatches(f, {294, h - 156, 12, 12}, {255, 0, 0, 255}, 2));
    // A 20 by 20 box centred on the plist's own (160, 240) must stay black, so the file's source
    // position moved nothing.
    EXPECT_TRUE(test::regionMatches(f, {150, h - 250, 20, 20}, {0, 0, 0, 255}, 0));
}
