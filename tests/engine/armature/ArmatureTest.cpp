// Armatures built from a generated export and drawn through the director: poses checked by
// bone transforms and by pixels, movement and frame events (also when a listener removes the
// armature), names that do not exist, particle displays and the debug contours.
#include "engine/armature/VeArmature.h"
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/armature/VeArmatureDataManager.h"
#include "engine/armature/VeBone.h"
#include "engine/armature/VeColliderDetector.h"
#include "engine/armature/VeDatas.h"
#include "engine/armature/VeDisplayManager.h"
#include "engine/core/VeArray.h"
#include "engine/layers/VeLayer.h"
#include "engine/particles/VeParticleSystemQuad.h"
#include "engine/render/VeTextureCache.h"
#include "engine/sprites/VeSpriteFrameCache.h"
#include "tests/engine/GLDirectorFixture.h"
#include "tests/engine/ResourceRoot.h"
#include "tests/engine/armature/ArmatureFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace ve;
using namespace ve::extension;

namespace {

const test::Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

// Records events with the frame in which they arrived; can remove the armature on a named one.
class Listener : public VeObject {
public:
    void onMovement(VeArmature* armature, MovementEventType type, const char* movement)
    {
        log.push_back(std::string(kTypeNames[type]) + " " + movement + " @" + std::to_string(frame));
        if (removeOn == kTypeNames[type]) armature->removeFromParentAndCleanup(true);
    }
    void onFrame(VeBone* bone, const char* name, int origin, int current)
    {
        log.push_back(std::string("frame ") + name + " " + bone->getName() + " " + std::to_string(origin) + " @" +
                      std::to_string(frame));
        if (removeOn == name) bone->getArmature()->removeFromParentAndCleanup(true);
    }
    static constexpr const char* kTypeNames[] = {"start", "complete", "loop"};
    std::vector<std::string> log;
    std::string removeOn;
    int frame = 0;
};

class ArmatureTest : public test::GLDirectorTest {
protected:
    void SetUp() override
    {
        GLDirectorTest::SetUp();
        if (HasFatalFailure()) return;
        director->setTimeSource([this] { return clock; });
        drawFrame();  // the scene enters
        path = test::writeHero(dir);
        VeArmatureDataManager::instance()->addArmatureFile(path.c_str());
        listener = new Listener();
    }
    void TearDown() override
    {
        if (listener) listener->release();
        VeArmatureDataManager::purge();
        VeSpriteFrameCache::purge();
        VeTextureCache::purge();
        GLDirectorTest::TearDown();
    }
    VeArmature* hero(float x, float y)
    {
        VeArmature* armature = VeArmature::create("hero");
        EXPECT_NE(armature, nullptr);
        if (!armature) return nullptr;
        armature->setPosition(VePoint(x, y));
        scene->addChild(armature);
        return armature;
    }
    // One frame of 1/60 s through the director (scheduler, then drawing).
    test::Frame step()
    {
        clock.tv_usec += 16667;
        if (clock.tv_usec >= 1000000) {
            clock.tv_usec -= 1000000;
            ++clock.tv_sec;
        }
        ++listener->frame;
        return drawFrame();
    }
    // The colour at a point in GL coordinates (y up).
    test::Rgba at(const test::Frame& f, int x, int y) const { return f.at(x, h - 1 - y); }
    static ::testing::AssertionResult origin(VeBone* bone, float x, float y)
    {
        const VeAffineTransform t = bone->getNodeToArmatureTransform();
        if (std::fabs(t.tx - x) < 1e-3f && std::fabs(t.ty - y) < 1e-3f) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << bone->getName() << " at (" << t.tx << ", " << t.ty << ")";
    }
    static bool same(const test::Rgba& a, const test::Rgba& b)
    {
        return std::abs(a.r - b.r) < 8 && std::abs(a.g - b.g) < 8 && std::abs(a.b - b.b) < 8;
    }

    test::TempDir dir;
    test::ResourceRoot root{dir.path()};
    std::string path;
    Listener* listener = nullptr;
    VeTimeval clock{1000, 0};
};

} // namespace

