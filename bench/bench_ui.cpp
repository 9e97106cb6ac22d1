// Widget and touch work on the CPU: finding the widget under a finger in a tree of a thousand
// widgets, placing the children of a 200-widget screen, and a press among many sibling touch
// handlers. Each reports its ratio to the bare work, timed in the same run (per_bare, or
// wall_x_limit for the press, whose two sides are timed in turns).
#include "bench/BenchCost.h"
#include "engine/core/VeAutoreleasePool.h"
#include "engine/core/VeDirector.h"
#include "engine/core/VeSceneRevision.h"
#include "engine/input/VeDoubleClickGuard.h"
#include "engine/input/VeEGLViewProtocol.h"
#include "engine/input/VeTouch.h"
#include "engine/input/VeTouchDispatcher.h"
#include "engine/layers/VeLayer.h"
#include "engine/layers/VeScene.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TouchGroup.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace ve;
using namespace ve::ui;

namespace {

// A GL view with nothing behind it: touches only need its design resolution.
class BareView : public VeEGLViewProtocol {
public:
    void end() override {}
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}
};

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void installView()
{
    VeDirector* director = VeDirector::sharedDirector();
    if (director->getOpenGLView()) return;
    auto* view = new BareView();
    view->setFrameSize(1024, 614);
    director->setOpenGLView(view);
    view->setDesignResolutionSize(1024, 614, kResolutionIndependentScale);
}

Widget* leaf(float x, float y)
{
    Widget* w = Widget::create();
    w->setIgnoreSize(false);
    w->setSize(VeSize(8, 8));
    w->setPosition(VePoint(x, y));
    w->setTouchEnabled(true);
    return w;
}

// 10 panels of 10 panels of 10 touch-enabled widgets; the finger lands on the very first leaf,
// which the search (top-most first) reaches last.
void BM_HitTestThousandWidgets(benchmark::State& state)
{
    installView();
    TouchGroup* group = TouchGroup::create();
    group->retain();
    std::vector<Widget*> leaves;
    for (int i = 0; i < 10; ++i) {
        Layout* outer = Layout::create();
        outer->setSize(VeSize(1000, 600));
        group->addWidget(outer);
        for (int j = 0; j < 10; ++j) {
            Layout* inner = Layout::create();
            inner->setSize(VeSize(100, 60));
            inner->setPosition(VePoint(j * 100.0f, i * 60.0f));
            outer->addChild(inner);
            for (int k = 0; k < 10; ++k) {
                Widget* w = leaf(5.0f + k * 9.0f, 30.0f);
                inner->addChild(w);
                leaves.push_back(w);
            }
        }
    }
    auto* touch = new VeTouch();
    const VePoint target = leaves.front()->convertToWorldSpace(VePointZero);
    touch->setTouchInfo(0, target.x, 614 - target.y);

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!group->touchBegan(touch, nullptr)) state.SkipWithError("the touch found no widget");
        group->touchCancelled(touch, nullptr);
    }
    const double treeSeconds = secondsSince(start);

    // Bare: the same thousand point conversions and rectangle tests in a flat loop.
    const VePoint p = touch->getLocation();
    int hits = 0;
    const auto bareStart = std::chrono::steady_clock::now();
    for (benchmark::IterationCount n = 0; n < state.iterations(); ++n) {
        for (Widget* w : leaves) {
            const VePoint q = w->convertToNodeSpace(p);
            hits += (q.x >= -4 && q.x <= 4 && q.y >= -4 && q.y <= 4) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    const double bareSeconds = secondsSince(bareStart);
    if (bareSeconds > 0) state.counters["per_bare"] = treeSeconds / bareSeconds;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(leaves.size()));
    touch->release();
    group->release();
}
BENCHMARK(BM_HitTestThousandWidgets)->Unit(benchmark::kMicrosecond);

