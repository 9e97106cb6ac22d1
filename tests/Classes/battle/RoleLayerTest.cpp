// The role display: places and facing by DIRECTION and side, where a caster goes and when a
// skill hits, which state mark shows, when a fallen role fades and leaves, and when a backup
// runs in.
#include "tests/Classes/battle/BattleTestSupport.h"

#include "Classes/battle/BattleFieldLayer.h"
#include "Classes/battle/BattleRoleLayer.h"
#include "Classes/battle/UIBattleLayer.h"
#include "engine/armature/VeArmature.h"
#include "engine/armature/VeBone.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace battletest;

namespace {

// Left 0: model 1 (DIRECTION 1), left 1: model 2 (DIRECTION 0), left 3: model 3 (DIRECTION 1);
// right 6: model 7 (DIRECTION 1), right 7: model 8 (DIRECTION 0); position 2 is empty.
const char* const kPlaces = R"(seed 5
fighter 0 900001 1 300 60 1001 -1 -1 -1 -1
fighter 1 900002 2 300 60 1006 -1 -1 -1 -1
fighter 3 900003 3 300 60 1011 -1 -1 -1 -1
fighter 6 100001 1 200 40 1031 -1 -1 -1 -1
fighter 7 100002 2 200 40 1032 -1 -1 -1 -1
)";

// Fixture over BattleTest whose tests drive the role layer directly through showStill.
class RoleLayerTest : public BattleTest {
protected:
    // The battle shown but not stepping, so only what a test hands the role layer plays.
    BattleFieldLayer* showStill(const char* text)
    {
        BattleFieldLayer* field = show(stateFromText(text));
        // The null check lets the caller's ASSERT_NE report a refused state instead of failing
        // here.
        if (field)
            field->unscheduleUpdate();
        return field;
    }
};

