/*
 * Tests scene-graph nodes: draw order by z and order of arrival, the draw places that tell which
 * node covers or encloses which, visibility, tag lookup, enter and exit calls, and placement
 * transforms. It also covers space conversion, opacity and colour cascade, retain counts and
 * components. LogNode appends each draw and lifecycle call to g_events under its name, and the
 * fixture clears that log in SetUp. draws() then picks out the draw entries in order for
 * comparison with the expected order.
 */
#include "engine/core/VeComponent.h"
#include "engine/core/VeDrawOrder.h"
#include "engine/core/VeNode.h"
#include "engine/core/VeScheduler.h"
#include "engine/layers/VeScene.h"
#include "tests/engine/EngineTestFixture.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

using namespace ve;
using ve::test::EngineTest;

namespace {

// Shared log of every LogNode and CountingComponent call, cleared before each test.
std::vector<std::string> g_events;

// Logs its draws and lifecycle calls under its name.
class LogNode : public VeNodeRGBA {
public:
    // init runs before the name is set, and the node is autoreleased, so it comes back like a
    // create() result.
    static LogNode* make(const std::string& name)
    {
        auto* n = new LogNode();
        n->init();
        n->m_name = name;
        n->autorelease();
        return n;
    }
    // Only records the call; the node draws nothing.
    void draw() override { g_events.push_back("draw " + m_name); }
    void onEnter() override
    {
        g_events.push_back("enter " + m_name);
        // Each override logs first and then calls the base, so a node's entry precedes its
        // children's and the base behaviour still runs.
        VeNodeRGBA::onEnter();
    }
    void onEnterTransitionFinished() override
    {
        g_events.push_back("enterFinished " + m_name);
        VeNodeRGBA::onEnterTransitionFinished();
    }
    void onExitTransitionStarted() override
    {
        g_events.push_back("exitStarted " + m_name);
        VeNodeRGBA::onExitTransitionStarted();
    }
    void onExit() override
    {
        g_events.push_back("exit " + m_name);
        VeNodeRGBA::onExit();
    }
    void cleanup() override
    {
        g_events.push_back("cleanup " + m_name);
        VeNodeRGBA::cleanup();
    }
    std::string m_name;
};

class NodeTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        g_events.clear();
    }
    std::vector<std::string> draws()
    {
        std::vector<std::string> d;
        for (auto& e : g_events)
            if (e.rfind("draw ", 0) == 0) d.push_back(e.substr(5));
        return d;
    }
};

} // namespace

TEST_F(NodeTest, DrawOrderFollowsZThenArrival)
{
    LogNode* parent = LogNode::make("P");
    LogNode* a = LogNode::make("a");
    LogNode* b = LogNode::make("b");
    LogNode* c = LogNode::make("c");
    LogNode* back = LogNode::make("back");
    parent->addChild(a);
    parent->addChild(b);
    parent->addChild(c);
    parent->addChild(back, -1);
    parent->visit();
    // Children below z 0 draw before the parent and the rest after it in arrival order: back, then
    // P, then a, b, c.
    EXPECT_EQ(draws(), (std::vector<std::string>{"back", "P", "a", "b", "c"}));

    g_events.clear();
    parent->reorderChild(a, 0); // same z: a becomes the last of z 0
    parent->visit();
    EXPECT_EQ(draws(), (std::vector<std::string>{"back", "P", "b", "c", "a"}));

    g_events.clear();
    // Lowering c to -2 puts it before back, the other negative child.
    c->setZOrder(-2);
    parent->visit();
    EXPECT_EQ(draws(), (std::vector<std::string>{"c", "back", "P", "b", "a"}));
}