TEST_F(ArmatureTest, PosesByBoneTransformAndByPixels)
{
    VeArmature* armature = hero(200, 200);
    ASSERT_NE(armature, nullptr);
    VeBone* body = armature->getBone("body");
    VeBone* arm = armature->getBone("arm");
    VeBone* hand = armature->getBone("hand");
    ASSERT_TRUE(body && arm && hand);
    EXPECT_EQ(arm->getParentBone(), body);
    EXPECT_EQ(hand->getParentBone(), arm);

    // Bind pose: skins centred on their bones, 60 points apart; the node origin is the bind
    // pose's origin.
    EXPECT_TRUE(origin(body, 0, 0));
    EXPECT_TRUE(origin(arm, 60, 0));
    EXPECT_TRUE(origin(hand, 120, 0));
    g_uNumberOfDraws = 0;
    test::Frame f = step();
    EXPECT_EQ(g_uNumberOfDraws, 1u) << "three skins of one texture, one draw";
    EXPECT_TRUE(same(at(f, 200, 200), kRed));
    EXPECT_TRUE(same(at(f, 260, 200), kGreen));
    EXPECT_TRUE(same(at(f, 320, 200), kBlue));
    EXPECT_TRUE(same(at(f, 200, 230), kBlack));

    struct Pose {
        const char* movement;
        int frame;
        float bodyX, bodyY, armX, armY, handX, handY;
    };
    const Pose poses[] = {
        {"move", 10, 0, 20, 60, 20, 120, 20},    // translation: half way from y 0 to 40
        {"turn", 10, 0, 0, 0, 60, 0, 120},       // a quarter turn anticlockwise carries the children
        {"grow", 10, 0, 0, 120, 0, 240, 0},      // scale 2 doubles the children's offsets
        {"move", 20, 0, 40, 60, 40, 120, 40},
    };
    for (const Pose& p : poses) {
        SCOPED_TRACE(std::string(p.movement) + " at frame " + std::to_string(p.frame));
        armature->getAnimation()->play(p.movement);
        armature->getAnimation()->gotoAndPause(p.frame);
        EXPECT_TRUE(origin(body, p.bodyX, p.bodyY));
        EXPECT_TRUE(origin(arm, p.armX, p.armY));
        EXPECT_TRUE(origin(hand, p.handX, p.handY));
        f = step();
        EXPECT_TRUE(same(at(f, 200 + static_cast<int>(p.bodyX), 200 + static_cast<int>(p.bodyY)), kRed));
        EXPECT_TRUE(same(at(f, 200 + static_cast<int>(p.armX), 200 + static_cast<int>(p.armY)), kGreen));
        EXPECT_TRUE(same(at(f, 200 + static_cast<int>(p.handX), 200 + static_cast<int>(p.handY)), kBlue));
    }
    // The scaled arm skin is 64 wide: 28 points right of its centre is still green.
    armature->getAnimation()->play("grow");
    armature->getAnimation()->gotoAndPause(10);
    f = step();
    EXPECT_TRUE(same(at(f, 200 + 120 + 28, 200), kGreen));
}

TEST_F(ArmatureTest, ChildrenFollowTheirAnimatedParentWithoutDrift)
{
    VeArmature* armature = hero(200, 200);
    ASSERT_NE(armature, nullptr);
    armature->getAnimation()->play("move");
    VeBone* body = armature->getBone("body");
    VeBone* hand = armature->getBone("hand");
    float lastY = -1;
    for (int i = 0; i < 25; ++i) {
        step();
        const VeAffineTransform b = body->getNodeToArmatureTransform();
        const VeAffineTransform h = hand->getNodeToArmatureTransform();
        EXPECT_NEAR(h.tx - b.tx, 120, 1e-3) << "frame " << i;
        EXPECT_NEAR(h.ty - b.ty, 0, 1e-3) << "frame " << i;
        EXPECT_GE(b.ty, lastY);
        lastY = b.ty;
    }
    EXPECT_NEAR(lastY, 40, 1e-3);
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "");  // completed

    // The arm's collision contour follows it (in the armature's parent space).
    VeArray* bodies = armature->getBone("arm")->getColliderBodyList();
    ASSERT_NE(bodies, nullptr);
    auto* first = static_cast<VeContourVertex2*>(
        static_cast<ColliderBody*>(bodies->objectAtIndex(0))->getCalculatedVertexList()->objectAtIndex(0));
    EXPECT_NEAR(first->x, 200 + 60 + 16, 1e-3);  // stored last to first: (16, 16) is first
    EXPECT_NEAR(first->y, 200 + 40 + 16, 1e-3);
}

