// Quick presses on touch groups of real buttons, through the GL view and the dispatcher: the
// second press of a double click acts on the control the first one pressed, still there or
// rebuilt in its place, and on nothing the first press brought under the pointer.
#include "engine/menu/VeMenu.h"
#include "engine/ui/Button.h"
#include "tests/engine/ui/UIFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ve::test::ui {
namespace {

using namespace ve::ui;

// Notes the release of its button and then runs what that release does.
class Clicks : public VeObject {
public:
    void onTouch(VeObject*, TouchEventType type)
    {
        if (type == TOUCH_EVENT_ENDED) log->push_back(name);
        if (type == then) {
            std::function<void()> action = std::move(act);
            act = nullptr;
            if (action) action();
        }
    }
    std::string name;
    std::vector<std::string>* log = nullptr;
    TouchEventType then = TOUCH_EVENT_ENDED;
    std::function<void()> act;
};

class DoubleClickTest : public UITest {
protected:
    void TearDown() override
    {
        for (auto& c : clicks) c->act = nullptr;
        UITest::TearDown();
    }
    // A 64 x 32 button named `name` centred at (x, y), whose releases log `label`.
    Button* button(Widget* parent, const char* name, const std::string& label, float x = 200, float y = 300)
    {
        Button* b = Button::create();
        b->loadTextureNormal("btn_n.png", UI_TEX_TYPE_PLIST);
        b->setName(name);
        b->setTouchEnabled(true);
        b->setPosition(VePoint(x, y));
        parent->addChild(b);
        clicks.push_back(std::make_unique<Clicks>());
        clicks.back()->name = label;
        clicks.back()->log = &released;
        listeners[b] = clicks.back().get();
        b->addTouchEventListener(clicks.back().get(), toucheventselector(Clicks::onTouch));
        return b;
    }
    Clicks& on(Button* b) { return *listeners.at(b); }
    // A touch group of its own over the screen, as a pop-up or a notice is.
    TouchGroup* layerAbove(int z)
    {
        TouchGroup* g = TouchGroup::create();
        scene->addChild(g, z);
        layers.push_back(g);
        return g;
    }
    void later(double seconds)
    {
        const long micros = static_cast<long>(seconds * 1e6);
        clockNow.tv_sec += (clockNow.tv_usec + micros) / 1000000;
        clockNow.tv_usec = (clockNow.tv_usec + micros) % 1000000;
    }
    void reset()
    {
        for (TouchGroup* g : layers) g->removeFromParent();
        layers.clear();
        group->clear();
        group->setVisible(true);
        group->setTouchEnabled(true);
        VeEGLViewProtocol::resetTouches();
        released.clear();
        later(5);
    }

