#include "engine/core/VeDirector.h"
#include "engine/core/VeDrawOrder.h"
#include "engine/input/VeTouchDispatcher.h"
#include "engine/input/VeKeypadDispatcher.h"
#include "engine/layers/VeLayer.h"
#include "tests/engine/InputInjection.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace ve {
namespace {

std::vector<std::string> g_seen;

// A one-by-one layer that records the touches (and wheel turns) it is offered and claims them as
// a layer does, or lets them pass on.
class RecordingLayer : public VeLayer {
public:
    static RecordingLayer* create(const char* name, int priority, bool claims = true)
    {
        auto* p = new RecordingLayer();
        p->m_name = name;
        p->m_claims = claims;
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
        return VeLayer::touchBegan(t, e) && m_claims;
    }
    bool wheelScrolled(const VePoint&, float, float) override
    {
        g_seen.push_back("wheel " + m_name);
        return false;
    }
    std::string m_name;
    bool m_claims = true;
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

TEST_F(LayerInputTest, EqualPriorityAsksTheTopmostFirst)
{
    // A child registers after its parent and is drawn over it, so it is asked first; a layer
    // whose priority changes joins the others of its new priority where it is drawn, and a
    // reordering counts from the next touch on.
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
    EXPECT_EQ(firstAsked(), "child") << "registered last, but drawn under the parent";
    scene->reorderChild(other, 0);
    EXPECT_EQ(firstAsked(), "other");
}

TEST_F(LayerInputTest, DialogsAreAskedInTheOrderTheyCoverOneAnother)
{
    // Hosts at fixed z-orders, as a game scene's overlays are; dialogs of equal priority arrive
    // in an order that differs from how they are drawn. Every layer lets the touch pass, so the
    // whole order shows.
    struct Dialog {
        const char* name;
        int host;  // index into the hosts
        int z;     // z-order in the host
        int priority;
    };
    struct Case {
        const char* what;
        std::vector<int> hostZ;
        std::vector<Dialog> arrivals;
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        {"a later dialog in a lower host", {8, 7},
         {{"quit", 0, 0, -200}, {"notice", 1, 0, -200}}, {"quit", "notice"}},
        {"a later dialog under an earlier one in the same host", {8},
         {{"level", 0, 10, -200}, {"quit", 0, 0, -200}}, {"level", "quit"}},
        {"equal z-orders: the later one over", {7},
         {{"first", 0, 0, -200}, {"second", 0, 0, -200}, {"third", 0, 0, -200}}, {"third", "second", "first"}},
        {"three hosts, arrivals from the bottom up and back", {6, 7, 8},
         {{"mid", 1, 0, -200}, {"top", 2, 0, -200}, {"bottom", 0, 0, -200}, {"mid2", 1, 0, -200}},
         {"top", "mid2", "mid", "bottom"}},
        {"a lower priority is still asked first", {8, 7},
         {{"over", 0, 0, -200}, {"block", 1, 0, -300}}, {"block", "over"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene->removeAllChildrenWithCleanup(true);
        std::vector<VeLayer*> hosts;
        for (int z : c.hostZ) {
            hosts.push_back(VeLayer::create());
            scene->addChild(hosts.back(), z);
        }
        for (const Dialog& d : c.arrivals)
            hosts[d.host]->addChild(RecordingLayer::create(d.name, d.priority, false), d.z);
        g_seen.clear();
        test::tap(10, 10);
        EXPECT_EQ(g_seen, c.asked);
        // The wheel goes down the same order.
        g_seen.clear();
        director->getTouchDispatcher()->wheelScrolled(VePoint(10, 10), 0, 1);
        std::vector<std::string> wheel;
        for (const std::string& name : c.asked) wheel.push_back("wheel " + name);
        EXPECT_EQ(g_seen, wheel);
    }
}

// A layer takes touches for everything it holds, whatever it draws itself: a layer and its own
// descendants keep the order they registered in (newest first), while a layer beside them
// drawn over them is asked before all of them.
class GateLayer : public RecordingLayer {
public:
    static GateLayer* create(const char* name)
    {
        auto* p = new GateLayer();
        p->m_name = name;
        p->m_claims = false;
        p->init();
        p->autorelease();
        return p;
    }
    // Registers after its children have entered, as a screen's touch gate does.
    void onEnter() override
    {
        VeLayer::onEnter();
        director()->getTouchDispatcher()->addTargetedDelegate(this, 0, false);
    }
    void onExit() override
    {
        director()->getTouchDispatcher()->removeDelegate(this);
        VeLayer::onExit();
    }
    static VeDirector* director() { return VeDirector::sharedDirector(); }
};

TEST_F(LayerInputTest, ALayerAndItsOwnChildrenKeepTheOrderTheyRegisteredIn)
{
    GateLayer* gate = GateLayer::create("gate");
    gate->addChild(RecordingLayer::create("gate.back", 0, false), -1);
    gate->addChild(RecordingLayer::create("gate.widgets", 0, false), 1);
    RecordingLayer* plain = RecordingLayer::create("plain", 0, false);
    plain->addChild(RecordingLayer::create("plain.child", 0, false), 1);
    scene->addChild(plain, 1);
    scene->addChild(gate, 2);
    scene->addChild(RecordingLayer::create("under", 0, false), 0);
    test::tap(10, 10);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"gate", "gate.widgets", "gate.back", "plain.child", "plain", "under"}));
}

// A delegate that is no node: drawing cannot place it among the others.
class Unplaced : public VeObject, public VeTouchDelegate {
public:
    explicit Unplaced(std::string name) : m_name(std::move(name)) {}
    bool touchBegan(VeTouch*, VeEvent*) override
    {
        g_seen.push_back(m_name);
        return false;
    }
    std::string m_name;
};

// A delegate drawing cannot place stops a layer from passing it; when it leaves, the layers on
// either side of it meet, and the one drawn over the other is asked first from the next press
// on, though neither moved.
TEST_F(LayerInputTest, LayersThatALeavingHandlerKeptApartAreOrderedWhenTheyMeet)
{
    VeTouchDispatcher* dispatcher = director->getTouchDispatcher();
    RecordingLayer* under = RecordingLayer::create("under", 0, false);
    scene->addChild(under);
    auto* between = new Unplaced("between");
    between->autorelease();
    dispatcher->addTargetedDelegate(between, 0, false);
    scene->addChild(RecordingLayer::create("over", 0, false));
    test::tap(10, 10);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"over", "between", "under"}));
    scene->reorderChild(under, 1);  // now drawn over the other, which it cannot pass
    g_seen.clear();
    test::tap(10, 10);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"over", "between", "under"}));
    dispatcher->removeDelegate(between);
    g_seen.clear();
    test::tap(10, 10);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"under", "over"}));
}

