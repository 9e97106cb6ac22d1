#include "engine/core/VeDirector.h"
#include "engine/input/VeKeypadDispatcher.h"
#include "engine/layers/VeLayer.h"
#include "tests/engine/InputInjection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ve {
namespace {

std::vector<std::string> g_seen;

// A one-by-one layer that records the touches it is offered and claims them as a layer does.
class RecordingLayer : public VeLayer {
public:
    static RecordingLayer* create(const char* name, int priority)
    {
        auto* p = new RecordingLayer();
        p->m_name = name;
        p->init();
        p->setTouchMode(kVeTouchesOneByOne);
        p->setTouchPriority(priority);
        p->setTouchEnabled(true);
        p->autorelease();
        return p;
    }
    bool touchBegan(VeTouch* t, VeEvent* e) override
    {
        g_seen.push_back(m_name);
        return VeLayer::touchBegan(t, e);
    }
    std::string m_name;
};

class LayerInputTest : public test::InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        g_seen.clear();
    }
    unsigned targetedCount() { return director->getTouchDispatcher()->getTargetedHandlers()->count(); }
};

TEST_F(LayerInputTest, InitTakesTheWindowSizeAndStartsWithoutInput)
{
    VeLayer* layer = VeLayer::create();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getContentSize().width, 480);
    EXPECT_EQ(layer->getContentSize().height, 320);
    EXPECT_FALSE(layer->isTouchEnabled());
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
}

TEST_F(LayerInputTest, AClaimingLayerSwallowsTouchesFromLaterHandlers)
{
    scene->addChild(RecordingLayer::create("late", 5));
    scene->addChild(RecordingLayer::create("early", -5));
    test::tap(10, 10);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"early"}));
}

TEST_F(LayerInputTest, RegistrationFollowsTheRunningState)
{
    RecordingLayer* layer = RecordingLayer::create("a", 0);
    EXPECT_EQ(targetedCount(), 0u) << "not running: only the flag is kept";
    scene->addChild(layer);
    EXPECT_EQ(targetedCount(), 1u);
    layer->setTouchEnabled(false);
    EXPECT_EQ(targetedCount(), 0u);
    layer->setTouchEnabled(true);
    layer->removeFromParentAndCleanup(true);
    EXPECT_EQ(targetedCount(), 0u);
}

TEST_F(LayerInputTest, EqualPriorityAsksTheNewestRegistrationFirst)
{
    // A child registers after its parent, so it is asked first; re-registering after a priority
    // change puts a layer in front of the others of its new priority.
    RecordingLayer* parent = RecordingLayer::create("parent", 0);
    RecordingLayer* child = RecordingLayer::create("child", 0);
    parent->addChild(child);
    RecordingLayer* other = RecordingLayer::create("other", 1);
    scene->addChild(other);
    scene->addChild(parent);

    auto firstAsked = [] {
        g_seen.clear();
        test::tap(10, 10);
        return g_seen.empty() ? std::string() : g_seen.front();
    };
    EXPECT_EQ(firstAsked(), "child");
    other->setTouchPriority(0);
    EXPECT_EQ(firstAsked(), "other");
}

TEST_F(LayerInputTest, KeypadAndAccelerometerRegistrations)
{
    VeLayer* layer = VeLayer::create();
    layer->setKeypadEnabled(true);
    layer->setAccelerometerEnabled(true);
    VeKeypadDispatcher* keypad = director->getKeypadDispatcher();
    EXPECT_EQ(keypad->handlerCount(), 0u);
    EXPECT_EQ(director->getAccelerometer()->getDelegate(), nullptr);

    scene->addChild(layer);
    EXPECT_EQ(keypad->handlerCount(), 1u);
    EXPECT_EQ(director->getAccelerometer()->getDelegate(), layer);
    layer->setAccelerometerInterval(0.5);
    EXPECT_FLOAT_EQ(director->getAccelerometer()->getAccelerometerInterval(), 0.5f);

    layer->removeFromParentAndCleanup(true);
    EXPECT_EQ(keypad->handlerCount(), 0u);
    EXPECT_EQ(director->getAccelerometer()->getDelegate(), nullptr);
}

} // namespace
} // namespace ve
