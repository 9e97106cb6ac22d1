#pragma once
// The base of every screen that takes part in the tutorial. Each tutorial step is a row of the
// new-guide table: a dialog with a text, or a pointing finger on a widget or a building. The
// screen shows the first step of its own (rows whose TRIGGERPARA is the name of its root
// widget) that is not done and whose condition holds; while a step is shown the layer gates
// touches, and doing what the step asks finishes it, stores the progress, reports it to the
// server and looks for the next step at once.
//
// A screen that takes part creates its TouchGroup in init, keeps it in uiLayer, names the
// group's root widget after its layout file without the directory ("task_1.json"; the main map
// uses "GameMainScene"), ends init with showCurrentGuideStep(), calls onGuideWidgetTouched()
// first in the handler of every button a step may point at, and calls the base's onEnter and
// onExit from its own. A screen that replaces its widget tree while it lives calls
// reshowGuideStep() once the new tree is in place.
//
// The widget or building that carries the finger is retained while the step is shown, so a
// tree taken down under it never leaves the guide pointing at freed memory; the pointers are
// let go when the step is finished or another is shown.
#include "cscommon/table/NewGuideTable.h"
#include "engine/layers/VeLayer.h"
#include "engine/ui/Widget.h"

#include <string>

namespace ve::ui {
class TouchGroup;
}

class UIBaseGuideLayer : public ve::VeLayer {
public:
    static constexpr const char* FINGER_FILE = "gameui/finger/shouzhi.ExportJson";
    static constexpr const char* DIALOG_FILE = "gameui/guidedialog_1.json";
    static constexpr const char* MAIN_MAP = "GameMainScene";
    static constexpr int TAG_FINGER = 10010;
    static constexpr int TAG_DIALOG = 10020;
    static constexpr int TAG_MAIN_MENU = 111000;
    static constexpr int Z_GUIDE = 2000;
    static constexpr int DIALOG_TOUCH_PRIORITY = -100;
    static constexpr float TASK_CHECK_INTERVAL = 0.2f;
    // Result and condition kinds of the table.
    static constexpr int RESULT_DIALOG = 1;
    static constexpr int RESULT_FINGER = 2;
    static constexpr int CONDITION_STEP = 1;
    static constexpr int CONDITION_TASK = 2;

    UIBaseGuideLayer();
    ~UIBaseGuideLayer() override;

    void onEnter() override;
    void onExit() override;
    bool touchBegan(ve::VeTouch* touch, ve::VeEvent* event) override;
    void touchMoved(ve::VeTouch* touch, ve::VeEvent* event) override;
    void touchEnded(ve::VeTouch* touch, ve::VeEvent* event) override;
    // A gate that swallows touches swallows the wheel too: nothing beneath it scrolls.
    bool wheelScrolled(const ve::VePoint& location, float notchesRight, float notchesUp) override;

    // Shows the screen's next step, if one qualifies (at most one per call).
    void showCurrentGuideStep();
    // After the screen rebuilt its widget tree: a finger shown on the old tree is shown again on
    // the new one. A dialog stays (it is not part of the tree), and a step waiting for its task
    // answer finds its widget when the answer comes.
    void reshowGuideStep();
    // From the handler of a button a step may point at, before the button's own action.
    virtual void onGuideWidgetTouched();
    // The main map, with the name of a pressed building.
    void finishGuideForCity(std::string name);
    // Finishes the current step (callers pass its RESULTPARA5 and RESULTPARA6); nothing when no
    // step is shown.
    void finishGuideStep(int module, int step);

    void showGuideDialog(ve::VeNode* parent, std::string text);
    void showFingerOnWidget(ve::ui::Widget* widget, int x, int y);
    void showFingerOnNode(ve::VeNode* node, int x, int y);
    void checkTaskCondition(float dt);
    void onGuideDialogTouched(ve::VeObject* sender, ve::ui::TouchEventType type);
    void endTouchFinish(float dt);

    const NewGuideElement& getCurrentGuide() const { return curGuide; }
    ve::VeNode* getGuideWidget() const { return guideWidget; }
    ve::VeNode* getFingerNode() const { return fingerNode; }
    ve::ui::TouchGroup* getUILayer() const { return uiLayer; }
    // Whether the touch gate is registered, and whether it swallows what it claims.
    bool isGateRegistered() const { return m_bGateRegistered; }
    bool isGateSwallowing() const { return m_bGateSwallows; }

protected:
    // The building of that name on the main map; only the main map has buildings.
    virtual ve::VeNode* getGuideBuilding(const std::string& name) { return nullptr; }

    ve::ui::TouchGroup* uiLayer = nullptr;
    NewGuideElement curGuide;

private:
    // Both retained while held (see above); set through these only.
    void setGuideWidget(ve::VeNode* widget);
    void setFingerNode(ve::VeNode* node);
    // Hides the finger this layer shows, if any, and lets go of its carrier.
    void takeDownFinger();
    std::string screenName() const;
    // Whether a finished-state query can be asked for these numbers; a table row out of range
    // is logged and treated as not shown.
    static bool validStep(int module, int step);
    bool isStepFinished(int module, int step) const;
    void showStep(const NewGuideElement& row);
    void showFingerOnTarget(const NewGuideElement& row);
    static void hideFinger(ve::VeNode* carrier);

    ve::VeNode* guideWidget = nullptr;
    ve::VeNode* fingerNode = nullptr;
    bool m_bGateRegistered = false;
    bool m_bGateSwallows = false;
    // The gate finished a step with the touch now ending: the guided button's own handler,
    // which runs next for the same touch, must not finish the step just shown as well.
    bool m_bTouchFinishedStep = false;
};