TEST_F(ArmatureTest, MovementAndFrameEventsArriveInOrder)
{
    VeArmature* armature = hero(200, 200);
    ASSERT_NE(armature, nullptr);
    VeArmatureAnimation* animation = armature->getAnimation();
    animation->setMovementEventCallFunc(listener, movementEvent_selector(Listener::onMovement));
    animation->setFrameEventCallFunc(listener, frameEvent_selector(Listener::onFrame));
    animation->play("attack");  // blend over 6 frames, then one pass of 30
    for (int i = 0; i < 40; ++i) step();
    EXPECT_EQ(listener->log, (std::vector<std::string>{"start attack @6", "frame hit body 5 @12", "complete attack @36"}));

    listener->log.clear();
    listener->frame = 0;
    animation->play("idle");  // no blend: starts within play itself, then loops every 30 frames
    for (int i = 0; i < 61; ++i) step();
    EXPECT_EQ(listener->log, (std::vector<std::string>{"start idle @0", "loop idle @30", "loop idle @60"}));

    // A cleared listener gets nothing more.
    listener->log.clear();
    animation->setMovementEventCallFunc(nullptr, nullptr);
    for (int i = 0; i < 31; ++i) step();
    EXPECT_TRUE(listener->log.empty());
}

TEST_F(ArmatureTest, ListenersMayRemoveTheArmatureTheyHear)
{
    for (const char* removeOn : {"complete", "hit"}) {
        SCOPED_TRACE(removeOn);
        VeArmature* armature = hero(200, 200);
        ASSERT_NE(armature, nullptr);
        listener->removeOn = removeOn;
        listener->log.clear();
        armature->getAnimation()->setMovementEventCallFunc(listener, movementEvent_selector(Listener::onMovement));
        armature->getAnimation()->setFrameEventCallFunc(listener, frameEvent_selector(Listener::onFrame));
        armature->getAnimation()->play("attack");
        for (int i = 0; i < 45; ++i) step();  // the scene holds it only until the listener removes it
        EXPECT_EQ(scene->getChildrenCount(), 0u);
        EXPECT_FALSE(listener->log.empty());
        EXPECT_NE(listener->log.back().find(removeOn), std::string::npos);
    }
}

TEST_F(ArmatureTest, UnknownNamesFailCleanly)
{
    EXPECT_EQ(VeArmature::create("nobody"), nullptr);
    VeArmature* empty = VeArmature::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getName(), "new_armature");
    EXPECT_EQ(empty->getBoneDic()->count(), 0u);
    EXPECT_NE(VeArmatureDataManager::instance()->getArmatureData("new_armature"), nullptr);

    VeArmature* armature = hero(200, 200);
    ASSERT_NE(armature, nullptr);
    armature->getAnimation()->play("move");
    armature->getAnimation()->play("no such movement");
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "move");
    armature->getAnimation()->gotoAndPlay(500);  // out of range: ignored
    EXPECT_EQ(armature->getBone("nope"), nullptr);

    // A display index past the bone's displays hides it.
    VeBone* arm = armature->getBone("arm");
    arm->changeDisplayWithIndex(7, false);
    EXPECT_EQ(arm->getDisplayRenderNode(), nullptr);
    arm->changeDisplayWithIndex(0, false);
    EXPECT_NE(arm->getDisplayRenderNode(), nullptr);
    step();
}

TEST_F(ArmatureTest, ColourHiddenBonesAndNestedArmatures)
{
    VeArmature* armature = hero(200, 200);
    ASSERT_NE(armature, nullptr);
    armature->getAnimation()->play("glow");
    step();  // the nested armature learns the outer atlas in its first draw
    g_uNumberOfDraws = 0;
    const test::Frame f = step();
    // Half alpha over the black clear colour; the arm hidden; the halo's red ring 40 points
    // above the hand, drawn through the outer armature's atlas in the same single run.
    const test::Rgba body = at(f, 200, 200);
    EXPECT_NEAR(body.r, 128, 8);
    EXPECT_TRUE(same(at(f, 260, 200), kBlack));
    EXPECT_TRUE(same(at(f, 320, 200), kBlack));
    EXPECT_TRUE(same(at(f, 320, 240), kRed));
    EXPECT_EQ(g_uNumberOfDraws, 1u);
    VeBone* hand = armature->getBone("hand");
    ASSERT_NE(hand->getChildArmature(), nullptr);
    EXPECT_EQ(hand->getChildArmature()->getName(), "halo");

    // Back to a skin: the child armature is let go.
    armature->getAnimation()->play("stand");
    EXPECT_EQ(hand->getChildArmature(), nullptr);
    EXPECT_TRUE(same(at(step(), 320, 200), kBlue));
}

