// Nothing piles up: a blow's frame effect goes after one cycle of its frames, a hundred
// battles in one run leave as many nodes and textures as one, and drawn frames leave no
// drawing queued in the GL driver.
#include "tests/Classes/battle/BattleTestSupport.h"
#include "platform/base/AddressSanitizer.h"

#include "Classes/battle/BattleFieldLayer.h"
#include "Classes/battle/BattleRoleLayer.h"
#include "engine/core/VeArray.h"
#include "engine/core/VeDirector.h"
#include "engine/core/VeScheduler.h"
#include "Classes/core/GameMainScene.h"
#include "engine/render/VeTextureCache.h"

#if VE_ADDRESS_SANITIZER
// The address sanitizer's count of the bytes allocated and not yet freed.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

using namespace battletest;

namespace {

using screentest::nodesUnder;

// A short battle with every kind of display: runs, projectiles, effects, digits, gems,
// deaths and a backup coming in.
const char* const kShortBattle = R"(seed 13
fighter 0 900001 1 900 160 1001 1002 1005 -1 -1
fighter 1 900002 2 900 160 1006 1007 -1 -1 -1
fighter 6 100001 1 200 40 1031 1033 -1 -1 -1
fighter 7 100002 2 200 40 1032 1034 -1 -1 -1
backup 4 100003 3 200 40 1031 -1 -1 -1 -1
)";

using AccumulationTest = BattleTest;

TEST_F(AccumulationTest, AFixedFrameEffectEndsAfterOneCycle)
{
    BattleFieldLayer* field = show(stateFromText(kSmallBattle));
    ASSERT_NE(field, nullptr);
    BattleRoleLayer* roles = field->getRoleLayer();
    runFor(2.1f);
    ve::VeNode* root = roles->getRole(7).root;
    const unsigned before = root->getChildrenCount();
    SkillInfo skill = skillWith(1, "nil");
    skill.buff.BLOW = "fire";
    skill.buff.BLOWTYPE = 1;
    roles->onSkill(-1, {7}, skill);
    runFor(0.3f);
    EXPECT_EQ(root->getChildrenCount(), before + 1) << "the blow shows on its target";
    runFor(0.7f);
    EXPECT_EQ(root->getChildrenCount(), before) << "and goes after its six frames";
}

TEST_F(AccumulationTest, AHundredBattlesLeaveNothingBehind)
{
    size_t nodes = 0;
    unsigned textures = 0;
    for (int battle = 0; battle < 100; ++battle) {
        BattleFieldLayer* field = show(stateFromText(kShortBattle));
        ASSERT_NE(field, nullptr);
        frame();
        // Undrawn long frames: what a battle leaves does not depend on drawing it.
        for (int n = 0; n < 20000 && !field->isBattleOver(); ++n)
            tick(1.0f);
        ASSERT_TRUE(field->isBattleOver()) << battle;
        for (int n = 0; n < 3; ++n)  // the last effects of the battle end
            tick(1.0f);
        field->removeFromParentAndCleanup(true);
        frame();
        if (battle == 0 || battle == 99) {
            // What a screen switch does: cached data no longer in use goes.
            director->purgeCachedData();
            frame();
        }
        if (battle == 0) {
            nodes = nodesUnder(game);
            textures = ve::VeTextureCache::instance()->count();
        }
    }
    EXPECT_EQ(nodesUnder(game), nodes);
    EXPECT_EQ(ve::VeTextureCache::instance()->count(), textures);
}

// Every drawn frame is handed to the surface as the game's own surface does. Frames the driver
// was never made to run stayed queued, 100-200 KB each here and up to 2 MB on a full battle:
// gigabytes within one long drawn test.
TEST_F(AccumulationTest, DrawnFramesLeaveNoDrawingQueued)
{
#if !VE_ADDRESS_SANITIZER
    GTEST_SKIP() << "the allocator's count comes from the address sanitizer";
#else
    BattleFieldLayer* field = show(stateFromText(kSmallBattle));
    ASSERT_NE(field, nullptr);
    runFor(1.0f);
    const size_t before = __sanitizer_get_current_allocated_bytes();
    runFor(10.0f);
    const size_t after = __sanitizer_get_current_allocated_bytes();
    EXPECT_LT(after, before + (size_t{32} << 20)) << "held after 600 drawn frames: " << (after - before) / 1024 << " KB";
#endif
}

} // namespace