// The handlers' drawing order is kept between presses and mended where handlers joined, left or
// moved: at every press the dispatcher asks them in the order that putting the whole list, as it
// stood before the press, in drawing order afresh gives. Layers of two priorities, nested in one
// another, and delegates that are no nodes join and leave, get other z-orders and parents and
// come to the top of their z-order, frames are drawn (which puts every order of arrival back to
// 0), and presses come with nothing changed, in a fixed random sequence.
TEST_F(LayerInputTest, TheOrderIsMendedWhereAHandlerJoinsLeavesOrMoves)
{
    VeTouchDispatcher* dispatcher = director->getTouchDispatcher();
    std::mt19937 dice(20261217);
    auto roll = [&dice](size_t n) { return static_cast<size_t>(dice() % n); };
    std::vector<RecordingLayer*> layers;   // on stage or not, retained here
    std::vector<Unplaced*> unplaced;       // registered now
    int made = 0;
    auto onStage = [&] {
        std::vector<RecordingLayer*> staged;
        for (RecordingLayer* layer : layers)
            if (layer->isRunning()) staged.push_back(layer);
        return staged;
    };
    // A parent on stage for a layer: the scene or a staged layer outside `layer`'s own tree.
    auto parentFor = [&](VeNode* layer) -> VeNode* {
        std::vector<VeNode*> parents{scene};
        for (RecordingLayer* other : onStage()) {
            bool inside = false;
            for (VeNode* up = other; up && !inside; up = up->getParent()) inside = up == layer;
            if (!inside) parents.push_back(other);
        }
        return parents[roll(parents.size())];
    };
    auto nameOf = [](VeObject* object) {
        auto* handler = static_cast<VeTouchHandler*>(object);
        if (auto* layer = dynamic_cast<RecordingLayer*>(handler->getDelegate())) return layer->m_name;
        return static_cast<Unplaced*>(handler->getDelegate())->m_name;
    };
    // The list put in drawing order afresh: handlers of one priority, one drawn over the one in
    // front of it, change places, unless drawing cannot compare them.
    auto freshOrder = [&](std::vector<VeTouchHandler*> list) {
        auto drawnOver = [](VeTouchHandler* a, VeTouchHandler* b) {
            if (!a->getNode() || !b->getNode()) return false;
            const VeDrawPlace pa(a->getNode()), pb(b->getNode());
            return pa.isInTreeOf(pb) && !pa.encloses(pb) && !pb.encloses(pa) && pa.isDrawnOver(pb);
        };
        for (size_t i = 1; i < list.size(); ++i)
            for (size_t j = i; j > 0 && list[j]->getPriority() == list[j - 1]->getPriority() &&
                               drawnOver(list[j], list[j - 1]);
                 --j)
                std::swap(list[j], list[j - 1]);
        std::vector<std::string> names;
        for (VeTouchHandler* handler : list) names.push_back(nameOf(handler));
        return names;
    };

    for (int step = 0; step < 400; ++step) {
        const std::vector<RecordingLayer*> staged = onStage();
        std::string what;
        switch (roll(9)) {
        case 0:
        case 1: {
            const std::string name = "L" + std::to_string(made++);
            RecordingLayer* layer = RecordingLayer::create(name.c_str(), roll(3) == 0 ? -1 : 0, false);
            layer->retain();
            layers.push_back(layer);
            parentFor(layer)->addChild(layer, static_cast<int>(roll(3)) - 1);
            what = "join " + name;
            break;
        }
        case 2: {
            if (staged.empty()) continue;
            RecordingLayer* layer = staged[roll(staged.size())];
            what = "leave " + layer->m_name;
            layer->removeFromParentAndCleanup(false);
            break;
        }
        case 3: {
            if (staged.empty()) continue;
            RecordingLayer* layer = staged[roll(staged.size())];
            const int z = static_cast<int>(roll(3)) - 1;
            if (roll(2) == 0)
                layer->getParent()->reorderChild(layer, z);   // to the top of its z-order too
            else
                layer->setZOrder(z);
            what = "z " + std::to_string(z) + " for " + layer->m_name;
            break;
        }
        case 4: {
            if (staged.empty()) continue;
            RecordingLayer* layer = staged[roll(staged.size())];
            VeNode* parent = parentFor(layer);
            layer->removeFromParentAndCleanup(false);
            parent->addChild(layer, static_cast<int>(roll(3)) - 1);
            what = "move " + layer->m_name;
            break;
        }
        case 5:
            if (roll(3) == 0 && !unplaced.empty()) {
                const size_t i = roll(unplaced.size());
                what = "leave " + unplaced[i]->m_name;
                dispatcher->removeDelegate(unplaced[i]);
                unplaced.erase(unplaced.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                auto* delegate = new Unplaced("U" + std::to_string(made++));
                delegate->autorelease();
                dispatcher->addTargetedDelegate(delegate, roll(3) == 0 ? -1 : 0, false);
                unplaced.push_back(delegate);
                what = "join " + delegate->m_name;
            }
            break;
        case 6:
            veSceneChanged();
            director->mainLoop();
            what = "a frame drawn";
            break;
        default: what = "nothing"; break;
        }
        SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
        std::vector<VeTouchHandler*> before;
        VeArray* handlers = dispatcher->getTargetedHandlers();
        for (unsigned i = 0; i < handlers->count(); ++i)
            before.push_back(static_cast<VeTouchHandler*>(handlers->objectAtIndex(i)));
        const std::vector<std::string> expected = freshOrder(before);
        g_seen.clear();
        test::tap(10, 10);
        ASSERT_EQ(g_seen, expected);
    }
    for (Unplaced* delegate : unplaced) dispatcher->removeDelegate(delegate);
    for (RecordingLayer* layer : layers) {
        layer->removeFromParentAndCleanup(true);
        layer->release();
    }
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