TEST_F(NodeTest, DrawPlaceTellsWhatIsDrawnOverWhat)
{
    // Each node's place is read before a draw, then the draw shows which covers which: the two
    // must agree for every pair, before the first draw (arrivals still set), after it (arrivals
    // cleared, the children sorted) and after reordering and late additions.
    LogNode* root = LogNode::make("root");
    std::vector<LogNode*> nodes{root};
    // Adds a named child at the given z and records it in nodes, so every check covers it.
    auto add = [&](LogNode* parent, const std::string& name, int z) {
        LogNode* n = LogNode::make(name);
        parent->addChild(n, z);
        nodes.push_back(n);
        return n;
    };
    LogNode* low = add(root, "low", 7);
    LogNode* high = add(root, "high", 8);
    LogNode* under = add(root, "under", -1);
    LogNode* firstTip = add(low, "low.tip1", 0);
    add(low, "low.tip2", 0);
    LogNode* quit = add(high, "high.quit", 0);
    add(high, "high.notice", 10);
    LogNode* back = add(quit, "high.quit.back", -3);
    add(quit, "high.quit.buttons", 1);
    add(under, "under.child", 0);
    // Enough children that the places made together index them in a table.
    LogNode* wide = add(root, "wide", 7);
    std::vector<LogNode*> wideChildren;
    // Twenty children with z cycling through -1, 0 and 1, so ties at each z must be decided by
    // arrival.
    for (int i = 0; i < 20; ++i) wideChildren.push_back(add(wide, "wide." + std::to_string(i), i % 3 - 1));
    LogNode* elsewhere = LogNode::make("elsewhere");

    // Reads a place for every node, then draws the tree and ranks each node by its position in the
    // draw log. For every pair, isDrawnOver must match the ranks and encloses must match the
    // parent chain, both for single places and for the places made together.
    auto check = [&](const char* when) {
        std::vector<VeDrawPlace> places;
        for (LogNode* n : nodes) places.emplace_back(n);
        const VeDrawPlace other(elsewhere);
        // The same places made together, with one that is no node among them.
        VeDrawPlaces together;
        // The null entry is added first, and the test addresses nodes[i] as index i + 1 in the
        // order of the add calls.
        const size_t none = together.add(nullptr);
        for (LogNode* n : nodes) together.add(n);
        // elsewhere was never added to the tree, so no place relates to it in either direction.
        const size_t apart = together.add(elsewhere);
        EXPECT_FALSE(together.hasPlace(none)) << when;
        g_events.clear();
        root->visit();
        const std::vector<std::string> drawn = draws();
        // A node's rank is its index among the drawn names; the names are unique, so each node has
        // exactly one rank.
        auto rank = [&](LogNode* n) { return std::find(drawn.begin(), drawn.end(), n->m_name) - drawn.begin(); };
        for (size_t i = 0; i < nodes.size(); ++i) {
            EXPECT_FALSE(places[i].isInTreeOf(other)) << when;
            EXPECT_FALSE(places[i].isDrawnOver(other)) << when;
            EXPECT_FALSE(places[i].encloses(other) || other.encloses(places[i])) << when;
            EXPECT_FALSE(together.isDrawnOver(i + 1, apart) || together.isDrawnOver(apart, i + 1)) << when;
            EXPECT_FALSE(together.encloses(i + 1, apart) || together.encloses(apart, i + 1)) << when;
            // No node is drawn over the null entry, and the null entry encloses nothing.
            EXPECT_FALSE(together.isDrawnOver(i + 1, none) || together.encloses(none, i + 1)) << when;
            for (size_t j = 0; j < nodes.size(); ++j) {
                // A node is never drawn over itself, because equal ranks compare false.
                EXPECT_EQ(places[i].isDrawnOver(places[j]), rank(nodes[i]) > rank(nodes[j]))
                    << when << ": " << nodes[i]->m_name << " over " << nodes[j]->m_name;
                EXPECT_EQ(together.isDrawnOver(i + 1, j + 1), rank(nodes[i]) > rank(nodes[j]))
                    << when << ": " << nodes[i]->m_name << " over " << nodes[j]->m_name << ", placed together";
                bool ancestor = false;
                // The walk starts at nodes[j] itself, so a node counts as enclosing itself.
                for (VeNode* n = nodes[j]; n && !ancestor; n = n->getParent()) ancestor = n == nodes[i];
                EXPECT_EQ(places[i].encloses(places[j]), ancestor)
                    << when << ": " << nodes[i]->m_name << " encloses " << nodes[j]->m_name;
                EXPECT_EQ(together.encloses(i + 1, j + 1), ancestor)
                    << when << ": " << nodes[i]->m_name << " encloses " << nodes[j]->m_name << ", placed together";
            }
        }
    };
    // The first check runs while the children still hold their arrivals and are unsorted.
    check("before the first draw");
    // The second check runs after a draw has sorted them.
    check("after a draw");
    low->reorderChild(firstTip, 0); // now over the second tip
    add(high, "high.late", 0);      // arrives after the quit question, under the notice
    quit->reorderChild(back, 2);    // from under the question to over its buttons
    under->setZOrder(9);            // the whole branch goes over the others
    wide->reorderChild(wideChildren[3], 0);   // after the wide branch's other children of z 0
    wideChildren[11]->removeFromParent();     // the later ones move up a place
    // The removed child leaves the list too, since it is no longer in the tree.
    nodes.erase(std::find(nodes.begin(), nodes.end(), wideChildren[11]));
    // Every change above moved nodes relative to others, and the places must agree with the new
    // draw order.
    check("after reordering");
}

