/*
 * Builds the tip from its layout. initButtons loads the file and wires the buttons of the chosen
 * kind, then init or initBuyTip fills the three labels found in that same layout. A button press
 * ends in answer, which hands the result to the TipAnswer with this tip as sender. The two create
 * functions own the new object until init succeeds, and only then hand it over autoreleased.
 */
#include "Classes/common/UITipLayer.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/common/TipText.h"
#include "Classes/core/GameLogLayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

UITipLayer* UITipLayer::createTip(int buttons, std::string text, CallbackListener listener)
{
    // Released at once when init fails; on success it goes to the autorelease pool instead.
    auto* tip = new UITipLayer();
    if (tip->init(buttons, std::move(text), listener)) {
        tip->autorelease();
        return tip;
    }
    tip->release();
    return nullptr;
}

UITipLayer* UITipLayer::createBuyTip(int buttons, std::string theme, std::string center, std::string end,
                                     CallbackListener listener)
{
    auto* tip = new UITipLayer();
    if (tip->initBuyTip(buttons, std::move(theme), std::move(center), std::move(end), listener)) {
        tip->autorelease();
        return tip;
    }
    tip->release();
    return nullptr;
}

bool UITipLayer::initButtons(int buttons, ScreenLayout& layout)
{
    // The group itself is set up first, so the layout has something to load into.
    if (!TouchGroup::init())
        return false;
    if (!layout.loadInto(this, LAYOUT_FILE))
        return false;
    ve::ui::Button* confirm = layout.find<ve::ui::Button>("Button_queding");
    ve::ui::Button* confirmAlone = layout.find<ve::ui::Button>("Button_queding_1");
    ve::ui::Button* cancel = layout.find<ve::ui::Button>("Button_cancel");
    if (!layout.ok())
        return false;
    // A button with a handler takes touches, whatever the layout says.
    auto listen = [this](ve::ui::Button* button, ve::ui::SEL_TouchEvent handler) {
        button->setEnabled(true);
        button->setTouchEnabled(true);
        button->addTouchEventListener(this, handler);
    };
    // Kind 1 listens to "Button_queding" and "Button_cancel" and disables the lone confirm, while
    // kind 0 listens to "Button_queding_1" only. Any other number leaves all three buttons as the
    // layout has them and adds no handler.
    if (buttons == BUTTONS_CONFIRM_CANCEL) {
        listen(confirm, toucheventselector(UITipLayer::menuEventConfirm));
        confirmAlone->setEnabled(false);
        listen(cancel, toucheventselector(UITipLayer::menuEventCancel));
    } else if (buttons == BUTTONS_CONFIRM) {
        confirm->setEnabled(false);
        listen(confirmAlone, toucheventselector(UITipLayer::menuEventConfirm));
        cancel->setEnabled(false);
    }
    return true;
}

bool UITipLayer::init(int buttons, std::string text, CallbackListener listener)
{
    ScreenLayout layout;
    if (!initButtons(buttons, layout))
        return false;
    ve::ui::Label* theme = layout.find<ve::ui::Label>("Label_theme");
    ve::ui::Label* center = layout.find<ve::ui::Label>("label_center");
    ve::ui::Label* end = layout.find<ve::ui::Label>("Label_end");
    if (!layout.ok())
        return false;
    // Lines are split at line breaks. For example, "a\nb" gives two lines, and a text of three
    // lines is refused.
    const std::vector<std::string> lines = splitTipLines(text);
    if (lines.size() > MAX_LINES) {
        GAME_LOG("tip text of %zu lines refused: the tip shows at most %zu", lines.size(), MAX_LINES);
        return false;
    }
    theme->setVisible(false);
    // The whole text is set first and then replaced by the first line when there is one; when the
    // split gives no lines, the centre label keeps the text as given.
    center->setText(text);
    end->setVisible(false);
    if (!lines.empty()) {
        center->setVisible(true);
        center->setText(lines[0]);
    }
    if (lines.size() == 2) {
        end->setVisible(true);
        end->setText(lines[1]);
    }
    m_answer.setListener(listener);
    return true;
}

bool UITipLayer::initBuyTip(int buttons, std::string theme, std::string center, std::string end,
                            CallbackListener listener)
{
    ScreenLayout layout;
    if (!initButtons(buttons, layout))
        return false;
    ve::ui::Label* themeLabel = layout.find<ve::ui::Label>("Label_theme");
    ve::ui::Label* centerLabel = layout.find<ve::ui::Label>("label_center");
    ve::ui::Label* endLabel = layout.find<ve::ui::Label>("Label_end");
    if (!layout.ok())
        return false;
    themeLabel->setText(theme);
    centerLabel->setText(center);
    endLabel->setText(end);
    m_answer.setListener(listener);
    return true;
}

void UITipLayer::menuEventConfirm(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        answer(RESULT_CONFIRM);
}

void UITipLayer::menuEventCancel(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        answer(RESULT_CANCEL);
}

void UITipLayer::answer(int result) { m_answer.give(this, result); }
