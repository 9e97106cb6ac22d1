// Quick presses in a row at one point, each telling when it was made, on real menus through the
// GL view and the touch dispatcher: every press of the burst acts on a control that stays put or
// is rebuilt in its place, and none after the first acts on a pop-up or screen the first one
// brought, whether each press is handled as it is made or all the later ones wait behind a long
// frame (what the first press opened took long to build); a press made later than a double click
// after the press that brought a pop-up answers it once a frame showed the pop-up, and not
// before, however long after the first press it was made. Nor does any press act on a control or
// pop-up that no frame had shown when it was made, whatever put it there.
#include "engine/input/VeEGLViewProtocol.h"
#include "engine/layers/VeLayer.h"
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

// A layer asked before any menu, taking presses one by one, that logs each press it takes.
class LoggingLayer : public VeLayer {
protected:
    template <class Layer>
    static Layer* make(std::vector<std::string>& log)
    {
        auto* layer = new Layer();
        layer->init();
        layer->m_pLog = &log;
        layer->setTouchMode(kVeTouchesOneByOne);
        layer->setTouchPriority(kVeMenuHandlerPriority - 1);
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    std::vector<std::string>* m_pLog = nullptr;
};

// A dialog over the whole screen that takes every press, before any menu, and tells no control
// it would give a press to.
class CoveringLayer : public LoggingLayer {
public:
    static CoveringLayer* create(std::vector<std::string>& log) { return make<CoveringLayer>(log); }
    bool touchBegan(VeTouch*, VeEvent*) override
    {
        m_pLog->push_back("cover");
        return true;
    }
};

// A layer asked before any menu that takes every press while it blocks, as the wait overlay does
// while a pressed request awaits its answer, and none otherwise: its block is nothing a frame
// shows.
class BlockingLayer : public LoggingLayer {
public:
    static BlockingLayer* create(std::vector<std::string>& log) { return make<BlockingLayer>(log); }
    bool touchBegan(VeTouch*, VeEvent*) override
    {
        if (!blocks)
            return false;
        m_pLog->push_back("block");
        return true;
    }
    VePressTarget pressTargetAt(const VePoint&) override { return blocks ? VePressTarget{} : VePressTarget::nothing(); }
    void pressPlaces(VePressPlaces& places) override
    {
        if (blocks)
            places.everywhere();
    }
    bool blocks = true;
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
    // A press at (x, 160) made at `madeAt`, lifted at once.
    void clickAt(int id, float x, double madeAt)
    {
        float y = 160;
        view->handleTouchesBegin(1, &id, &x, &y, &madeAt);
        view->handleTouchesEnd(1, &id, &x, &y);
    }
    double clock() const
    {
        return static_cast<double>(clockNow.tv_sec) + static_cast<double>(clockNow.tv_usec) / 1e6;
    }
    // A case of its own: an empty scene, no touch down, nothing counted or logged, and far from
    // the last case's presses.
    void freshCase()
    {
        scene->removeAllChildrenWithCleanup(true);
        VeEGLViewProtocol::resetTouches();
        counts.clear();
        log.clear();
        advance(5);
    }
    // An item named `name` on a menu of its own at z-order `z`, logging its activations.
    CountingItem* loggedItem(const std::string& name, int z)
    {
        CountingItem* made = CountingItem::create(name, counts);
        made->log = &log;
        menuWith(made, z);
        return made;
    }
    std::map<std::string, int> counts;
    std::vector<std::string> log;  // each activation of a logged item, in order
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
                freshCase();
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

