/*
 * Builds a one- or two-button question dialog in code and routes its answer through TipAnswer.
 * createTip owns the new layer until init succeeds. initFrame lays the touch-taking background,
 * the optional picture and the button menu, and init adds the text and the listener. The
 * background menu doubles as the dim that SysTipLayer shows on the top tip only.
 */
#include "Classes/common/TipLayer.h"

#include "Classes/common/MenuItemBtn.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/ValueOpt.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/label/VeLabelTTF.h"
#include "engine/menu/VeMenu.h"
#include "engine/render/VeSprite.h"

namespace {
const char* const kBackground = "gameui/bottom_list_1.png";
const char* const kPicture = "common/tipbg.png";
const char* const kButton = "gameui/button.png";
const char* const kFont = "gameui/huakangyuanti.ttf";
// The background image is blown up by this factor so it covers the whole screen.
constexpr float kBackgroundScale = 35.0f;
constexpr int kCaptionSize = 24;
} // namespace

TipLayer* TipLayer::createTip(int buttons, std::string text, CallbackListener listener)
{
    auto* tip = new TipLayer();
    if (tip->init(buttons, std::move(text), listener)) {
        // Success hands the tip to the autorelease pool for the caller to add; failure releases
        // the only reference.
        tip->autorelease();
        return tip;
    }
    tip->release();
    return nullptr;
}

bool TipLayer::initFrame(int buttons)
{
    const bool confirm = (buttons & BUTTON_CONFIRM) != 0;
    const bool cancel = (buttons & BUTTON_CANCEL) != 0;
    // A tip without a button could never be answered, so it is refused.
    if (!confirm && !cancel) {
        GAME_LOG("tip refused: it would have no button");
        return false;
    }
    // Scaled over the whole screen: its menu takes every touch that lands on the tip.
    ve::VeMenuItemImage* background = ve::VeMenuItemImage::createWithDisabledImage(
        kBackground, kBackground, kBackground, this, menu_selector(TipLayer::menuEventNothing));
    if (!background)
        return false;
    background->setScale(kBackgroundScale);
    m_pBackgroundMenu = ve::VeMenu::create(background, nullptr);
    if (!m_pBackgroundMenu)
        return false;
    addChild(m_pBackgroundMenu);

    // The picture is decoration: its absence is logged, but the tip is still made.
    if (ve::VeSprite* picture = ve::VeSprite::create(kPicture)) {
        picture->setPosition(ve::VePoint(512, 307));
        addChild(picture);
    } else {
        GAME_LOG("tip picture %s is missing", kPicture);
    }

    auto makeButton = [this](const char* key, ve::SEL_MenuHandler handler, float x) -> MenuItemBtn* {
        MenuItemBtn* button = MenuItemBtn::create(kButton, this, handler);
        if (!button)
            return nullptr;
        button->setCaption(UITextTableUtil::instance()->getText(key), kCaptionSize);
        button->setPosition(ve::VePoint(x, -86));
        return button;
    };
    ve::VeMenu* menu = ve::VeMenu::create();
    if (!menu)
        return false;
    if (confirm) {
        // With both buttons, confirm sits at x -138 and cancel at 138; confirm alone is centred at
        // 0, cancel alone at 168.
        MenuItemBtn* button = makeButton("que_ding", menu_selector(TipLayer::menuEventConfirm), cancel ? -138.0f : 0.0f);
        if (!button)
            return false;
        menu->addChild(button);
    }
    if (cancel) {
        // Alone, the cancel button keeps its place on the right.
        MenuItemBtn* button = makeButton("qu_xiao", menu_selector(TipLayer::menuEventCancel), confirm ? 138.0f : 168.0f);
        if (!button)
            return false;
        menu->addChild(button);
    }
    addChild(menu, 1);
    m_pButtonMenu = menu;
    return true;
}

bool TipLayer::init(int buttons, std::string text, CallbackListener listener)
{
    if (!VeLayer::init())
        return false;
    if (!initFrame(buttons))
        return false;
    // Done before the label is made, so its wrap at TEXT_WIDTH counts from the real breaks.
    replaceAll(text, "\\n", "\n");
    if (ve::VeLabelTTF* label = ve::VeLabelTTF::createWithDimensions(text.c_str(), kFont, 30, ve::VeSize(TEXT_WIDTH, 0),
                                                                     ve::kVeTextAlignmentCenter)) {
        label->setColor(ve::VeColor3B{255, 216, 133});
        label->setPosition(ve::VePoint(505, 330));
        addChild(label);
    }
    m_answer.setListener(listener);
    return true;
}

void TipLayer::setTouchPriority(int priority)
{
    VeLayer::setTouchPriority(priority);
    // Either menu can be null when init stopped early, so both are checked.
    for (ve::VeMenu* menu : {m_pBackgroundMenu, m_pButtonMenu}) {
        if (menu)
            menu->setTouchPriority(priority);
    }
}

// For any tip createTip returned, the background menu exists, since initFrame fails without it.
void TipLayer::setDimShown(bool shown) { m_pBackgroundMenu->setVisible(shown); }

bool TipLayer::isDimShown() const { return m_pBackgroundMenu->isVisible(); }

void TipLayer::menuEventConfirm(ve::VeObject*) { answer(RESULT_CONFIRM); }

void TipLayer::menuEventCancel(ve::VeObject*) { answer(RESULT_CANCEL); }

// TipAnswer ignores every answer after the first, so a second touch on a button does nothing.
void TipLayer::answer(int result) { m_answer.give(this, result); }