TEST_F(NodeTest, InvisibleSubtreeIsSkippedAndKeepsItsArrival)
{
    LogNode* parent = LogNode::make("P");
    LogNode* hidden = LogNode::make("h");
    hidden->addChild(LogNode::make("hc"));
    parent->addChild(hidden);
    unsigned int arrival = hidden->getOrderOfArrival();
    // Visiting an invisible node returns before drawing it or its children.
    hidden->setVisible(false);
    parent->visit();
    EXPECT_EQ(draws(), (std::vector<std::string>{"P"}));
    // Skipping the subtree leaves the arrival it got from addChild unchanged, and addChild gave it
    // a non-zero one.
    EXPECT_EQ(hidden->getOrderOfArrival(), arrival);
    EXPECT_NE(arrival, 0u);
}

TEST_F(NodeTest, ChildByTagReturnsFirstInCurrentOrder)
{
    VeNode* parent = VeNode::create();
    VeNode* first = VeNode::create();
    VeNode* second = VeNode::create();
    parent->addChild(first, 5, 7);
    parent->addChild(second, 1, 7);
    EXPECT_EQ(parent->getChildByTag(7), first); // not sorted yet
    parent->sortAllChildren();
    // After sorting, second, at z 1, comes before first, at z 5, so it is found first.
    EXPECT_EQ(parent->getChildByTag(7), second);
    EXPECT_EQ(parent->getChildByTag(99), nullptr);
    parent->removeChildByTag(99); // nothing happens
    EXPECT_EQ(parent->getChildrenCount(), 2u);
}

TEST_F(NodeTest, LifecycleCallOrder)
{
    VeScene* scene = VeScene::create();
    LogNode* parent = LogNode::make("P");
    LogNode* early = LogNode::make("early");
    parent->addChild(early); // parent not running: nothing yet
    EXPECT_TRUE(g_events.empty());

    scene->addChild(parent);
    scene->onEnter(); // what the director does with its running scene
    scene->onEnterTransitionFinished();
    // Each node logs before calling the base, so parents appear before children in both passes.
    EXPECT_EQ(g_events, (std::vector<std::string>{"enter P", "enter early", "enterFinished P", "enterFinished early"}));

    g_events.clear();
    LogNode* late = LogNode::make("late");
    parent->addChild(late);
    // A child added to a running parent gets both enter calls at once.
    EXPECT_EQ(g_events, (std::vector<std::string>{"enter late", "enterFinished late"}));

    g_events.clear();
    parent->removeChild(late);
    // removeChild with only the child runs exit started, exit and cleanup, and then clears the
    // parent link.
    EXPECT_EQ(g_events, (std::vector<std::string>{"exitStarted late", "exit late", "cleanup late"}));
    EXPECT_EQ(late->getParent(), nullptr);

    g_events.clear();
    // Ends the scene's run with the exit calls, matching the enter calls made above.
    scene->onExitTransitionStarted();
    scene->onExit();
    scene->cleanup();
}

