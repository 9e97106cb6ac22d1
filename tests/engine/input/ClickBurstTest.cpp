// Quick presses in a row at one point, each telling when it was made, on real menus through the
// GL view and the touch dispatcher: every press of the burst acts on a control that stays put or
// is rebuilt in its place, and none after the first acts on a pop-up or screen the first one
// brought, whether each press is handled as it is made or all the later ones wait behind a long
// frame (what the first press opened took long to build); a press made later than a double click
// after the press that brought a pop-up answers it.
#include "engine/input/VeEGLViewProtocol.h"
#include "engine/menu/VeMenu.h"
#include "tests/engine/InputInjection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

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
        if (log)
            log->push_back(m_name);
        VeMenuItem::activate();
        if (!onActivate) return;
        // What it does may remove the item, or change what it does next.
        retain();
        autorelease();
        const std::function<void(CountingItem*)> action = onActivate;
        action(this);
    }
    std::function<void(CountingItem*)> onActivate;
    std::vector<std::string>* log = nullptr;  // each activation's name, in order, when given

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

// Each press is weighed against the last press that acted, the one that brought what lies under
// it: within a double click of that press it is dropped where it lands on what that press
// brought; made later, it acts on it, however quickly it follows a press that was dropped.
TEST_F(ClickBurstTest, APressIsWeighedAgainstThePressThatBroughtWhatLiesUnderIt)
{
    enum class Opens {
        Nothing,    // the button stays put
        Tip,        // a tip over the button, which its own press closes
        Questions,  // a question over the button, whose press closes it and asks a second in its place
    };
    struct Case {
        const char* name;
        Opens opens;
        std::vector<double> made;  // when each press is made, in seconds after the first
        double frame;              // the later presses are handled no sooner than this after the first
        std::vector<std::string> acted;  // what each press acted on, "" for nothing
    };
    const Case cases[] = {
        {"quick presses 0.3 s apart on a button that stays put", Opens::Nothing, {0, 0.3, 0.6, 0.9}, 0,
         {"button", "button", "button", "button"}},
        {"a tip answered by the third of presses 0.3 s apart; the fourth lands on what that uncovered",
         Opens::Tip, {0, 0.3, 0.6, 0.9}, 0, {"button", "", "tip", ""}},
        {"a tip answered by a press 0.6 s after the one that brought it", Opens::Tip, {0, 0.6}, 0, {"button", "tip"}},
        {"a tip under presses all within a double click of the one that brought it", Opens::Tip, {0, 0.2, 0.4},
         0, {"button", "", ""}},
        {"a tip after a burst, then a press made later", Opens::Tip, {0, 0.06, 0.12, 0.82}, 0,
         {"button", "", "", "tip"}},
        {"a tip after a burst handled behind a long frame, then a press made later", Opens::Tip,
         {0, 0.06, 0.12, 0.82}, 0.6, {"button", "", "", "tip"}},
        {"questions one after the other, each answered 0.6 s after it was asked", Opens::Questions,
         {0, 0.3, 0.6, 0.9, 1.2}, 0, {"button", "", "question", "", "second question"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildrenWithCleanup(true);
        VeEGLViewProtocol::resetTouches();
        counts.clear();
        advance(5);  // far from the last case's presses

        std::vector<std::string> log;
        CountingItem* button = CountingItem::create("button", counts);
        button->log = &log;
        menuWith(button, 0);
        // A pop-up over the button named `name`, which its press closes, running `then` first.
        std::function<void(const std::string&, std::function<void()>)> popup =
            [&](const std::string& name, std::function<void()> then) {
                CountingItem* item = CountingItem::create(name, counts);
                item->log = &log;
                VeMenu* menu = menuWith(item, 10);
                item->onActivate = [menu, then](CountingItem*) {
                    if (then)
                        then();
                    menu->removeFromParentAndCleanup(true);
                };
            };
        if (c.opens == Opens::Tip) {
            button->onActivate = [&](CountingItem*) {
                button->onActivate = nullptr;
                popup("tip", nullptr);
            };
        } else if (c.opens == Opens::Questions) {
            button->onActivate = [&](CountingItem*) {
                button->onActivate = nullptr;
                popup("question", [&] { popup("second question", nullptr); });
            };
        }

        const double first = clock();
        std::vector<std::string> acted;
        for (size_t k = 0; k < c.made.size(); ++k) {
            const double handled = k == 0 ? 0 : std::max(c.made[k], c.frame);
            advance(first + handled - clock());
            const size_t before = log.size();
            click(static_cast<int>(k) + 1, first + c.made[k]);
            acted.push_back(log.size() > before ? log.back() : "");
        }
        EXPECT_EQ(acted, c.acted);
    }
}

} // namespace
} // namespace ve