                // The screen is on screen. Handled as made, a frame is drawn between the
                // presses; behind a long frame, the later ones are handled once it is presented.
                present();
                const double first = clock();
                click(1, first);
                if (late) {
                    advance(kLongFrame);
                    present();
                }
                for (int k = 1; k < presses; ++k) {
                    if (!late) {
                        present();
                        advance(kGap);
                    }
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
        // The frame after the first press takes this long (0: frames are drawn as ever): the
        // later presses are handled no sooner than its end.
        double frame;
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
        freshCase();
        CountingItem* button = loggedItem("button", 0);
        // A pop-up over the button named `name`, which its press closes, running `then` first.
        std::function<void(const std::string&, std::function<void()>)> popup =
            [&](const std::string& name, std::function<void()> then) {
                CountingItem* item = loggedItem(name, 10);
                VeNode* menu = item->getParent();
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

        present();
        const double first = clock();
        std::vector<std::string> acted;
        double lastHandled = 0;
        for (size_t k = 0; k < c.made.size(); ++k) {
            const double handled = k == 0 ? 0 : std::max(c.made[k], c.frame);
            // Presses handled later than the one before come after a frame: the long one after
            // the first press, ended when they are handled, or one drawn right after the last.
            if (k > 0 && handled > lastHandled) {
                if (k > 1 || c.frame == 0)
                    present();
                advance(first + handled - clock());
                if (k == 1 && c.frame > 0)
                    present();
            }
            lastHandled = handled;
            const size_t before = log.size();
            click(static_cast<int>(k) + 1, first + c.made[k]);
            acted.push_back(log.size() > before ? log.back() : "");
        }
        EXPECT_EQ(acted, c.acted);
    }
}

// A press made before the first frame presented after the click that acted does not act on what
// that click brought or uncovered, wherever it lands and however long after the click it was
// made: the player could not have seen it. Made once that frame was presented, it acts, unless it
// is the second press of a double click. The click closes a notice over a card (the notice's OK
// lies over the card), opens a pop-up over its button, or leaves its button where it is; the
// frame after it takes `frame` seconds, and the second press, made `made` seconds after the
// click, is handled once that frame is presented (or when made, if later).
TEST_F(ClickBurstTest, APressMadeBeforeTheFrameShowingWhatTheClickBroughtActsOnNothingOfIt)
{
    enum class Click { ClosesNotice, OpensPopup, StaysPut };
    struct Case {
        const char* name;
        Click click;
        double frame;
        double made;
        const char* acted;  // what the second press acted on, "" for nothing
        float x = 240;      // where the second press lands (the click at 240)
        bool held = false;  // the click is held 0.1 s, a frame presented meanwhile, and acts on its release
    };
    constexpr double kFrame = 1.0 / 60;
    const Case cases[] = {
        {"0.5 s after the click, during a frame of 1 s", Click::ClosesNotice, 1.0, 0.5, ""},
        {"0.7 s after the click, during a frame of 1 s", Click::ClosesNotice, 1.0, 0.7, ""},
        {"0.95 s after the click, during a frame of 1 s", Click::ClosesNotice, 1.0, 0.95, ""},
        {"10 ms after the frame of 1 s was presented", Click::ClosesNotice, 1.0, 1.01, "card"},
        {"after the frame of 1 s was presented", Click::ClosesNotice, 1.0, 1.2, "card"},
        {"0.7 s after the click, every frame drawn", Click::ClosesNotice, kFrame, 0.7, "card"},
        {"0.3 s after the click, every frame drawn: a double click", Click::ClosesNotice, kFrame, 0.3, ""},
        {"40 points away, 0.3 s after the click, during a frame of 1 s", Click::ClosesNotice, 1.0, 0.3, "", 280},
        {"0.7 s after a click held over a frame, during the frame of 1 s after its release", Click::ClosesNotice,
         1.0, 0.8, "", 240, true},
        {"the fifth of presses 150 ms apart, during a frame of 0.7 s", Click::OpensPopup, 0.7, 0.6, ""},
        {"0.8 s after the click, after a frame of 0.7 s", Click::OpensPopup, 0.7, 0.8, "popup"},
        {"the same button, 0.7 s after the click, during a frame of 1 s", Click::StaysPut, 1.0, 0.7, "button"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshCase();
        switch (c.click) {
        case Click::ClosesNotice: {
            loggedItem("card", 0);
            CountingItem* ok = loggedItem("ok", 10);
            ok->onActivate = [](CountingItem* pressed) { pressed->getParent()->removeFromParentAndCleanup(true); };
            break;
        }
        case Click::OpensPopup: {
            CountingItem* button = loggedItem("button", 0);
            button->onActivate = [&](CountingItem* pressed) {
                pressed->onActivate = nullptr;
                loggedItem("popup", 10);
            };
            break;
        }
        case Click::StaysPut: loggedItem("button", 0); break;
        }
        // The player clicks what is on screen.
        present();

        const double first = clock();
        if (c.held) {
            int id = 1;
            float x = 240, y = 160;
            double made = first;
            view->handleTouchesBegin(1, &id, &x, &y, &made);
            advance(0.05);
            present();
            advance(0.05);
            view->handleTouchesEnd(1, &id, &x, &y);
        } else {
            clickAt(1, 240, first);
        }
        ASSERT_EQ(log.size(), 1u);
        advance(c.frame);
        present();
        if (first + c.made > clock())
            advance(first + c.made - clock());
        clickAt(2, c.x, first + c.made);
        EXPECT_EQ(log.size() > 1 ? log.back() : "", c.acted);
    }
}

// A press acts only on what the frame on screen when it was made showed: a notice a server's
// answer put over a card, a button a timer revealed, a pop-up a press opened a while ago, none of
// them drawn yet, take no press made before a frame showed them, however long after the last
// press that acted it was made; made once a frame showed them, the press acts on them.
// Everything starts on screen with a card at the press point: the first press, on it, acts at 0;
// then, the frame after it presented at once (or, with `stall`, after it no frame is presented
// until `stall` seconds), `change` puts something over the card at `changeAt` seconds, and the
// second press is made at `made` seconds, handled no sooner than the stall's end.
TEST_F(ClickBurstTest, APressActsOnlyOnWhatAFrameHadShownWhenItWasMade)
{
    enum class Change {
        Notice,        // a notice whose OK lies over the card, as a server's answer puts one
        Reveal,        // a hidden button over the card made visible, as a timer does
        Cover,         // a dialog over the whole screen that takes every press, no control told
        NoticeAside,   // a notice whose OK lies 100 points to the left of the press point
    };
    struct Case {
        const char* name;
        Change change;
        double changeAt;
        double stall;   // 0: a frame presented right after the change
        double made;
        const char* acted;  // what the second press acted on, "" for nothing
    };
    const Case cases[] = {
        {"a notice come during a stall, the press 0.6 s after the card's", Change::Notice, 0.3, 1.5, 0.6, ""},
        {"a notice come during a stall, the press 1.2 s after the card's", Change::Notice, 0.3, 1.5, 1.2, ""},
        {"a notice shown by a frame before the press", Change::Notice, 0.3, 0, 0.6, "ok"},
        {"a button revealed during a stall", Change::Reveal, 0.3, 1.5, 0.8, ""},
        {"a button revealed and shown before the press", Change::Reveal, 0.3, 0, 0.8, "revealed"},
        {"a covering dialog come during a stall", Change::Cover, 0.3, 1.5, 0.8, ""},
        {"a covering dialog shown before the press", Change::Cover, 0.3, 0, 0.8, "cover"},
        {"a notice come during a stall, away from the press", Change::NoticeAside, 0.3, 1.5, 0.8, "card"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshCase();
        loggedItem("card", 0);
        CountingItem* revealed = nullptr;
        if (c.change == Change::Reveal) {
            revealed = loggedItem("revealed", 10);
            revealed->setVisible(false);
        }
        present();

        const double first = clock();
        clickAt(1, 240, first);
        ASSERT_EQ(log.size(), 1u);
        advance(1.0 / 60);
        present();
        advance(c.changeAt - (clock() - first));
        switch (c.change) {
        case Change::Notice: loggedItem("ok", 10); break;
        case Change::NoticeAside: loggedItem("ok", 10)->setPosition(VePoint(140, 160)); break;
        case Change::Reveal: revealed->setVisible(true); break;
        case Change::Cover: {
            auto* cover = CoveringLayer::create(log);
            scene->addChild(cover, 20);
            break;
        }
        }
        if (c.stall > 0) {
            advance(c.stall - (clock() - first));
        } else {
            advance(1.0 / 60);
        }
        present();
        if (first + c.made > clock())
            advance(first + c.made - clock());
        clickAt(2, 240, first + c.made);
        EXPECT_EQ(log.size() > 1 ? log.back() : "", c.acted);
    }
}

// A press made on the last frame drawn while it still pictures the scene finds what changed
// unseen since (a block lifted, as a request's answer lifts the wait overlay's): the player
// sees what the press reaches. Once something a frame shows changed too, the press is judged by
// the frame it was made on, where the block took it, until a frame shows the change.
TEST_F(ClickBurstTest, APressOnAFrameThatStillPicturesTheSceneFindsWhatChangedUnseen)
{
    enum class Change { None, Lifted, LiftedAndDrawn, LiftedDrawnAndShown };
    struct Case {
        const char* name;
        Change change;
        const char* acted;  // what the press acted on, "" for nothing
    };
    const Case cases[] = {
        {"the block stands", Change::None, "block"},
        {"the block lifted, nothing drawn changed", Change::Lifted, "card"},
        {"the block lifted and a card came aside, not yet shown", Change::LiftedAndDrawn, ""},
        {"the block lifted and a frame showed the card come aside", Change::LiftedDrawnAndShown, "card"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshCase();
        loggedItem("card", 0);
        BlockingLayer* blocker = BlockingLayer::create(log);
        scene->addChild(blocker);
        present();
        advance(0.1);
        if (c.change != Change::None)
            blocker->blocks = false;
        if (c.change == Change::LiftedAndDrawn || c.change == Change::LiftedDrawnAndShown)
            loggedItem("aside", 0)->setPosition(VePoint(60, 60));
        if (c.change == Change::LiftedDrawnAndShown)
            present();
        advance(0.1);
        clickAt(1, 240, clock());
        EXPECT_EQ(log.empty() ? "" : log.back(), c.acted);
    }
}

// The fingers of one press are each judged by the frame on screen when they went down: one on a
// pop-up no frame showed yet acts on nothing, one beside it on a card that frame showed acts.
TEST_F(ClickBurstTest, EachFingerOfOnePressIsJudgedByItself)
{
    freshCase();
    loggedItem("card", 0);
    loggedItem("beside", 0)->setPosition(VePoint(100, 160));
    present();
    advance(0.1);
    loggedItem("popup", 10);
    const int ids[] = {1, 2};
    const float xs[] = {240, 100}, ys[] = {160, 160};
    const double made[] = {clock(), clock()};
    view->handleTouchesBegin(2, ids, xs, ys, made);
    view->handleTouchesEnd(2, ids, xs, ys);
    EXPECT_EQ(log, std::vector<std::string>{"beside"});
}

} // namespace
} // namespace ve
