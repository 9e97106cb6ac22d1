#pragma once
// The standard question or notice of the screens ("gameui/tiplayer.json"): one or two lines of
// text with a confirm button, or a confirm and a cancel button. The answer goes to the asking
// object through its listener, then the tip removes itself.
#include "Classes/common/TipAnswer.h"
#include "Classes/common/TipDialog.h"
#include "engine/ui/TouchGroup.h"

#include <string>

class ScreenLayout;

namespace ve::ui {
class Button;
}

class UITipLayer : public ve::ui::TouchGroup, public TipDialog {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/tiplayer.json";
    // Button kinds of createTip and createBuyTip.
    static constexpr int BUTTONS_CONFIRM = 0;
    static constexpr int BUTTONS_CONFIRM_CANCEL = 1;
    // Answers.
    static constexpr int RESULT_CONFIRM = 0;
    static constexpr int RESULT_CANCEL = 1;
    static constexpr size_t MAX_LINES = 2;

    // Null when the layout cannot be used or the text has more lines than the tip shows (both
    // logged); the caller then shows nothing. Otherwise autoreleased, for the caller to add.
    static UITipLayer* createTip(int buttons, std::string text, CallbackListener listener);
    static UITipLayer* createBuyTip(int buttons, std::string theme, std::string center, std::string end,
                                    CallbackListener listener);

    using TouchGroup::init;
    // Theme, centre and end texts shown as they are, each in its own label.
    virtual bool initBuyTip(int buttons, std::string theme, std::string center, std::string end,
                            CallbackListener listener);
    // The text split at line breaks: one line in "label_center", a second in "Label_end".
    virtual bool init(int buttons, std::string text, CallbackListener listener);

    int getResult() const { return m_answer.getResult(); }

    void menuEventConfirm(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventCancel(ve::VeObject* sender, ve::ui::TouchEventType type);

private:
    // The layout and the buttons of the kind; the labels are looked up in the same layout.
    bool initButtons(int buttons, ScreenLayout& layout);
    void answer(int result);

    TipAnswer m_answer{RESULT_CANCEL};
};