// A playing armature moves its bones without telling the frame loop, so every frame it draws is
// drawn; one hidden (itself or under a hidden parent) draws nothing and forces no frame, and one
// whose movement has ended stands still and forces none either.
TEST_F(ArmatureTest, OnlyAShownArmatureForcesFrames)
{
    VeNode* holder = VeNode::create();
    scene->addChild(holder);
    VeArmature* armature = VeArmature::create("hero");
    ASSERT_NE(armature, nullptr);
    holder->addChild(armature);
    armature->getAnimation()->play("idle");  // a loop
    auto drawnOf = [&](int frames) {
        const unsigned before = director->getDrawnFrames();
        for (int i = 0; i < frames; ++i) step();
        return director->getDrawnFrames() - before;
    };
    EXPECT_EQ(drawnOf(5), 5u) << "shown";
    struct Case {
        const char* name;
        bool self, parent;  // visible
        unsigned drawn;     // of five frames after the change (the change's own frame included)
    };
    const Case cases[] = {
        {"hidden itself", false, true, 1u},
        {"shown again", true, true, 5u},
        {"under a hidden parent", true, false, 1u},
        {"both hidden", false, false, 1u},
        {"parent shown, itself hidden", false, true, 1u},
        {"both shown", true, true, 5u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        armature->setVisible(c.self);
        holder->setVisible(c.parent);
        EXPECT_EQ(drawnOf(5), c.drawn);
    }

    // A movement of ten frames: drawn while it plays, its last pose included, then no more.
    armature->getAnimation()->play("glow");
    EXPECT_EQ(drawnOf(10), 10u);
    const unsigned drawnAfterEnd = drawnOf(10);
    EXPECT_LE(drawnAfterEnd, 2u) << "the frames of its end, then none";
    EXPECT_EQ(drawnOf(5), 0u);
    armature->getAnimation()->play("glow");
    EXPECT_EQ(drawnOf(5), 5u) << "played again";
}

// An armature standing still (no movement played, or its movement over) forces no frame; one of
// its bones changing what it shows (its display, a nested armature's bone included, or its blend
// function) is drawn in the next frame, and a frame drawn later shows the same.
TEST_F(ArmatureTest, AStandingArmatureShowsWhatItsBonesChangeTo)
{
    VeLayerColor* grey = VeLayerColor::create(_veColor4B{128, 128, 128, 255}, 100, 100);
    grey->setPosition(VePoint(150, 150));  // behind the body only
    scene->addChild(grey);
    VeArmature* armature = hero(200, 200);
    ASSERT_NE(armature, nullptr);
    step();
    const unsigned standing = director->getDrawnFrames();
    step();
    ASSERT_EQ(director->getDrawnFrames(), standing) << "standing, it forces no frame";
    VeBone* body = armature->getBone("body");
    VeBone* arm = armature->getBone("arm");
    VeBone* hand = armature->getBone("hand");
    struct Case {
        const char* name;
        std::function<void()> change;
        int x, y;
        test::Rgba want;
    };
    const Case cases[] = {
        {"the hand shows the nested armature", [&] { hand->changeDisplayWithIndex(1, false); }, 320, 240, kRed},
        {"the nested armature's bone hides", [&] { hand->getChildArmature()->getBone("ring")->changeDisplayWithIndex(-1, false); },
         320, 240, kBlack},
        {"the hand shows its skin again", [&] { hand->changeDisplayWithIndex(0, false); }, 320, 200, kBlue},
        {"the hand shows the nested armature again", [&] {
             hand->changeDisplayWithIndex(1, false);
             hand->getChildArmature()->getBone("ring")->changeDisplayWithIndex(0, false);
         }, 320, 240, kRed},
        {"the hand shows its skin once more", [&] { hand->changeDisplayWithIndex(0, false); }, 320, 200, kBlue},
        {"the arm hides", [&] { arm->changeDisplayWithIndex(-1, false); }, 260, 200, kBlack},
        {"the body blends additively", [&] { body->setBlendFunc(_veBlendFunc{GL_ONE, GL_ONE}); }, 200, 200,
         test::Rgba{255, 128, 128, 255}},
        {"the body blends as its armature", [&] { body->setBlendFunc(kVeBlendFuncPremultiplied); }, 200, 200, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const unsigned drawn = director->getDrawnFrames();
        c.change();
        EXPECT_TRUE(same(at(step(), c.x, c.y), c.want));
        EXPECT_EQ(director->getDrawnFrames(), drawn + 1);
        step();
        EXPECT_EQ(director->getDrawnFrames(), drawn + 1) << "then it stands again";
        veSceneChanged();
        EXPECT_TRUE(same(at(step(), c.x, c.y), c.want)) << "a frame drawn later shows the same";
    }

    // Its movement over, it stands as well.
    armature->getAnimation()->play("glow");
    for (int i = 0; i < 20; ++i) step();
    const unsigned ended = director->getDrawnFrames();
    step();
    ASSERT_EQ(director->getDrawnFrames(), ended);
    hand->changeDisplayWithIndex(0, false);
    EXPECT_TRUE(same(at(step(), 320, 200), kBlue));
}

TEST_F(ArmatureTest, MovementListsPlayEachEntryInTurn)
{
    VeArmature* armature = hero(200, 200);
    ASSERT_NE(armature, nullptr);
    VeArmatureAnimation* animation = armature->getAnimation();
    animation->setMovementEventCallFunc(listener, movementEvent_selector(Listener::onMovement));
    animation->playWithNames({"move", "grow"}, 0, false);
    std::vector<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        step();
        const std::string id = animation->getCurrentMovementID();
        if (seen.empty() || seen.back() != id) seen.push_back(id);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"move", "grow", ""}));
    EXPECT_EQ(std::count_if(listener->log.begin(), listener->log.end(),
                            [](const std::string& e) { return e.rfind("complete", 0) == 0; }),
              2);
}

