#include "Classes/login/LandingLayer.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/common/SysTipLayer.h"
#include "Classes/common/UIUtil.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/SaveData.h"
#include "Classes/core/XmlServerListMap.h"
#include "Classes/login/AccountCheck.h"
#include "Classes/login/LoginLayer.h"
#include "Classes/login/TextCaret.h"
#include "Classes/modules/LoginModule.h"
#include "engine/render/VeSprite.h"
#include "engine/render/VeTexture2D.h"
#include "engine/ui/TouchGroup.h"

LandingLayer* LandingLayer::create(LoginLayer* owner) { return createNode<LandingLayer>(owner); }

bool LandingLayer::init(LoginLayer* owner)
{
    if (!VeLayer::init())
        return false;
    m_pOwner = owner;
    ScreenLayout layout;
    m_pForm = layout.loadIntoNewGroup(this, LAYOUT_FILE);
    if (!m_pForm)
        return false;
    m_pNameField = layout.find<ve::ui::TextField>("tex_name");
    m_pPasswordField = layout.find<ve::ui::TextField>("tex_pw");
    m_pAnonyBtn = layout.find<ve::ui::Widget>("btn_anony");
    m_pRegisterBtn = layout.find<ve::ui::Widget>("btn_register");
    m_pPlayBtn = layout.find<ve::ui::Widget>("btn_play");
    if (!layout.ok())
        return false;

    m_pNameField->addTextFieldEventListener(this, textfieldeventselector(LandingLayer::nameFieldEvent));
    ve::VeTexture2D* caret = TextCaret::createTexture();
    m_pNameCaret = TextCaret::attach(m_pNameField, caret);
    m_pPasswordCaret = TextCaret::attach(m_pPasswordField, caret);
    m_pPasswordField->addTextFieldEventListener(this, textfieldeventselector(LandingLayer::passwordFieldEvent));
    for (ve::ui::Widget* button : {m_pAnonyBtn, m_pRegisterBtn, m_pPlayBtn})
        button->addTouchEventListener(this, toucheventselector(LandingLayer::buttonEvent));

    SaveData& save = SaveData::instance();
    const std::string name = save.getValue(LoginModule::KEY_LOGIN_NAME);
    if (!name.empty())
        m_pNameField->setText(name);
    const std::string password = save.getValue(LoginModule::KEY_LOGIN_PW);
    if (!password.empty())
        m_pPasswordField->setText(password);
    return true;
}

void LandingLayer::onEnter()
{
    VeLayer::onEnter();
    scheduleUpdate();
}

void LandingLayer::onExit()
{
    unscheduleUpdate();
    VeLayer::onExit();
}

// No on-screen keyboard covers the form here, so it never moves out of its way: a click always
// lands in the field drawn under the pointer. Only the caret follows the editing.
void LandingLayer::nameFieldEvent(ve::VeObject*, ve::ui::TextFieldEventType type)
{
    TextCaret::follow(m_pNameField, m_pNameCaret, type);
}

void LandingLayer::passwordFieldEvent(ve::VeObject*, ve::ui::TextFieldEventType type)
{
    TextCaret::follow(m_pPasswordField, m_pPasswordCaret, type);
}

void LandingLayer::buttonEvent(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED || !m_pOwner)
        return;
    // Each of these may replace this form: nothing of it is touched afterwards.
    if (sender == m_pAnonyBtn)
        m_pOwner->showLoginPanel();
    else if (sender == m_pRegisterBtn)
        m_pOwner->showRegister();
    else if (sender == m_pPlayBtn)
        play();
}

void LandingLayer::play()
{
    const std::string name = m_pNameField->getStringValue();
    const std::string password = m_pPasswordField->getStringValue();
    if (const char* fault = AccountCheck::loginFault(name, password)) {
        SysTipLayer::showTip(fault);
        return;
    }
    const XmlServerListMap::ServerInfo server =
        XmlServerListMap::instance().getServerInfo(m_pOwner->getCurrentServer());
    setLoginAccount(name, password);
    m_bLoginSent = LoginModule::instance().beginNormalLogin(server, name, password);
}

void LandingLayer::update(float)
{
    LoginModule& login = LoginModule::instance();
    // Only the answer to this form's own login counts: the panel leaves the same code behind
    // for its enter button, and a login screen made anew must not take that for a login.
    if (!m_bLoginSent || login.getLoginStep() != 4 || !m_pOwner)
        return;
    login.setLoginStep(0);
    m_pOwner->setAccountName(m_pNameField->getStringValue());
    // Replaces this form.
    m_pOwner->showLoginPanel();
}