TEST_F(NodeTest, TransformsFromPlacement)
{
    struct Case {
        const char* name;
        VePoint anchor;
        VeSize size;
        VePoint position;
        float rotation, scale, skewX;
        bool ignoreAnchor;
        VePoint probe;     // a node-space point
        VePoint expected;  // where it lands in the parent
    };
    // A centred anchor on 100 by 50 is (50, 25) in points, so the node origin lands at (10, 20) -
    // (50, 25) = (-40, -5), and ignoring the anchor puts it at the position. Scaling by 2 keeps
    // the anchor (50, 25) on the position. A positive rotation turns clockwise, sending (1, 0) to
    // (0, -1), and a 45 degree x skew shifts (0, 1) right by tan 45 = 1.
    const Case cases[] = {
        {"anchor centred", {0.5f, 0.5f}, {100, 50}, {10, 20}, 0, 1, 0, false, {0, 0}, {-40, -5}},
        {"anchor ignored", {0.5f, 0.5f}, {100, 50}, {10, 20}, 0, 1, 0, true, {0, 0}, {10, 20}},
        {"scaled about anchor", {0.5f, 0.5f}, {100, 50}, {0, 0}, 0, 2, 0, false, {50, 25}, {0, 0}},
        {"rotated 90 clockwise", {0, 0}, {10, 10}, {0, 0}, 90, 1, 0, false, {1, 0}, {0, -1}},
        {"skew x 45", {0, 0}, {10, 10}, {0, 0}, 0, 1, 45, false, {0, 1}, {1, 1}},
    };
    for (const Case& c : cases) {
        VeNode* n = VeNode::create();
        n->setContentSize(c.size);
        n->setAnchorPoint(c.anchor);
        n->setPosition(c.position);
        n->setRotation(c.rotation);
        n->setScale(c.scale);
        n->setSkewX(c.skewX);
        n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        // The probe goes through nodeToParentTransform, and parentToNodeTransform must bring it
        // back.
        VePoint p = VePointApplyAffineTransform(c.probe, n->nodeToParentTransform());
        EXPECT_NEAR(p.x, c.expected.x, 1e-4) << c.name;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4) << c.name;
        VePoint back = VePointApplyAffineTransform(p, n->parentToNodeTransform());
        EXPECT_NEAR(back.x, c.probe.x, 1e-4) << c.name;
        EXPECT_NEAR(back.y, c.probe.y, 1e-4) << c.name;
    }
}

