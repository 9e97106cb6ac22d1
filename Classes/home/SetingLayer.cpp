/*
 * Builds the settings panel from its layout, sends all four buttons to one touch handler and keeps
 * the account part of the panel in step with the login state. init looks up every widget and fails
 * if any is missing. It then sets the music button from the sound manager and calls
 * updateAccountState once. Between onEnter and onExit that call repeats every ACCOUNT_INTERVAL
 * seconds. The remember-account choice is stored as the string "true" or "false" under
 * KEY_SAVE_ACCOUNT.
 */
#include "Classes/home/SetingLayer.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/common/UIUtil.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/SaveData.h"
#include "Classes/core/Screens.h"
#include "Classes/core/SoundMgr.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TouchGroup.h"

SetingLayer* SetingLayer::create() { return createNode<SetingLayer>(); }

bool SetingLayer::init()
{
    if (!VeLayer::init())
        return false;
    ScreenLayout layout;
    m_pUILayer = layout.loadIntoNewGroup(this, LAYOUT_FILE);
    if (!m_pUILayer)
        return false;
    m_pRoot = dynamic_cast<ve::ui::Layout*>(layout.root());
    m_pBtnClose = layout.find<ve::ui::Button>("btn_close");
    m_pBtnMusic = layout.find<ve::ui::Button>("btn_music");
    m_pBtnBinding = layout.find<ve::ui::Button>("btn_binding");
    m_pBtnSave = layout.find<ve::ui::Button>("btn_save");
    m_pLabSave = layout.find<ve::ui::Label>("lab_save");
    m_pLabTip = layout.find<ve::ui::Label>("lab_tip");
    m_pLabBinding = layout.find<ve::ui::Label>("Lab_blnding");
    // All lookups are checked together here, so one missing widget fails init before the loop
    // below dereferences any button.
    if (!layout.ok())
        return false;
    for (ve::ui::Button* button : {m_pBtnClose, m_pBtnMusic, m_pBtnBinding, m_pBtnSave})
        button->addTouchEventListener(this, toucheventselector(SetingLayer::menuEventBtn));
    // Bright stands for sound on; menuEventBtn toggles the sound on this same flag.
    m_pBtnMusic->setBright(SoundMgr::instance().isSoundOn());
    updateAccountState();
    return true;
}

void SetingLayer::onEnter()
{
    VeLayer::onEnter();
    schedule(schedule_selector(SetingLayer::updateAccountState), ACCOUNT_INTERVAL);
}

void SetingLayer::onExit()
{
    unschedule(schedule_selector(SetingLayer::updateAccountState));
    VeLayer::onExit();
}

// Any account kind other than the two constants leaves every widget as it was. With nothing stored
// under the key, the save button shows bright but m_bSaveAccount keeps its previous value.
void SetingLayer::updateAccountState(float)
{
    const int kind = getLoginAccountKind();
    if (kind == ACCOUNT_ANONYMOUS) {
        m_pBtnSave->setEnabled(false);
        m_pBtnSave->setVisible(false);
        m_pLabSave->setVisible(false);
        m_pLabTip->setVisible(false);
        m_pLabBinding->setVisible(false);
        m_pBtnBinding->setEnabled(true);
        m_pBtnBinding->setVisible(true);
    } else if (kind == ACCOUNT_NAMED) {
        const std::string saved = SaveData::instance().getValue(KEY_SAVE_ACCOUNT);
        if (saved.empty()) {
            m_pBtnSave->setBright(true);
        } else {
            m_bSaveAccount = saved == "true";
            m_pBtnSave->setBright(m_bSaveAccount);
        }
        m_pBtnSave->setEnabled(true);
        m_pBtnSave->setVisible(true);
        m_pLabSave->setVisible(true);
        m_pLabTip->setVisible(true);
        m_pLabBinding->setVisible(true);
        m_pBtnBinding->setEnabled(false);
        m_pBtnBinding->setVisible(false);
    }
}

void SetingLayer::menuEventBtn(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    if (sender == m_pBtnClose) {
        // The panel goes while its own touch group is still dispatching: keep it to the frame's end.
        retain();
        removeFromParent();
        autorelease();
    } else if (sender == m_pBtnMusic) {
        if (m_pBtnMusic->isBright()) {
            m_pBtnMusic->setBright(false);
            SoundMgr::instance().turnOff();
        } else {
            m_pBtnMusic->setBright(true);
            SoundMgr::instance().turnOn();
        }
    } else if (sender == m_pBtnBinding) {
        // The bind form becomes a child of this panel, so it goes with the panel when the panel is
        // removed.
        if (ve::VeLayer* form = screens::RegisterLayer.create(REGISTER_BIND))
            addChild(form);
    } else if (sender == m_pBtnSave && getLoginAccountKind() == ACCOUNT_NAMED) {
        // The save toggle acts only for a named account. The new choice is written to the save
        // data before saveLoginAccount is called.
        const bool remember = !m_pBtnSave->isBright();
        m_pBtnSave->setBright(remember);
        SaveData::instance().setStringValue(KEY_SAVE_ACCOUNT, remember ? "true" : "false");
        saveLoginAccount();
    }
}
