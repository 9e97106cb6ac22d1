#pragma once
// The skill training screen: the five training slots side by side, each idle, training (hero,
// chance, experience and a countdown), locked until a player level or for sale. A training's
// button finishes it early for diamonds or, once its time is over, collects the result and
// shows the skills the hero learnt. Tabs lead to the level-up and forget-skill screens.
#include "engine/layers/VeLayer.h"
#include "engine/ui/Widget.h"

#include <array>
#include <string>
#include <vector>

namespace ve::ui {
class Button;
class Label;
class ScrollView;
class TouchGroup;
class Widget;
} // namespace ve::ui

class ScreenLayout;

class HeroSkillTrain : public ve::VeLayer {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/xunlianjineng_1.json";
    static constexpr const char* TRAINING_PANEL = "gameui/xunlianjineng_4.json";
    static constexpr const char* IDLE_PANEL = "gameui/xunlianjineng_5.json";
    static constexpr const char* LEVEL_LOCKED_PANEL = "gameui/xunlianjineng_6.json";
    static constexpr const char* FOR_SALE_PANEL = "gameui/xunlianjineng_7.json";
    static constexpr const char* PURCHASE_WAIT = "gameui/purchasewait_1.json";
    static constexpr const char* RESULT_TIP = "gameui/jinengtip.json";
    static constexpr int EARLY_FINISH_PRICE_ROW = 25;
    static constexpr float OPEN_CHECK_INTERVAL = 1.0f;
    static constexpr float RESULT_CHECK_INTERVAL = 0.2f;
    static constexpr float PURCHASE_WAIT_TIME = 1.0f;
    // The purchase wait and the result pop-up stand in a touch group of their own above the
    // money bar, so that they cover it as every pop-up does (the screen's own tree lies under).
    // The group joins the screen when the first of them shows, after the money bar has: of two
    // touch groups the one that came later is asked first.
    static constexpr int Z_POPUP = 100;

    // Null, logged, when a layout file lacks a widget the screen needs.
    static HeroSkillTrain* create();
    ~HeroSkillTrain() override;
    bool init() override;

    void updateTrainTime(float dt);
    void checkOpenSlot(float dt);
    void checkTrainResult(float dt);
    void hidePurchaseWait(float dt);

    void menuEventClose(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventUpLevel(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventForget(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventIdleSlot(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventOpenSlot(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventTrainSlot(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventResultSure(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onOpenSlotTip(ve::VeObject* sender);
    void onFinishTrainTip(ve::VeObject* sender);
    void onNoDiamondTip(ve::VeObject* sender);

    // What the screen shows, for the scripted runs and tests.
    ve::ui::Widget* getSlotPanel(int slot) const;
    const std::string& getTimeText(int slot) const;
    bool isTraining(int slot) const;

private:
    bool initTrainSlots();
    bool buildSlot(int slot);
    bool initHeroUI(int slot, ScreenLayout& layout, int packIndex, ve::ui::Widget* panel);
    bool addIdlePanel(int slot);
    // Sends the opening of m_nOpenSlot, if the diamonds are still there.
    void openSlot();
    void updateSlotTime(int slot, float elapsed);
    void showPurchaseWait();
    ve::ui::Widget* popupRoot();
    void askTip(int buttons, const std::string& text, void (HeroSkillTrain::*answer)(ve::VeObject*));
    void showNoDiamondTip();

    ve::ui::TouchGroup* m_pTouchGroup = nullptr;
    ve::ui::TouchGroup* m_pPopupGroup = nullptr;
    ve::ui::Widget* m_pRootWidget = nullptr;
    ve::ui::ScrollView* m_pScrollView = nullptr;
    std::vector<std::string> m_vTimeText;
    std::vector<ve::ui::Label*> m_vTimeLabel;
    std::vector<ve::ui::Button*> m_vTrainButton;
    std::vector<ve::ui::Button*> m_vOpenButton;
    std::vector<ve::ui::Widget*> m_vSlotPanel;
    std::vector<int> m_vServantIndex;
    // The skills each training hero had when its training started; empty while unknown.
    std::vector<std::vector<int>> m_vSlotSkills;
    std::vector<bool> m_vIsTraining;
    std::vector<float> m_vElapsed;
    unsigned short m_nCheckSeq = 0;
    unsigned short m_nOpenSeq = 0;
    int m_nCurSlot = 0;
    ve::ui::Widget* m_pResultTip = nullptr;
    std::array<int, 3> m_nOpenPrice{};
    int m_nOpenSlot = 0;
    ve::ui::Widget* m_pPurchaseWait = nullptr;
};
