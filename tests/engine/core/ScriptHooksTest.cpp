#include "engine/core/VeNode.h"
#include "engine/core/VeScheduler.h"
#include "engine/core/VeScriptSupport.h"
#include "tests/engine/EngineTestFixture.h"

using namespace ve;
using ve::test::EngineTest;

namespace {
class TimedNode : public VeNode {
public:
    void tick(float) { ++ticks; }
    int ticks = 0;
};
} // namespace

// No script engine is installed: every hook stays inert and nothing fails.
TEST_F(EngineTest, ScriptHooksAreInertWithoutAnEngine)
{
    EXPECT_EQ(VeScriptEngineManager::sharedManager()->getScriptEngine(), nullptr);

    VeScriptHandlerEntry* first = VeScriptHandlerEntry::create(0);
    VeTouchScriptHandlerEntry* second = VeTouchScriptHandlerEntry::create(7, true, -3, false);
    EXPECT_EQ(second->getEntryId(), first->getEntryId() + 1);
    EXPECT_TRUE(second->isMultiTouches());
    EXPECT_EQ(second->getPriority(), -3);

    auto* node = new TimedNode();
    node->registerScriptHandler(42); // a handle without an engine is only remembered
    EXPECT_EQ(node->getScriptHandler(), 42);
    node->onEnter();
    node->schedule(schedule_selector(TimedNode::tick));
    director->getScheduler()->update(0.1f);
    director->getScheduler()->update(0.1f);
    EXPECT_EQ(node->ticks, 1);
    node->onExit();
    node->cleanup();
    node->release(); // destroying drops the handle through no engine
}