namespace {

// An armature whose one bone, 40 points right of its origin, shows the red body skin
// ("plain") or a particle system of white 16-point squares that emits for 0.1 s ("emit").
std::string sparksExport()
{
    const char* frame0 = "{\"fi\": 0, \"dI\": 0}";
    const char* frame1 = "{\"fi\": 0, \"dI\": 1}";
    auto movement = [](const char* name, const char* frame) {
        return std::string("{\"name\": \"") + name +
               "\", \"dr\": 2, \"to\": 0, \"drTW\": 2, \"lp\": true, \"twE\": 0, \"mov_bone_data\": [{\"name\":"
               " \"emitter\", \"dl\": 0, \"frame_data\": [" + frame + "]}]}";
    };
    const std::string bone = test::heroBone("emitter", "", 40, 0, 0, "body.png",
                                            ", {\"displayType\": 2, \"name\": \"sparks\", \"plist\": \"sparks.plist\"}");
    return "{\"content_scale\": 1.0, \"armature_data\": [{\"name\": \"sparks\", \"version\": 1.1, \"bone_data\": [" +
           bone + "]}], \"animation_data\": [{\"name\": \"sparks\", \"mov_data\": [" + movement("plain", frame0) +
           ", " + movement("emit", frame1) +
           "]}], \"texture_data\": [{\"name\": \"body\", \"width\": 32, \"height\": 32, \"pX\": 0.5, \"pY\": 0.5}],"
           " \"config_file_path\": [\"hero0.png\"]}";
}

std::string sparksPlist()
{
    std::string keys;
    const std::pair<const char*, const char*> values[] = {
        {"maxParticles", "600"}, {"particleLifespan", "10"}, {"duration", "0.1"}, {"emitterType", "0"},
        {"speed", "0"}, {"gravityx", "0"}, {"gravityy", "0"}, {"startParticleSize", "16"},
        {"finishParticleSize", "-1"}, {"startColorRed", "1"}, {"startColorGreen", "1"}, {"startColorBlue", "1"},
        {"startColorAlpha", "1"}, {"finishColorRed", "1"}, {"finishColorGreen", "1"}, {"finishColorBlue", "1"},
        {"finishColorAlpha", "1"}, {"blendFuncSource", "1"}, {"blendFuncDestination", "771"}};
    for (const auto& [key, value] : values) keys += std::string("<key>") + key + "</key><real>" + value + "</real>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + keys +
           "<key>textureFileName</key><string>spark.png</string></dict></plist>\n";
}

// A node that draws an armature's debug contours where it stands.
class ContourProbe : public VeNode {
public:
    explicit ContourProbe(VeArmature* armature) : m_armature(armature) {}
    void draw() override { m_armature->drawContour(); }

private:
    VeArmature* m_armature;
};

bool whiteNear(const test::Frame& f, int x, int y, int height)
{
    for (int dx = -2; dx <= 2; ++dx) {
        for (int dy = -2; dy <= 2; ++dy) {
            const test::Rgba c = f.at(x + dx, height - 1 - (y + dy));
            if (c.r > 200 && c.g > 200 && c.b > 200) return true;
        }
    }
    return false;
}

} // namespace

