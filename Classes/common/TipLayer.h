#pragma once
// The older question dialog, drawn in code: a background that takes every touch, the tip
// picture, the text, and menu buttons captioned with the texts of "que_ding" (bit 0) and
// "qu_xiao" (bit 1). The system tips, the quit question and the checkpoint map use it. As in
// every dialog text, the two characters backslash and n break a line.
#include "Classes/common/TipAnswer.h"
#include "Classes/common/TipDialog.h"
#include "engine/layers/VeLayer.h"
#include "engine/menu/VeMenu.h"

#include <string>

class TipLayer : public ve::VeLayer, public TipDialog {
public:
    // Button bits of createTip.
    static constexpr int BUTTON_CONFIRM = 1;
    static constexpr int BUTTON_CANCEL = 2;
    // Answers.
    static constexpr int RESULT_CONFIRM = 1;
    static constexpr int RESULT_CANCEL = 2;
    // The text is centred on its point and wraps at this width: the tip picture's text box
    // less a margin on each side, so a long message stays inside the box.
    static constexpr float TEXT_WIDTH = 440.0f;
    // The quit question and the system tips are drawn over every screen, so they are asked about
    // a touch before any screen's menus (-128), even those of a screen that opens after them;
    // only the wait overlay's block comes first. Among these dialogs the one drawn on top is
    // asked first, whichever arrived last.
    static constexpr int OVERLAY_TOUCH_PRIORITY = -200;

    // Null when no button bit is set or the dialog's pictures cannot be loaded (logged).
    static TipLayer* createTip(int buttons, std::string text, CallbackListener listener);

    using VeLayer::init;
    virtual bool init(int buttons, std::string text, CallbackListener listener);

    int getResult() const { return m_answer.getResult(); }
    // The dialog's menus (the background that keeps touches, the buttons) take touches at this
    // priority; by default they take them as every menu does.
    void setTouchPriority(int priority) override;
    // The background dims the screen beneath and keeps its touches (shown by default). Tips
    // stacked on one another show only the top one's: dims laid over each other would darken
    // the screen to black.
    void setDimShown(bool shown);
    bool isDimShown() const;

    void menuEventConfirm(ve::VeObject* sender);
    void menuEventCancel(ve::VeObject* sender);
    // The background's own callback: it only keeps touches from what lies beneath.
    void menuEventNothing(ve::VeObject* sender) {}

private:
    bool initFrame(int buttons);
    void answer(int result);

    TipAnswer m_answer{RESULT_CANCEL};
    ve::VeMenu* m_pBackgroundMenu = nullptr;
    ve::VeMenu* m_pButtonMenu = nullptr;
};