TEST_F(RoleLayerTest, PlacesAndFacing)
{
    BattleFieldLayer* field = showStill(kPlaces);
    ASSERT_NE(field, nullptr);
    BattleRoleLayer* roles = field->getRoleLayer();
    const std::vector<ve::VePoint> left = field->getHud()->getLeftPositions();
    const std::vector<ve::VePoint> right = field->getHud()->getRightPositions();
    // Six places per side. Positions 0 to 5 index the left list directly; 6 to 11 index the right
    // list at pos − 6.
    ASSERT_EQ(left.size(), 6u);
    ASSERT_EQ(right.size(), 6u);
    struct Case {
        int pos;
        bool hasArmature;
        bool mirrored;
    } cases[] = {{0, true, true}, {1, true, false}, {2, false, false}, {3, true, true},
                 {6, true, false}, {7, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("position " + std::to_string(c.pos));
        const BattleRoleLayer::RoleShowData& role = roles->getRole(c.pos);
        ASSERT_NE(role.root, nullptr) << "every place has a root, even an empty one";
        // Depth depends only on pos % 3. Position 7 gets 100 · (1 + 1) = 200, and positions 0 and
        // 3 share depth 100.
        EXPECT_EQ(role.root->getZOrder(), 100 * (c.pos % 3 + 1));
        const ve::VePoint place = c.pos < 6 ? left[c.pos] : right[c.pos - 6];
        EXPECT_EQ(role.position.x, place.x);
        EXPECT_EQ(role.position.y, place.y);
        EXPECT_EQ(role.armature != nullptr, c.hasArmature);
        // The empty place 2 is checked only for its root and stored position.
        if (!role.armature)
            continue;
        EXPECT_EQ(role.root->getPosition().x, place.x);
        // Mirroring follows DIRECTION and side together. Left places with DIRECTION 1 (0 and 3)
        // and the right place with DIRECTION 0 (7) are turned 180°; positions 1 and 6 are not.
        EXPECT_EQ(role.armature->getRotationY(), c.mirrored ? 180.0f : 0.0f);
        EXPECT_NE(role.bloodBar, nullptr);
        // Each filled place carries three state-mark nodes; StateMarkPriority indexes them by
        // stateIndex.
        EXPECT_EQ(role.stateNodes.size(), 3u);
    }
    EXPECT_FALSE(roles->isReady());
    EXPECT_EQ(roles->getRole(0).armature->getOpacity(), 0) << "hidden until its entrance";
    // 2.1 s covers the entrance, after which the layer is ready and the figure fully opaque.
    runFor(2.1f);
    EXPECT_TRUE(roles->isReady());
    EXPECT_EQ(roles->getRole(0).armature->getOpacity(), 255);
}

TEST_F(RoleLayerTest, AMirroredFigureKeepsItsNameReadable)
{
    // Model 1's figure with its name on a bone of its own, searched before the sample's.
    const std::filesystem::path folder = std::filesystem::path(dir.path()) / "char";
    // The fixture's temporary directory gets a char folder holding a copy of model 1's sample
    // sprite sheet next to the hand-written ExportJson.
    std::filesystem::create_directories(folder);
    for (const char* file : {"char_1_0.plist", "char_1_0.png"})
        std::filesystem::copy_file(screentest::sourceDir() + "/assets/char/" + file, folder / file);
    // Bone template with five fields in order: bone name, parent, y, z, and the texture suffix of
    // its display.
    const char* bone = R"({"name": "%s", "parent": "%s", "x": 0, "y": %d, "z": %d, "kX": 0, "kY": 0, "cX": 1, "cY": 1,
        "display_data": [{"displayType": 0, "name": "char_1_%s.png",
                          "skin_data": [{"x": 0, "y": 0, "cX": 1, "cY": 1, "kX": 0, "kY": 0}]}]})";
    // Each buffer holds one formatted bone; snprintf truncates rather than overflows if one grew
    // past 512.
    char body[512], name[512];
    // The body bone has no parent, sits at y 75, z 0, and shows the body texture.
    std::snprintf(body, sizeof body, bone, "body", "", 75, 0, "body");
    // The name bone hangs from body at y 55, z 1, and shows the weapon texture, so it has a
    // picture of its own to measure.
    std::snprintf(name, sizeof name, bone, BattleRoleLayer::NAME_BONE, "body", 55, 1, "weapon");
    std::ofstream(folder / "char_1.ExportJson")
        << R"({"content_scale": 1.0, "armature_data": [{"name": "char_1", "version": 1.1, "bone_data": [)" << body
        << ", " << name << R"(]}], "animation_data": [{"name": "char_1", "mov_data": [{"name": "stand", "dr": 2,
        "to": 0, "drTW": 2, "lp": true, "twE": 0, "mov_bone_data": [
        {"name": "body", "dl": 0, "frame_data": [{"fi": 0, "dI": 0, "x": 0, "y": 0}]},
        {"name": "name", "dl": 0, "frame_data": [{"fi": 0, "dI": 0, "x": 0, "y": 0}]}]}]}],
        "texture_data": [{"name": "body", "width": 110, "height": 150, "pX": 0.5, "pY": 0.5},
                         {"name": "weapon", "width": 80, "height": 24, "pX": 0.5, "pY": 0.5}],
        "config_file_path": ["char_1_0.png"]})";

    BattleFieldLayer* field = showStill(kPlaces);  // position 0 shows model 1, mirrored
    ASSERT_NE(field, nullptr);
    ve::extension::VeArmature* figure = field->getRoleLayer()->getRole(0).armature;
    ASSERT_NE(figure, nullptr);
    ASSERT_EQ(figure->getRotationY(), 180.0f);
    runFor(2.1f);
    // Reads the x-scale term of the bone picture's world transform: negative means drawn mirrored.
    // A missing bone or render node gives 0, which fails both expectations below.
    auto drawnAcross = [&](const char* boneName) {
        ve::extension::VeBone* b = figure->getBone(boneName);
        ve::VeNode* picture = b ? b->getDisplayRenderNode() : nullptr;
        return picture ? picture->nodeToWorldTransform().a : 0.0f;
    };
    EXPECT_LT(drawnAcross("body"), 0.0f) << "the figure faces the other way";
    // The name bone's picture is drawn unmirrored while its figure is turned 180°.
    EXPECT_GT(drawnAcross(BattleRoleLayer::NAME_BONE), 0.0f) << "its name reads from left to right";
    // Unmirrored, the name is left as drawn.
    ve::extension::VeArmature* unmirrored = field->getRoleLayer()->getRole(1).armature;
    ASSERT_NE(unmirrored, nullptr);
    EXPECT_EQ(unmirrored->getRotationY(), 0.0f);
}