TEST_F(ArmatureTest, ParticleDisplaysEmitFromTheirBoneAndRestartWhenShownAgain)
{
    std::vector<std::uint8_t> white(8 * 8 * 4, 255), png;
    std::string error;
    ASSERT_TRUE(platform::encodePng(white.data(), 8, 8, png, error)) << error;
    dir.write("char/spark.png", png);
    dir.write("char/sparks.plist", sparksPlist());
    const std::string sparks = dir.write("char/sparks.ExportJson", sparksExport());
    VeArmatureDataManager::instance()->addArmatureFile(sparks.c_str());
    VeArmature* armature = VeArmature::create("sparks");
    ASSERT_NE(armature, nullptr);
    armature->setPosition(VePoint(300, 300));
    scene->addChild(armature);

    // Created with the bone: parented to the armature, never its child.
    VeBone* bone = armature->getBone("emitter");
    ASSERT_NE(bone, nullptr);
    auto* system = dynamic_cast<VeParticleSystemQuad*>(
        bone->getDisplayManager()->getDecorativeDisplayByIndex(1)->getDisplay());
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getParent(), armature);
    EXPECT_FALSE(armature->getChildren()->containsObject(system));
    EXPECT_TRUE(same(at(step(), 340, 300), kRed)) << "the skin in the bind pose";

    // Shown: placed on the bone and updated each frame; its particles are drawn there.
    armature->getAnimation()->play("emit");
    test::Frame f = step();
    EXPECT_EQ(bone->getDisplayRenderNodeType(), DISPLAY_PARTICLE);
    EXPECT_FLOAT_EQ(system->getPosition().x, 40);
    EXPECT_FLOAT_EQ(system->getPosition().y, 0);
    for (int i = 0; i < 12; ++i) f = step();
    EXPECT_GT(system->getParticleCount(), 0u);
    EXPECT_FALSE(system->isActive()) << "its 0.1 s of emission are over";
    EXPECT_TRUE(same(at(f, 340, 300), test::Rgba{255, 255, 255, 255}));

    // Back to the skin, then the particles again: emission starts afresh.
    armature->getAnimation()->play("plain");
    EXPECT_TRUE(same(at(step(), 340, 300), kRed));
    armature->getAnimation()->play("emit");
    step();
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(bone->getDisplayRenderNode(), system);
}

TEST_F(ArmatureTest, DebugContoursOutlineTheColliderBodies)
{
    VeArmature* armature = hero(200, 200);
    ASSERT_NE(armature, nullptr);
    // The arm's contour, in the scene's space: (244, 184), (276, 184), (276, 216).
    const test::Frame plain = step();
    EXPECT_FALSE(whiteNear(plain, 276, 200, h));
    EXPECT_FALSE(whiteNear(plain, 260, 200, h));

    auto* probe = new ContourProbe(armature);
    probe->init();
    probe->autorelease();
    scene->addChild(probe, 1);
    const test::Frame outlined = step();
    EXPECT_TRUE(whiteNear(outlined, 276, 200, h)) << "the upright edge";
    EXPECT_TRUE(whiteNear(outlined, 260, 200, h)) << "the slanted edge through the arm's centre";
    EXPECT_TRUE(whiteNear(outlined, 260, 184, h)) << "the lower edge";
    EXPECT_FALSE(whiteNear(outlined, 250, 210, h)) << "outside the triangle";
}