// A vertical layout of 200 widgets with gravities and margins, placed again after each resize.
void BM_LayoutPassTwoHundredWidgets(benchmark::State& state)
{
    installView();
    Layout* screen = Layout::create();
    screen->retain();
    screen->setLayoutType(LAYOUT_LINEAR_VERTICAL);
    screen->setSize(VeSize(1024, 614));
    std::vector<Widget*> children;
    for (int i = 0; i < 200; ++i) {
        Widget* w = leaf(0, 0);
        w->setSize(VeSize(40.0f + i % 7, 3.0f));
        screen->addChild(w);
        auto* p = static_cast<LinearLayoutParameter*>(w->getLayoutParameter(LAYOUT_PARAMETER_LINEAR));
        p->setGravity(i % 7);
        p->setMargin(Margin(1, 0.5f, 1, 0.5f));
        children.push_back(w);
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        screen->setSize(VeSize(1024, 614));  // marks the placement dirty
        screen->doLayout();
    }
    const double layoutSeconds = secondsSince(start);

    // Bare: one position computed and set per child, the same arithmetic without the layout.
    const auto bareStart = std::chrono::steady_clock::now();
    for (benchmark::IterationCount n = 0; n < state.iterations(); ++n) {
        float top = 614;
        for (Widget* w : children) {
            const VeSize& s = w->getSize();
            w->VeNode::setPosition(VePoint(1 + 0.5f * s.width, top - 0.5f - 0.5f * s.height));
            top -= s.height + 1;
        }
    }
    const double bareSeconds = secondsSince(bareStart);
    if (bareSeconds > 0) state.counters["per_bare"] = layoutSeconds / bareSeconds;
    state.SetItemsProcessed(state.iterations() * 200);
    screen->release();
}
BENCHMARK(BM_LayoutPassTwoHundredWidgets)->Unit(benchmark::kMicrosecond);

// A layer asked one touch at a time that claims a press anywhere on it only when told to. It
// tells what a press would reach and where it takes presses, as the dispatcher asks, and takes a
// press with one look.
class PressLayer : public VeLayer {
public:
    static PressLayer* make(bool claims)
    {
        auto* layer = new PressLayer();
        layer->init();
        layer->m_bClaims = claims;
        layer->setTouchMode(kVeTouchesOneByOne);
        layer->setTouchEnabled(true);  // registers as it joins the running parent
        layer->autorelease();
        return layer;
    }
    bool touchBegan(VeTouch*, VeEvent*) override { return m_bClaims; }
    void touchEnded(VeTouch*, VeEvent*) override { ++ended; }
    VePressTarget pressTargetAt(const VePoint&) override
    {
        return m_bClaims ? VePressTarget::control(this, "press", area()) : VePressTarget::nothing();
    }
    void pressPlaces(VePressPlaces& places) override
    {
        if (m_bClaims) places.control(this, worldBox(this, area()));
    }
    bool takePress(VeTouch* touch, VeEvent*, VePressTarget& target, const VePressTarget* known) override
    {
        target = known ? *known : pressTargetAt(touch->getLocation());
        return m_bClaims;
    }

    long ended = 0;  // presses it took that ended on it

private:
    VeRect area() const { return VeRect(0, 0, getContentSize().width, getContentSize().height); }
    bool m_bClaims = false;
};