TEST_F(NodeTest, AnUnturnedNodesTransformIsExactlyTheGeneralOne)
{
    // Nodes neither rotated nor skewed take a shorter road to their transform; a pending
    // additional transform (here the identity, which changes no value) sends a twin down the
    // general one. The two must agree to the last bit, or batched sprites would shift.
    struct Case {
        const char* name;
        VePoint anchor;
        VePoint position;
        float scaleX, scaleY;
        bool ignoreAnchor;
    };
    const Case cases[] = {
        {"no anchor", {0, 0}, {10.3f, -7.9f}, 1, 1, false},
        {"anchor centred", {0.5f, 0.5f}, {0.1f, 0.2f}, 1, 1, false},
        {"scaled, odd anchor", {0.3f, 0.7f}, {123.456f, 78.9f}, 1.7f, 0.35f, false},
        {"flipped", {0.5f, 0.25f}, {-3.3f, 4.4f}, -1, -2.5f, false},
        {"anchor ignored", {0.5f, 0.5f}, {9.1f, 9.7f}, 3, 3, true},
    };
    for (const Case& c : cases) {
        // Two nodes set up alike; only the second gets an additional transform.
        VeNode* twins[2] = {VeNode::create(), VeNode::create()};
        for (VeNode* n : twins) {
            n->setContentSize(VeSize(37.3f, 11.1f));
            n->setAnchorPoint(c.anchor);
            n->setRotation(30);
            n->nodeToParentTransform();  // a turned node first: the general road, then back
            n->setRotation(0);
            n->setPosition(c.position);
            n->setScaleXY(c.scaleX, c.scaleY);
            n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        }
        // The identity changes no value but sends the second twin down the general path.
        twins[1]->setAdditionalTransform(VeAffineTransformIdentity);
        auto values = [](const VeAffineTransform& t) { return std::array<float, 6>{t.a, t.b, t.c, t.d, t.tx, t.ty}; };
        // std::array compares exactly, so the two paths must agree bit for bit.
        EXPECT_EQ(values(twins[0]->nodeToParentTransform()), values(twins[1]->nodeToParentTransform())) << c.name;
    }
}

TEST_F(NodeTest, ParentChainsAndSetters)
{
    VeNode* root = VeNode::create();
    VeNode* mid = VeNode::create();
    VeNode* leaf = VeNode::create();
    root->addChild(mid);
    mid->addChild(leaf);
    root->setPosition(VePoint(100, 0));
    mid->setScale(2);
    leaf->setPosition(VePoint(5, 5));
    // Leaf (1, 0) plus the leaf position is (6, 5); mid scales that to (12, 10), and root adds
    // 100, giving (112, 10).
    VePoint w = leaf->convertToWorldSpace(VePoint(1, 0));
    EXPECT_NEAR(w.x, 112, 1e-4);
    EXPECT_NEAR(w.y, 10, 1e-4);
    // convertToNodeSpace undoes the same chain.
    VePoint n = leaf->convertToNodeSpace(w);
    EXPECT_NEAR(n.x, 1, 1e-4);
    EXPECT_NEAR(n.y, 0, 1e-4);

    mid->setRotation(30);
    EXPECT_EQ(mid->getRotation(), 30);
    // setRotation sets the x and y rotations together, and setScale did the same for both scales.
    EXPECT_EQ(mid->getRotationY(), 30);
    EXPECT_EQ(mid->getScaleY(), 2);

    leaf->setContentSize(VeSize(10, 4));
    VeRect box = leaf->boundingBox();
    // The box is the content rectangle put through the node transform, here a shift to the
    // position (5, 5).
    EXPECT_NEAR(box.origin.x, 5, 1e-4);
    EXPECT_NEAR(box.size.width, 10, 1e-4);
}

TEST_F(NodeTest, OpacityAndColourCascade)
{
    LogNode* parent = LogNode::make("P");
    LogNode* child = LogNode::make("c");
    parent->addChild(child);
    parent->setCascadeOpacityEnabled(true);
    child->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    child->setOpacity(128);
    // With cascading on for both, the displayed opacity is the node's own times the parent's over
    // 255: 128 * 128 / 255 is about 64.25, shown as 64. getOpacity keeps the value that was set.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getOpacity(), 128);

    // A plain node in between stops the cascade.
    LogNode* top = LogNode::make("top");
    VeNode* plain = VeNode::create();
    LogNode* bottom = LogNode::make("bottom");
    top->addChild(plain);
    plain->addChild(bottom);
    top->setCascadeColorEnabled(true);
    bottom->setCascadeColorEnabled(true);
    bottom->setColor(VeColor3B{200, 200, 200});
    top->setColor(VeColor3B{128, 0, 255});
    // plain does not cascade, so top's colour never reaches bottom, which keeps its own colour.
    EXPECT_EQ(bottom->getDisplayedColor(), (VeColor3B{200, 200, 200}));
}