// Movement numbers come from callers that read them from data: one past the export's list is
// logged and ignored, also for an export that has no movements at all.
TEST_F(ArmatureTest, MovementNumbersPastTheListAreIgnored)
{
    const std::string bare = dir.write(
        "char/bare.ExportJson",
        "{\"armature_data\": [{\"name\": \"bare\", \"bone_data\": [" + test::heroBone("body", "", 0, 0, 0, "body.png") +
            "]}], \"animation_data\": [{\"name\": \"bare\", \"mov_data\": []}], \"config_file_path\": [\"hero0.png\"]}");
    VeArmatureDataManager::instance()->addArmatureFile(bare.c_str());
    VeArmature* empty = VeArmature::create("bare");
    ASSERT_NE(empty, nullptr);
    scene->addChild(empty);
    for (int index : {0, 1, -1}) empty->getAnimation()->playWithIndex(index);
    empty->getAnimation()->playWithIndexes({0, 3});
    EXPECT_EQ(empty->getAnimation()->getCurrentMovementID(), "");
    step();

    // The hero's movements are numbered in export order; the bad numbers of a list drop out.
    VeArmature* armature = hero(200, 200);
    ASSERT_NE(armature, nullptr);
    VeArmatureAnimation* animation = armature->getAnimation();
    animation->playWithIndex(1);
    EXPECT_EQ(animation->getCurrentMovementID(), "move");
    animation->playWithIndex(99);
    animation->playWithIndex(-5);
    EXPECT_EQ(animation->getCurrentMovementID(), "move");
    animation->playWithIndexes({99, 3, -1}, 0, false);
    EXPECT_EQ(animation->getCurrentMovementID(), "grow");
    animation->playWithIndexes({7, 8});  // nothing playable: the current movement goes on
    EXPECT_EQ(animation->getCurrentMovementID(), "grow");
    step();
}

// Speeds, durations and colours are whatever the export holds: movements with values far out
// of any sensible range play without an undefined conversion or overflow.
TEST_F(ArmatureTest, MovementsWithExtremeValuesPlay)
{
    const std::string bone = test::heroBone("body", "", 0, 0, 0, "body.png");
    const auto movement = [](const char* name, const std::string& head, const std::string& frames) {
        return std::string("{\"name\": \"") + name + "\", " + head +
               ", \"mov_bone_data\": [{\"name\": \"body\", \"dl\": 0, \"frame_data\": [" + frames + "]}]}";
    };
    const std::string wideColours = test::heroFrame(0, "\"color\": {\"a\": 2000000000, \"r\": -2147483648, \"g\": 0, \"b\": 2147483647}") +
                                    ", " + test::heroFrame(20, "\"color\": {\"a\": -2000000000, \"r\": 2147483647, \"g\": 300, \"b\": -2147483648}");
    const std::string movements =
        movement("fast", "\"dr\": 21, \"to\": 0, \"drTW\": 21, \"lp\": true, \"sc\": 1e30", wideColours) + ", " +
        movement("slow", "\"dr\": 21, \"to\": 0, \"drTW\": 2147483647, \"lp\": false, \"sc\": -3e38", wideColours) + ", " +
        movement("long", "\"dr\": 2147483647, \"to\": 0, \"drTW\": 0, \"lp\": true, \"sc\": 1", wideColours) + ", " +
        movement("backwards", "\"dr\": -2147483648, \"to\": 0, \"drTW\": -2147483648, \"lp\": false", wideColours);
    const std::string path = dir.write(
        "char/wild.ExportJson",
        "{\"armature_data\": [{\"name\": \"wild\", \"version\": 1.1, \"bone_data\": [" + bone +
            "]}], \"animation_data\": [{\"name\": \"wild\", \"mov_data\": [" + movements +
            "]}], \"config_file_path\": [\"hero0.png\"]}");
    VeArmatureDataManager::instance()->addArmatureFile(path.c_str());
    VeArmature* wild = VeArmature::create("wild");
    ASSERT_NE(wild, nullptr);
    wild->setPosition(VePoint(200, 200));
    scene->addChild(wild);
    for (const char* name : {"fast", "slow", "long", "backwards"}) {
        wild->getAnimation()->play(name);
        EXPECT_EQ(wild->getAnimation()->getCurrentMovementID(), name);
        for (int i = 0; i < 4; ++i) step();
    }
}
