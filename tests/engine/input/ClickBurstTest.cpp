// Quick presses in a row at one point, each telling when it was made, on real menus through the
// GL view and the touch dispatcher: every press of the burst acts on a control that stays put or
// is rebuilt in its place, and none after the first acts on a pop-up or screen the first one
// brought, whether each press is handled as it is made or all the later ones wait behind a long
// frame (what the first press opened took long to build).
#include "engine/input/VeEGLViewProtocol.h"
#include "engine/menu/VeMenu.h"
#include "tests/engine/InputInjection.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace ve {
namespace {

// An item of 100 x 40 points centred at (240, 160) that counts its activations under its name
// and then runs what its activation does.
class CountingItem : public VeMenuItem {
public:
    static CountingItem* create(const std::string& name, std::map<std::string, int>& counts)
    {
        auto* item = new CountingItem();
        item->m_name = name;
        item->m_pCounts = &counts;
        item->initWithTarget(nullptr, nullptr);
        item->setContentSize(VeSize(100, 40));
        item->setPosition(VePoint(240, 160));
        item->autorelease();
        return item;
    }
    void activate() override
    {
        ++(*m_pCounts)[m_name];
        VeMenuItem::activate();
        if (!onActivate) return;
        // What it does may remove the item, or change what it does next.
        retain();
        autorelease();
        const std::function<void(CountingItem*)> action = onActivate;
        action(this);
    }
    std::function<void(CountingItem*)> onActivate;

private:
    std::string m_name;
    std::map<std::string, int>* m_pCounts = nullptr;
};

class ClickBurstTest : public test::InputTest {
protected:
    VeMenu* menuWith(VeMenuItem* item, int z)
    {
        VeMenu* menu = VeMenu::createWithItem(item);
        menu->setPosition(VePoint(0, 0));
        scene->addChild(menu, z);
        return menu;
    }
    // A click at the item's centre (frame pixels equal GL points here, y flipped), made at `madeAt`.
    void click(int id, double madeAt)
    {
        float x = 240, y = 160;
        view->handleTouchesBegin(1, &id, &x, &y, &madeAt);
        view->handleTouchesEnd(1, &id, &x, &y);
    }
    double clock() const
    {
        return static_cast<double>(clockNow.tv_sec) + static_cast<double>(clockNow.tv_usec) / 1e6;
    }
    std::map<std::string, int> counts;
};

enum class Press { StaysPut, RebuiltInPlace, OpensPopup, ReplacesScreen };

const char* nameOf(Press kind)
{
    switch (kind) {
    case Press::StaysPut: return "on a control that stays put";
    case Press::RebuiltInPlace: return "on a control rebuilt in its place";
    case Press::OpensPopup: return "opening a pop-up";
    case Press::ReplacesScreen: return "replacing the screen";
    }
    return "";
}

TEST_F(ClickBurstTest, EveryPressOfABurstActsOnlyOnWhatWasThereBeforeIt)
{
    constexpr double kGap = 0.06;        // between the presses' making
    constexpr double kLongFrame = 0.6;   // what the first press opened took this long to build
    for (const Press kind : {Press::StaysPut, Press::RebuiltInPlace, Press::OpensPopup, Press::ReplacesScreen}) {
        for (const int presses : {2, 3, 5}) {
            for (const bool late : {false, true}) {
                SCOPED_TRACE(testing::Message() << nameOf(kind) << ", " << presses
                                                << " presses" << (late ? ", behind a long frame" : ""));
                scene->removeAllChildrenWithCleanup(true);
                VeEGLViewProtocol::resetTouches();
                counts.clear();
                advance(5);  // far from the last case's presses

                CountingItem* button = CountingItem::create("button", counts);
                VeMenu* screen = menuWith(button, 0);
                std::function<void(CountingItem*)> rebuild = [&](CountingItem* pressed) {
                    CountingItem* again = CountingItem::create("button", counts);
                    again->onActivate = rebuild;
                    pressed->removeFromParentAndCleanup(true);
                    screen->addChild(again);
                };
                switch (kind) {
                case Press::StaysPut:
                    break;
                case Press::RebuiltInPlace:
                    button->onActivate = rebuild;
                    break;
                case Press::OpensPopup:
                    button->onActivate = [&](CountingItem*) {
                        button->onActivate = nullptr;
                        menuWith(CountingItem::create("popup", counts), 10);
                    };
                    break;
                case Press::ReplacesScreen:
                    button->onActivate = [&](CountingItem*) {
                        button->onActivate = nullptr;
                        screen->removeFromParentAndCleanup(true);
                        menuWith(CountingItem::create("next screen", counts), 0);
                    };
                    break;
                }

                const double first = clock();
                click(1, first);
                if (late)
                    advance(kLongFrame);
                for (int k = 1; k < presses; ++k) {
                    if (!late)
                        advance(kGap);
                    click(1 + k, first + kGap * k);
                }

                const bool stays = kind == Press::StaysPut || kind == Press::RebuiltInPlace;
                EXPECT_EQ(counts["button"], stays ? presses : 1);
                EXPECT_EQ(counts["popup"], 0);
                EXPECT_EQ(counts["next screen"], 0);
            }
        }
    }
}

// A burst ends where a press comes later than a double click after the one before it: that
// press was aimed at what it found, and acts on the pop-up the burst opened.
TEST_F(ClickBurstTest, APressAfterTheBurstActsOnWhatItOpened)
{
    CountingItem* button = CountingItem::create("button", counts);
    menuWith(button, 0);
    button->onActivate = [&](CountingItem*) {
        button->onActivate = nullptr;
        menuWith(CountingItem::create("popup", counts), 10);
    };
    const double first = clock();
    click(1, first);
    advance(0.06);
    click(2, first + 0.06);
    advance(0.06);
    click(3, first + 0.12);
    EXPECT_EQ(counts["popup"], 0);
    advance(0.7);
    click(4, first + 0.82);
    EXPECT_EQ(counts["button"], 1);
    EXPECT_EQ(counts["popup"], 1);
}

} // namespace
} // namespace ve
