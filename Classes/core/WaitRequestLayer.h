#pragma once
// The wait overlay: the request numbers the game server has not acknowledged yet, a looping
// "loading" animation while any is pending, a full-screen panel that takes the touches no
// screen widget takes once requests have been made, and the 200-second time-out after which
// both connections are given up and the login screen comes back. Each request's time-out runs
// from its own sending: later requests do not put it off, so a server that keeps causing new
// requests cannot hold the player behind the overlay. While any request is pending
// the overlay itself takes every new touch before any screen, pop-up or menu is asked, so a
// second press of a control whose request is on its way sends nothing; only a dialog drawn over
// every screen that opened since (the quit question, a system tip) is answered over it, by the
// touches that land on it. Only requests a press
// sent block so; those a screen sends on its own (as it opens, from its timers) do not. The
// overlay exists from the game scene's start on; before that the static calls do nothing (and
// answer false). Its panel and animation are read when first needed (the first request, or a
// getter), not before the first frame, which shows neither.
#include "Classes/core/LoadingArmature.h"
#include "engine/layers/VeLayer.h"

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace ve {
class VeTouchHandler;
namespace ui {
class TouchGroup;
class Widget;
} // namespace ui
namespace extension {
class VeArmature;
}
} // namespace ve

class WaitRequestLayer : public ve::VeLayer {
public:
    static constexpr float TIMEOUT = 200.0f;
    static constexpr const char* LAYOUT_FILE = "gameui/waitrequest_1.json";
    static constexpr const char* ARMATURE_FILE = LOADING_ARMATURE_FILE;
    static constexpr const char* LOST_CONNECTION_TIP = "nin_yi_yu_fu_wu_qi_shi_qu_lian_jie";
    // Asked before every other touch handler, menus (-128) and dialogs included.
    static constexpr int BLOCK_TOUCH_PRIORITY = -1000000;

    static WaitRequestLayer* create();
    WaitRequestLayer();
    ~WaitRequestLayer() override;
    WaitRequestLayer(const WaitRequestLayer&) = delete;
    WaitRequestLayer& operator=(const WaitRequestLayer&) = delete;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    // Runs every frame while the overlay is in the scene: the animation follows the pending
    // set, and every pending request's time counts towards its own time-out.
    void update(float dt) override;
    // Claims (and so swallows) a new touch while any pressed request is pending, but for one
    // that lands on a dialog opened over the wait.
    bool touchBegan(ve::VeTouch* pTouch, ve::VeEvent* pEvent) override;
    // Nothing where touchBegan would turn the press down, so that whoever weighs or judges a
    // press looks past the overlay to what takes it; otherwise the overlay itself.
    ve::VePressTarget pressTargetAt(const ve::VePoint& location) override;
    // While it blocks, everywhere but where a dialog opened over the wait takes presses.
    void pressPlaces(ve::VePressPlaces& places) override;

    static WaitRequestLayer* current() { return s_instance; }
    // A number already pending keeps the time it has waited.
    static void addWaitRequest(unsigned short seq);
    // Ends the wait of one request (its answer came), or of all (the connection was reset).
    static void removeWaitRequest(unsigned short seq);
    static void clearWaitRequests();
    static bool isRequestInProcess(unsigned short seq);
    static bool isWaiting(unsigned short seq) { return isRequestInProcess(seq); }
    // A dialog drawn over every screen (the quit question, a system tip, the level notice) has
    // just opened. Opened while pressed requests await their answers, it answers over the wait
    // until they are all answered: the touches that land on it reach it, and the screen beneath
    // stays blocked. One open before the wait began stays behind it, as its own press sent a
    // request.
    static void dialogOpened(const ve::VeNode* dialog);
    // How often the pending set was emptied without acknowledgements (a reset connection, the
    // time-out): a request that left the set while this stayed the same was acknowledged.
    static unsigned int clearCount() { return s_clearCount; }

    // The game connection was given up after its reconnects: pending requests are dropped,
    // both connections closed, and the lost-connection road taken (the login screen and its
    // tip).
    static void connectionLost();
    // Also told when the lost-connection road is taken (scene-less runs watch it this way).
    void setLostConnectionHandler(std::function<void()> handler) { m_onLost = std::move(handler); }

    std::set<unsigned short> pending() const;
    bool isLoadingShown() const;
    // Whether the panel takes the touches that reach it.
    bool isSwallowingTouches() const;
    // Whether the overlay takes every new touch before anything else is asked: a request sent
    // while a touch was handled awaits its answer.
    bool isBlockingTouches() const { return !m_pressed.empty(); }
    // Read now when nothing has asked for them yet.
    ve::ui::Widget* getPanel();
    ve::extension::VeArmature* getLoading();

private:
    // Closes both connections and brings back the login screen with the lost-connection tip.
    void takeLostRoad();
    void showLoading(bool shown);
    void setPanelTouch(bool on);
    // Reads the panel's layout and the animation, once; they take the state kept so far.
    void buildPanel();
    // Whether a touch at `location` (GL) lands on a dialog opened over the wait.
    bool landsOnDialogOver(const ve::VePoint& location) const;
    bool isInDialogOver(ve::VeNode* node) const;
    // The handlers of the dialogs opened over the wait.
    std::vector<ve::VeTouchHandler*> handlersOfDialogsOver() const;
    // The pressed requests are all answered: the dialogs over the wait are forgotten.
    void pressedAnswered();

    static WaitRequestLayer* s_instance;
    static unsigned int s_clearCount;

    // The pending numbers, each with the seconds it has waited.
    std::map<unsigned short, float> m_pending;
    // The pending numbers sent while a touch was handled.
    std::set<unsigned short> m_pressed;
    // The object ids of the dialogs opened while they were pending (ids are never reused).
    std::set<unsigned int> m_dialogsOver;
    ve::ui::TouchGroup* m_pGroup = nullptr;
    bool m_bPanelBuilt = false;
    ve::extension::VeArmature* m_pLoading = nullptr;
    ve::ui::Widget* m_pPanel = nullptr;
    // Without an armature export the animation's state is still kept.
    bool m_bLoadingShown = false;
    bool m_bPanelTouch = false;
    std::function<void()> m_onLost;
};