    std::vector<std::string> released;
    std::vector<std::unique_ptr<Clicks>> clicks;
    std::map<Button*, Clicks*> listeners;
    std::vector<TouchGroup*> layers;
};

TEST_F(DoubleClickTest, TheSecondPressActsOnlyOnTheControlTheFirstPressed)
{
    // The first press is a click on "next" at (200, 300), unless the case makes it a drag or
    // a finger held down; 0.3 s later a second press lands at the same point. What the first
    // press does on its release (or, held, as it goes down) decides what lies there then.
    struct Case {
        const char* name;
        std::function<void(Button* next)> arrange;
        enum { Click, Drag, Held } first;
        std::vector<std::string> released;  // after both presses
    };
    const Case cases[] = {
        {"the same control, still there, while a screen joined elsewhere",
         [this](Button* next) {
             on(next).act = [this] { button(layerAbove(5)->getRootWidget(), "far", "far", 800, 100); };
         },
         Case::Click, {"next", "next"}},
        {"rebuilt in its place by its own press",
         [this](Button* next) {
             on(next).act = [this, next] {
                 next->removeFromParent();
                 button(group->getRootWidget(), "next", "rebuilt next");
             };
         },
         Case::Click, {"next", "rebuilt next"}},
        {"the next page shown in its place",
         [this](Button* next) {
             TouchGroup* page = layerAbove(5);
             button(page->getRootWidget(), "next", "page 2");
             page->setVisible(false);
             page->setTouchEnabled(false);
             on(next).act = [this, page] {
                 group->setVisible(false);
                 group->setTouchEnabled(false);
                 page->setVisible(true);
                 page->setTouchEnabled(true);
             };
         },
         Case::Click, {"next", "page 2"}},
        {"a pop-up the press opened",
         [this](Button* next) {
             on(next).act = [this] { button(layerAbove(5)->getRootWidget(), "confirm", "confirm"); };
         },
         Case::Click, {"next"}},
        {"a question the press opened, its button named and placed as the first",
         [this](Button* next) {
             on(next).act = [this] { button(layerAbove(5)->getRootWidget(), "next", "question"); };
         },
         Case::Click, {"next"}},
        {"a pop-up in the same group",
         [this](Button* next) {
             on(next).act = [this] { button(group->getRootWidget(), "confirm", "confirm"); };
         },
         Case::Click, {"next"}},
        {"a control the press revealed",
         [this](Button* next) {
             button(group->getRootWidget(), "row", "row")->setZOrder(-1);
             group->getRootWidget()->sortAllChildren();  // as the next frame would: under "next"
             on(next).act = [next] { next->setEnabled(false); };
         },
         Case::Click, {"next"}},
        {"the next of stacked notices",
         [this](Button* next) {
             TouchGroup* lower = layerAbove(5);
             button(lower->getRootWidget(), "next", "lower notice");
             TouchGroup* upper = layerAbove(6);
             next->removeFromParent();
             Button* top = button(upper->getRootWidget(), "next", "upper notice");
             on(top).act = [upper] { upper->removeFromParent(); };
         },
         Case::Click, {"upper notice"}},
        {"a drag, then a press on what it opened",
         [this](Button* next) {
             on(next).then = TOUCH_EVENT_CANCELED;  // released off the button
             on(next).act = [this] { button(layerAbove(5)->getRootWidget(), "confirm", "confirm"); };
         },
         Case::Drag, {"confirm"}},
        {"a second finger on what the first opened",
         [this](Button* next) {
             on(next).then = TOUCH_EVENT_BEGAN;
             on(next).act = [this] { button(layerAbove(5)->getRootWidget(), "confirm", "confirm"); };
         },
         Case::Held, {"confirm", "next"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        Button* next = button(group->getRootWidget(), "next", "next");
        c.arrange(next);
        press(200, 300, 1);
        if (c.first == Case::Drag) {
            drag(400, 300, 1);
            lift(400, 300, 1);
        } else if (c.first == Case::Click) {
            lift(200, 300, 1);
        }
        later(0.3);
        press(200, 300, 2);
        lift(200, 300, 2);
        if (c.first == Case::Held) lift(200, 300, 1);
        EXPECT_EQ(released, c.released);
    }
}

// A menu's item that logs its activations and runs what one does.
class ActingItem : public VeMenuItem {
public:
    static ActingItem* create()
    {
        auto* item = new ActingItem();
        item->initWithTarget(nullptr, nullptr);
        item->setContentSize(VeSize(64, 32));
        item->autorelease();
        return item;
    }
    void activate() override
    {
        VeMenuItem::activate();
        ++activations;
        if (act) act();
    }
    int activations = 0;
    std::function<void()> act;
};

TEST_F(DoubleClickTest, QuickPressesOnAMenuItemEachAct)
{
    ActingItem* item = ActingItem::create();
    item->setPosition(VePoint(200, 300));
    VeMenu* menu = VeMenu::create(item, nullptr);
    menu->setPosition(VePoint(0, 0));
    scene->addChild(menu);
    // Its press opens a screen elsewhere, as a menu of screens does.
    item->act = [this, item] {
        item->act = nullptr;
        button(layerAbove(5)->getRootWidget(), "far", "far", 800, 100);
    };
    press(200, 300, 1);
    lift(200, 300, 1);
    later(0.3);
    press(200, 300, 2);
    lift(200, 300, 2);
    EXPECT_EQ(item->activations, 2);
    item->act = nullptr;
}

// A widget that counts the looks at its hit rectangle: how often a press searched its tree.
class CountedWidget : public Widget {
public:
    static CountedWidget* make(int* count, float x)
    {
        auto* w = new CountedWidget();
        w->init();
        w->autorelease();
        w->m_count = count;
        w->setIgnoreSize(false);
        w->setSize(VeSize(20, 20));
        w->setPosition(VePoint(x, 300));
        w->setTouchEnabled(true);
        return w;
    }
    VeRect hitRect() override
    {
        ++*m_count;
        return Widget::hitRect();
    }

private:
    int* m_count = nullptr;
};

// A press searches the widget tree once, the second press of a double click too: the guard's
// look at what a press would reach is the look that takes it.
TEST_F(DoubleClickTest, APressSearchesTheTreeOnce)
{
    int hitTests = 0;
    // The press lands on the first of 30 widgets, which the search (top-most first) reaches last.
    for (int i = 0; i < 30; ++i)
        group->addWidget(CountedWidget::make(&hitTests, 100.0f + 30.0f * i));
    const VePoint at(100, 300);
    group->pressTargetAt(at);
    const int search = hitTests;  // one search, as the guard makes it
    ASSERT_EQ(search, 31);        // each widget looked at, and the one found for its box
    struct Step {
        const char* name;
        double after;  // seconds after the previous press
    } steps[] = {{"a press of its own", 5}, {"the second press of a double click", 0.1}};
    int id = 1;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        later(step.after);
        hitTests = 0;
        press(at.x, at.y, id);
        // The search, and the pressed widget's own check as the press lands on it.
        EXPECT_EQ(hitTests, search + 1);
        lift(at.x, at.y, id++);
    }
}

} // namespace
} // namespace ve::test::ui
