// Widget work on the CPU: finding the widget under a finger in a tree of a thousand widgets,
// and placing the children of a 200-widget screen. Each reports its ratio to the bare
// arithmetic of the same work, timed in the same run (counter per_bare).
#include "engine/core/VeDirector.h"
#include "engine/input/VeEGLViewProtocol.h"
#include "engine/input/VeTouch.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TouchGroup.h"

#include <benchmark/benchmark.h>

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

} // namespace