// A press, from the GL view through the dispatcher, among N sibling handlers of one priority
// and z-order, drawn before: only the one drawn lowest (the first added) claims it, so every
// handler is asked. The dispatcher puts them in drawing order first. Presses come in pairs, a
// double click on the claimer, each telling when it was made, after a frame was presented: the
// first a gesture of its own, the second weighed by the double-click guard first (what the first
// press took is still there, so it acts); each is judged by what that frame showed at its point
// (the claimer, under every other handler, which takes no press there). Limit: the press's point
// converted to GL once, and the same N delegates asked in a plain loop in drawing order, each
// looked at once at that point; the one that would take it takes it by what it found (on the
// second press, after checking that it is what the first took); the claimer told of the end,
// what it took kept. Both sides are timed a pair at a time, in turns, enough pairs a turn to ask
// about 10,000 handlers; the frames between pairs (the dispatcher told a frame showing the same
// picture was presented, which records what it shows) are not timed.
void BM_PressAmongSiblingHandlers(benchmark::State& state)
{
    installView();
    // The clock goes on from run to run, as a director's does: a press made earlier than a frame
    // the guard saw presented would be taken for one made behind a slow frame.
    static double now = 0;
    now += 100;
    VeDoubleClickGuard::setClock([] { return now; });
    VeDirector* director = VeDirector::sharedDirector();
    if (!director->getRunningScene()) director->runWithScene(VeScene::create());
    const int count = static_cast<int>(state.range(0));
    VeNode* parent = VeNode::create();
    veSceneChanged();
    director->drawScene();  // the scene enters
    director->getRunningScene()->addChild(parent);
    std::vector<VeTouchDelegate*> drawnOrder;  // the top-most first
    PressLayer* claimer = nullptr;
    for (int i = 0; i < count; ++i) {
        PressLayer* layer = PressLayer::make(i == 0);
        if (i == 0) claimer = layer;
        parent->addChild(layer);
        drawnOrder.push_back(layer);
    }
    std::reverse(drawnOrder.begin(), drawnOrder.end());
    // The handlers are drawn once: every frame after shows the same picture.
    veSceneChanged();
    director->drawScene();
    VeTouchDispatcher* dispatcher = director->getTouchDispatcher();
    VeEGLViewProtocol* view = director->getOpenGLView();
    auto* touch = new VeTouch();
    touch->setTouchInfo(0, 100, 100);
    const int pairs = std::max(1, 5000 / count);
    VePressTarget kept;  // what the last press took

    ve::bench::CostSamples pressed, limit;
    long reached = 0;  // presses the dispatcher gave the claimer
    for (auto _ : state) {
        ve::bench::Cost press, bare;
        const long endedBefore = claimer->ended;
        for (int k = 0; k < pairs; ++k) {
            // Pairs ten seconds apart, each after a frame; their presses a tenth of a second apart.
            now += 10;
            dispatcher->framePresented();
            const ve::bench::Cost one = ve::bench::timeOnce([&] {
                for (const double after : {0.05, 0.1}) {
                    now += after;
                    int id = 0;
                    float x = 100, y = 100;
                    double made = now;
                    view->handleTouchesBegin(1, &id, &x, &y, &made);
                    view->handleTouchesEnd(1, &id, &x, &y);
                }
            });
            press.wall += one.wall;
            press.cpu += one.cpu;
        }
        reached += claimer->ended - endedBefore;
        for (int k = 0; k < pairs; ++k) {
            const ve::bench::Cost one = ve::bench::timeOnce([&] {
                for (const bool second : {false, true}) {
                    const VePoint at = touch->getLocation();  // once a press
                    for (VeTouchDelegate* delegate : drawnOrder) {
                        const VePressTarget found = delegate->pressTargetAt(at);
                        if (found.kind == VePressTarget::Kind::Nothing || (second && found.id != kept.id))
                            continue;
                        VePressTarget target;
                        if (!delegate->takePress(touch, nullptr, target, &found))
                            continue;
                        kept = target;
                        delegate->touchEnded(touch, nullptr);
                        break;
                    }
                }
            });
            bare.wall += one.wall;
            bare.cpu += one.cpu;
        }
        pressed.add(press);
        limit.add(bare);
        VePoolManager::sharedPoolManager()->pop();
        state.SetIterationTime(press.wall);
    }
    const int presses = 2 * pairs;
    // Every press was judged to land on what its frame showed, and taken: none was dropped.
    if (reached != 2 * static_cast<long>(pairs) * static_cast<long>(state.iterations()))
        state.SkipWithError("a press did not reach the handler its frame showed under it");
    const ve::bench::Cost perPress{pressed.median().wall / presses, pressed.median().cpu / presses};
    const ve::bench::Cost perLimit{limit.median().wall / presses, limit.median().cpu / presses};
    ve::bench::reportCost(state, perPress, perLimit, "limit");
    state.counters["us_per_press"] = perPress.wall * 1e6;
    VeDoubleClickGuard::setClock(nullptr);
    touch->release();
    parent->removeFromParentAndCleanup(true);
}
BENCHMARK(BM_PressAmongSiblingHandlers)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