TEST_F(RoleLayerTest, CasterActionPoints)
{
    // Fake places: place p sits at (10p, 100p), so each expected point names its place directly.
    std::vector<ve::VePoint> places;
    for (int p = 0; p < 12; ++p)
        places.emplace_back(static_cast<float>(p * 10), static_cast<float>(p * 100));
    struct Case {
        const char* name;
        int caster;
        std::vector<int> targets;
        int distance;
        int goal;
        ve::VePoint expected;
    } cases[] = {
        {"ranged left, own lane", 4, {7}, 1, 1, {10 + 100, 100}},
        {"ranged right, own lane", 8, {0}, 1, 1, {80 - 100, 800}},
        {"ranged GOAL 5 left", 5, {7}, 1, 5, {10 + 100, 100}},
        {"ranged GOAL 5 right", 9, {1}, 1, 5, {70 - 100, 700}},
        {"melee one target", 0, {9}, 0, 1, {90 - 100, 900}},
        {"melee one target on the left", 7, {4}, 0, 1, {40 + 100, 400}},
        {"melee one row", 0, {6, 8}, 0, 1, {70 - 100, 700}},
        {"melee back row", 0, {9, 11}, 0, 1, {100 - 100, 1000}},
        {"melee one lane, both rows", 0, {6, 9}, 0, 1, {60 - 100, 600}},
        {"melee one lane, both rows, left", 6, {2, 5}, 0, 1, {20 + 100, 200}},
        {"melee mixed", 0, {6, 10}, 0, 1, {70 - 100, 700}},
        {"melee mixed, left", 7, {3, 1}, 0, 1, {10 + 100, 100}},
    };
    for (const Case& c : cases) {
        SkillInfo skill = skillWith(c.distance);
        skill.skill.GOAL = c.goal;
        // Ranged (distance 1) casters go to their own side's place in the caster's lane, e.g.
        // caster 8 to place 8. With GOAL 5 they use the target's lane instead: caster 9 aiming at
        // 1 goes to place 7. Melee casters go to the targets' place, e.g. 6 and 8 meet at 7. The
        // offset is 100 toward the caster's side: −100 x for right-side places, +100 for left
        // ones.
        const ve::VePoint at = BattleRoleLayer::casterActionPoint(c.caster, c.targets, skill, places);
        EXPECT_EQ(at.x, c.expected.x) << c.name;
        EXPECT_EQ(at.y, c.expected.y) << c.name;
    }
}

TEST_F(RoleLayerTest, HitTimes)
{
    BattleFieldLayer* field = showStill(kPlaces);
    ASSERT_NE(field, nullptr);
    BattleRoleLayer* roles = field->getRoleLayer();
    struct Case {
        int caster;
        const char* act;
        int distance;
        float expected;
    } cases[] = {
        {0, "attack", 0, 0.101f + 0.3f}, {0, "attack", 1, 0.101f + 0.4f}, {0, "attack2", 0, 0.201f + 0.3f},
        {0, "attack2", 1, 0.201f + 0.4f}, {1, "attack", 1, 0.102f + 0.4f}, {-1, "attack2", 1, 0.3f},
    };
    // Hit time is the caster's model-dependent attack start plus 0.3 s for distance 0 or 0.4 s for
    // distance 1. Caster 0 (model 1) starts "attack" at 0.101 s and "attack2" at 0.201 s; caster 1
    // (model 2) starts "attack" at 0.102 s. With no caster (−1) the result is 0.3 s.
    for (const Case& c : cases)
        EXPECT_NEAR(roles->skillHitTime(c.caster, skillWith(c.distance, c.act)), c.expected, 1e-5f)
            << c.caster << " " << c.act << " " << c.distance;
}