TEST_F(NodeTest, NodeRetainsChildrenAndSchedulerRetainsNode)
{
    VeNode* parent = new VeNode();
    VeNode* child = new VeNode();
    parent->addChild(child);
    // new gives one reference, and addChild retains once more.
    EXPECT_EQ(child->retainCount(), 2u);
    child->scheduleUpdate();
    // scheduleUpdate makes the scheduler retain the node.
    EXPECT_EQ(child->retainCount(), 3u);
    child->cleanup(); // unschedules
    EXPECT_EQ(child->retainCount(), 2u);
    parent->release(); // children lose their parent link, not their life
    EXPECT_EQ(child->getParent(), nullptr);
    // Destroying the parent released its child and cleared the child's parent link.
    EXPECT_EQ(child->retainCount(), 1u);
    child->release();
}

namespace {
class CountingComponent : public VeComponent {
public:
    // The name is set before autorelease; addComponent and getComponent identify components by
    // this name.
    static CountingComponent* make(const char* name)
    {
        auto* c = new CountingComponent();
        c->setName(name);
        c->autorelease();
        return c;
    }
    // Each hook logs its call under the component's name, so the tests see both order and count.
    void update(float) override { g_events.push_back(std::string("update ") + getName()); }
    void onEnter() override { g_events.push_back(std::string("onEnter ") + getName()); }
    void onExit() override { g_events.push_back(std::string("onExit ") + getName()); }
};
} // namespace

TEST_F(NodeTest, ComponentsFollowTheirNode)
{
    VeNode* bare = VeNode::create();  // never had a component
    EXPECT_EQ(bare->getComponent("a"), nullptr);
    // A node with no components answers lookups and removals with null or false, and its update
    // does nothing.
    EXPECT_FALSE(bare->removeComponent("a"));
    EXPECT_FALSE(bare->removeComponentObject(CountingComponent::make("a")));
    bare->removeAllComponents();
    bare->update(0.1f);
    EXPECT_TRUE(g_events.empty());

    VeNode* node = VeNode::create();
    // The node enters first, so each component gets onEnter as soon as it is added.
    node->onEnter();
    CountingComponent* a = CountingComponent::make("a");
    EXPECT_TRUE(node->addComponent(a));
    EXPECT_FALSE(node->addComponent(CountingComponent::make("a"))); // same name
    EXPECT_EQ(a->getOwner(), node);
    CountingComponent* b = CountingComponent::make("b");
    b->setEnabled(false); // visit does not consult it
    node->addComponent(b);
    EXPECT_EQ(node->getComponent("b"), b);

    director->getScheduler()->update(0.1f); // the first add scheduled the node's update
    // Components got onEnter in the order added, and one scheduler step updates them in that
    // order, the disabled b included.
    EXPECT_EQ(g_events, (std::vector<std::string>{"onEnter a", "onEnter b", "update a", "update b"}));

    EXPECT_FALSE(node->removeComponent("missing"));
    auto* stranger = CountingComponent::make("x");
    // The expected result is true for a component this node never held.
    EXPECT_TRUE(node->removeComponentObject(stranger));
    g_events.clear();
    node->removeAllComponents();
    // removeAllComponents calls onExit on each component in the order added and clears its owner.
    EXPECT_EQ(g_events, (std::vector<std::string>{"onExit a", "onExit b"}));
    EXPECT_EQ(a->getOwner(), nullptr);
    director->getScheduler()->update(0.1f);
    // With no components left, the node's update is no longer scheduled, so the step logs nothing
    // new.
    EXPECT_EQ(g_events.size(), 2u); // update unscheduled
    node->onExit();
    // Leaves the running state and cleans up, matching the onEnter call above.
    node->cleanup();
}