TEST_F(RoleLayerTest, ASkillQueuesItsDisplayAndHoldsTheNextStep)
{
    BattleFieldLayer* field = showStill(kPlaces);
    ASSERT_NE(field, nullptr);
    BattleRoleLayer* roles = field->getRoleLayer();
    runFor(2.1f);
    // A melee hit with a music and a frame effect per target: caster 0 runs to 7, "hit" at
    // 0.401 s, the sound 0.1 s later, the display held 1.5 s.
    SkillInfo skill = skillWith(0);
    skill.buff.TYPE = 0;
    skill.buff.SPECIAL = "fire";
    skill.buff.SPECIALTYPE = 1;
    skill.buff.BUFFMUSIC = "sound/hit.mp3";
    // A negative display time clears the running display, so this skill sets its own 1.5 s.
    roles->setDisplayTime(-1);
    roles->onSkill(0, {7}, skill);
    EXPECT_FLOAT_EQ(roles->getDisplayTime(), 1.5f);
    ASSERT_EQ(roles->getActionQueue().size(), 2u);
    EXPECT_EQ(roles->getActionQueue()[0].action, "attack");
    EXPECT_FLOAT_EQ(roles->getActionQueue()[0].time, 0.3f);
    EXPECT_EQ(roles->getActionQueue()[1].action, "hit");
    // 0.401 s is caster 0's attack start 0.101 s plus the melee 0.3 s, the same value as HitTimes.
    EXPECT_NEAR(roles->getActionQueue()[1].time, 0.401f, 1e-5f);
    ASSERT_EQ(roles->getEffectQueue().size(), 1u);
    EXPECT_NEAR(roles->getEffectQueue()[0].time, 0.401f, 1e-5f);
    ASSERT_EQ(roles->getAudioQueue().size(), 1u);
    EXPECT_NEAR(roles->getAudioQueue()[0].time, 0.501f, 1e-5f);
    EXPECT_FALSE(roles->isDisplayDone());

    // A longer display already running keeps its time; a shorter one becomes 1.5 s.
    for (auto [before, after] : {std::pair<float, float>{1.2f, 1.2f}, {0.9f, 1.5f}}) {
        roles->setDisplayTime(before);
        // Act "nil" at distance 1, so only its effect on the display time is checked.
        SkillInfo quiet = skillWith(1, "nil");
        roles->onSkill(0, {7}, quiet);
        EXPECT_FLOAT_EQ(roles->getDisplayTime(), after);
    }
    // Two seconds drain every queue and outlast the 1.5 s display.
    runFor(2.0f);
    EXPECT_TRUE(roles->getActionQueue().empty());
    EXPECT_TRUE(roles->getEffectQueue().empty());
    EXPECT_TRUE(roles->getAudioQueue().empty());
    EXPECT_TRUE(roles->isDisplayDone());
}

TEST_F(RoleLayerTest, DamageDigitsWaitForTheHit)
{
    BattleFieldLayer* field = showStill(kPlaces);
    ASSERT_NE(field, nullptr);
    BattleRoleLayer* roles = field->getRoleLayer();
    SkillInfo halving = skillWith(1);
    halving.buff.EFFECT = 13;
    roles->onDamage(0, 7, 0, halving);
    roles->onDamage(0, 2, 30, halving);
    // Neither a zero amount nor a target at the empty place 2 queues a digit.
    EXPECT_TRUE(roles->getDamageQueue().empty()) << "no digit for 0 or for an empty place";
    roles->onDamage(0, 7, 30, halving);
    roles->onDamage(0, 6, 20, halving);
    ASSERT_EQ(roles->getDamageQueue().size(), 2u);
    // With EFFECT 13, the first digit comes at half the hit time, (0.101 + 0.3) / 2 = 0.2005 s;
    // the second keeps the full 0.401 s.
    EXPECT_NEAR(roles->getDamageQueue()[0].time, (0.101f + 0.3f) / 2, 1e-5f) << "the first of EFFECT 13 halves";
    EXPECT_NEAR(roles->getDamageQueue()[1].time, 0.101f + 0.3f, 1e-5f);
    const unsigned before = roles->getRole(7).root->getChildrenCount();
    // 0.3 s is past 0.2005 s but before 0.401 s, so only target 7's digit has been added to its
    // root.
    runFor(0.3f);
    EXPECT_EQ(roles->getRole(7).root->getChildrenCount(), before + 1) << "the digit shows";
    runFor(1.0f);
    // By 1.3 s the digit has been removed from root 7 again.
    EXPECT_EQ(roles->getRole(7).root->getChildrenCount(), before) << "and goes";
}

TEST_F(RoleLayerTest, StateMarkPriority)
{
    BattleFieldLayer* field = showStill(kPlaces);
    ASSERT_NE(field, nullptr);
    BattleRoleLayer* roles = field->getRoleLayer();
    SkillInfo stun = skillWith(1), silence = skillWith(1);
    stun.buff.EFFECT = 5;
    silence.buff.EFFECT = 6;
    struct Case {
        const char* name;
        int target;
        std::vector<const SkillInfo*> sequence;
        int shown;
    } cases[] = {
        {"stun then silence keeps the stun", 6, {&stun, &silence}, 0},
        {"silence then stun switches to the stun", 7, {&silence, &stun}, 0},
        {"silence alone", 0, {&silence}, 1},
    };
    for (const Case& c : cases) {
        for (const SkillInfo* skill : c.sequence)
            roles->doStateChange(-1, c.target, *skill);
        // EFFECT 5 shows mark 0 and EFFECT 6 mark 1. Mark 0 stays over a later 6 and replaces an
        // earlier one.
        EXPECT_EQ(roles->getRole(c.target).stateIndex, c.shown) << c.name;
    }
    runFor(0.45f);
    // After 0.45 s the shown mark has grown to scale 0.2 while the other stays at 0.
    EXPECT_FLOAT_EQ(roles->getRole(7).stateNodes[0]->getScale(), 0.2f);
    EXPECT_FLOAT_EQ(roles->getRole(7).stateNodes[1]->getScale(), 0.0f);
    // The logic's states are over for these heroes: every mark goes at once.
    roles->onStateEnd(7);
    EXPECT_EQ(roles->getRole(7).stateIndex, -1);
    EXPECT_FLOAT_EQ(roles->getRole(7).stateNodes[0]->getScale(), 0.0f);
    roles->doStateChange(-1, 2, stun);
    EXPECT_EQ(roles->getRole(2).stateIndex, -1) << "an empty place has no marks";
}

TEST_F(RoleLayerTest, DeathFadesThenLeaves)
{
    BattleFieldLayer* field = showStill(kPlaces);
    ASSERT_NE(field, nullptr);
    BattleRoleLayer* roles = field->getRoleLayer();
    runFor(2.1f);
    // Source 1: attack start 102 ms, so the fade runs 1.202..1.402 s and the root leaves at 1.402 s.
    roles->onDie(1, 6, skillWith(1));
    const BattleRoleLayer::RoleShowData& role = roles->getRole(6);
    // 1.18 s is before the fade's start at 1.202 s, so the figure is still fully opaque.
    runFor(1.18f);
    EXPECT_EQ(role.armature->getOpacity(), 255);
    // At 1.30 s the fade is partway through and the root is still on the field.
    runFor(0.12f);
    EXPECT_GT(role.armature->getOpacity(), 0);
    EXPECT_LT(role.armature->getOpacity(), 255);
    EXPECT_LT(role.root->getPosition().x, 2048);
    // At 1.44 s, past 1.402 s, the figure is transparent, its root parked at x 2048, and its blood
    // bar gone.
    runFor(0.14f);
    EXPECT_EQ(role.armature->getOpacity(), 0);
    EXPECT_EQ(role.root->getPosition().x, 2048);
    EXPECT_EQ(roles->getRole(6).bloodBar, nullptr);
    EXPECT_TRUE(roles->isReady()) << "ready stays";
}

TEST_F(RoleLayerTest, BackupsRunInAfterTheDisplay)
{
    BattleFieldLayer* field = showStill(kPlaces);
    ASSERT_NE(field, nullptr);
    BattleRoleLayer* roles = field->getRoleLayer();
    runFor(2.1f);
    // The wait is the display time minus 0.5 s, never below 0: 1.2 gives 0.7, while 0.3 and −0.5
    // give 0. Each pass reuses position 7.
    for (auto [display, wait] : {std::pair<float, float>{1.2f, 0.7f}, {0.3f, 0.0f}, {-0.5f, 0.0f}}) {
        roles->setDisplayTime(display);
        roles->onBakHeroEnter(7);
        ASSERT_EQ(roles->getChangeHeroQueue().size(), 1u);
        EXPECT_NEAR(roles->getChangeHeroQueue()[0].time, wait, 1e-5f) << display;
        ve::VeNode* old = roles->getRole(7).root;
        // Four extra frames let the queued change run and the new root begin its entrance.
        runFor(wait + 4 * kFrame);
        EXPECT_TRUE(roles->getChangeHeroQueue().empty());
        // A backup gets a fresh root rather than reusing the old one.
        ASSERT_NE(roles->getRole(7).root, old);
        EXPECT_LT(roles->getRole(7).root->getPosition().x, 1152) << "running in from the right edge";
        EXPECT_GT(roles->getRole(7).root->getPosition().x, roles->getRole(7).position.x);
        // 0.6 s later the run-in has ended exactly on the place's stored position.
        runFor(0.6f);
        EXPECT_EQ(roles->getRole(7).root->getPosition().x, roles->getRole(7).position.x);
    }
}

} // namespace
