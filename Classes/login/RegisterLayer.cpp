/*
 * Runs the account form. init loads the layout, finds its widgets and wires the three text fields
 * and four buttons to this layer's handlers. Confirming checks the name, then the password,
 * through AccountCheck and shows any refusal text on the form. Only then does it ask the login
 * module to register (against the owner's chosen server) or to bind (against the saved game server
 * and the current player id). m_bRequestSent marks that a request is out, and update polls the
 * login module's step every frame while it is set. In bind mode, step 8 renames the character,
 * shows a tip and clears the saved anonymous id; answering the tip stores the account and removes
 * the form.
 */
#include "Classes/login/RegisterLayer.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/common/UITipLayer.h"
#include "Classes/common/UIUtil.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/SaveData.h"
#include "Classes/core/XmlServerListMap.h"
#include "Classes/login/AccountCheck.h"
#include "Classes/login/LoginLayer.h"
#include "Classes/login/TextCaret.h"
#include "Classes/modules/LoginModule.h"
#include "Classes/modules/PlayerModule.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/render/VeSprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/TouchGroup.h"

#include <cstdint>

// Owner may be null, as the screen slot passes it. In register mode with no owner, confirm and
// close do nothing and update never hands the account back.
RegisterLayer* RegisterLayer::create(LoginLayer* owner, int mode) { return createNode<RegisterLayer>(owner, mode); }

bool RegisterLayer::init(LoginLayer* owner, int mode)
{
    if (!VeLayer::init())
        return false;
    // Any mode other than MODE_REGISTER takes the binding path in confirm and the remove path on
    // close, but update's step-8 branch needs MODE_BIND exactly.
    m_nMode = mode;
    m_pOwner = owner;
    ScreenLayout layout;
    // A null group means the layout could not be loaded, and init fails.
    m_pForm = layout.loadIntoNewGroup(this, LAYOUT_FILE);
    if (!m_pForm)
        return false;
    m_pNameField = layout.find<ve::ui::TextField>("tex_name");
    m_pPasswordField = layout.find<ve::ui::TextField>("tex_pw");
    m_pConfirmField = layout.find<ve::ui::TextField>("tex_pwConform");
    m_pMessage = layout.find<ve::ui::Label>("lab_returninfo");
    m_pProtocolLabel = layout.find<ve::ui::Widget>("lab_protocol");
    m_pConfirmBtn = layout.find<ve::ui::Widget>("btn_confirm");
    m_pCloseBtn = layout.find<ve::ui::Widget>("btn_close");
    m_pCloseProtocolBtn = layout.find<ve::ui::Widget>("btn_close_protocol");
    m_pProtocolImage = layout.find<ve::ui::Widget>("img_protocol");
    // Checked once after all nine lookups; everything below dereferences these widgets with no
    // further null check.
    if (!layout.ok())
        return false;

    // The layout's placeholders are kept because fieldEvent blanks a field's placeholder while it
    // is being edited empty and must put the original back afterwards.
    m_strNamePlaceholder = m_pNameField->getPlaceHolder();
    m_strPasswordPlaceholder = m_pPasswordField->getPlaceHolder();
    m_strConfirmPlaceholder = m_pConfirmField->getPlaceHolder();
    m_pNameField->addTextFieldEventListener(this, textfieldeventselector(RegisterLayer::nameFieldEvent));
    // One caret texture is shared by all three carets.
    ve::VeTexture2D* caret = TextCaret::createTexture();
    m_pNameCaret = TextCaret::attach(m_pNameField, caret);
    m_pPasswordCaret = TextCaret::attach(m_pPasswordField, caret);
    m_pPasswordField->addTextFieldEventListener(this, textfieldeventselector(RegisterLayer::passwordFieldEvent));
    m_pConfirmCaret = TextCaret::attach(m_pConfirmField, caret);
    m_pConfirmField->addTextFieldEventListener(this, textfieldeventselector(RegisterLayer::confirmFieldEvent));
    m_pMessage->setText("");
    // All four buttons share buttonEvent, which tells them apart by sender.
    for (ve::ui::Widget* button : {m_pProtocolLabel, m_pConfirmBtn, m_pCloseBtn, m_pCloseProtocolBtn})
        button->addTouchEventListener(this, toucheventselector(RegisterLayer::buttonEvent));
    // The protocol image starts disabled; the protocol label enables it and its close button
    // disables it again.
    m_pProtocolImage->setEnabled(false);
    return true;
}

void RegisterLayer::onEnter()
{
    VeLayer::onEnter();
    // update polls the login step only while the form is on screen; onExit stops it before the
    // base class exits.
    scheduleUpdate();
}

void RegisterLayer::onExit()
{
    unscheduleUpdate();
    VeLayer::onExit();
}

// No on-screen keyboard covers the form here, so it never moves out of its way: a click always
// lands in the field drawn under the pointer. An empty field being edited shows no placeholder.
void RegisterLayer::fieldEvent(ve::ui::TextField* field, ve::VeSprite* caret, const std::string& placeholder,
                               ve::ui::TextFieldEventType type)
{
    TextCaret::follow(field, caret, type);
    // Empty means the first character is the terminator. Attaching to an empty field blanks its
    // placeholder, and detaching while still empty restores the stored one. Other events, or a
    // non-empty field, only move the caret.
    const bool empty = field->getStringValue()[0] == '\0';
    if (empty && type == ve::ui::TEXT_FIELD_KEYBOARD_ATTACHED)
        field->setPlaceHolder("");
    else if (empty && type == ve::ui::TEXT_FIELD_KEYBOARD_DETACHED)
        field->setPlaceHolder(placeholder);
}

void RegisterLayer::nameFieldEvent(ve::VeObject*, ve::ui::TextFieldEventType type)
{
    fieldEvent(m_pNameField, m_pNameCaret, m_strNamePlaceholder, type);
}

void RegisterLayer::passwordFieldEvent(ve::VeObject*, ve::ui::TextFieldEventType type)
{
    fieldEvent(m_pPasswordField, m_pPasswordCaret, m_strPasswordPlaceholder, type);
}

void RegisterLayer::confirmFieldEvent(ve::VeObject*, ve::ui::TextFieldEventType type)
{
    fieldEvent(m_pConfirmField, m_pConfirmCaret, m_strConfirmPlaceholder, type);
}

// The key is looked up in the UI text table; AccountCheck's fault values arrive here as such keys.
void RegisterLayer::showMessage(const char* key) { m_pMessage->setText(UITextTableUtil::instance()->getText(key)); }

bool RegisterLayer::checkName()
{
    // Stored even when refused; confirm and update send and reuse this stored copy rather than
    // rereading the field.
    m_strName = m_pNameField->getStringValue();
    if (const char* fault = AccountCheck::nameFault(m_strName)) {
        showMessage(fault);
        return false;
    }
    return true;
}

bool RegisterLayer::checkPassword()
{
    // Both entries are stored before AccountCheck judges them together, so a refused pair still
    // overwrites the stored copies.
    m_strPassword = m_pPasswordField->getStringValue();
    m_strPasswordAgain = m_pConfirmField->getStringValue();
    if (const char* fault = AccountCheck::passwordFault(m_strPassword, m_strPasswordAgain)) {
        showMessage(fault);
        return false;
    }
    return true;
}

void RegisterLayer::buttonEvent(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    // Only the end of a touch acts.
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    // Register mode with an owner returns to the owner's landing view, and bind mode removes this
    // layer. Register mode with no owner does nothing.
    if (sender == m_pCloseBtn) {
        // Either way this form goes: nothing of it is touched afterwards.
        if (m_nMode == MODE_REGISTER && m_pOwner)
            m_pOwner->showLanding();
        else if (m_nMode != MODE_REGISTER)
            removeFromParentAndCleanup(true);
    } else if (sender == m_pProtocolLabel) {
        m_pProtocolImage->setEnabled(true);
    } else if (sender == m_pCloseProtocolBtn) {
        m_pProtocolImage->setEnabled(false);
    } else if (sender == m_pConfirmBtn) {
        confirm();
    }
}

void RegisterLayer::confirm()
{
    // The login server's answers carry no request number, so the wait overlay cannot hold this
    // form's presses: while what it sent is unanswered, a press sends nothing more.
    if (m_bRequestSent && LoginModule::instance().getWaitState() == LoginModule::WAIT_LOGIN_SERVER)
        return;
    // The name is checked first, so a bad name shows its message and the password is neither
    // checked nor stored this time.
    if (!checkName() || !checkPassword())
        return;
    // Register mode uses the server currently chosen on the owning login screen.
    if (m_nMode == MODE_REGISTER) {
        if (!m_pOwner)
            return;
        const XmlServerListMap::ServerInfo server =
            XmlServerListMap::instance().getServerInfo(m_pOwner->getCurrentServer());
        // The flag takes what beginRegister returns. A request that was not sent leaves later
        // presses free and update idle.
        m_bRequestSent = LoginModule::instance().beginRegister(server, m_strName, m_strPassword);
        return;
    }
    // Binding uses the game server remembered in saved data; with none saved, the press does
    // nothing.
    const std::string serverName = SaveData::instance().getValue(LoginModule::KEY_GAME_SERVER);
    if (serverName.empty())
        return;
    const XmlServerListMap::ServerInfo server = XmlServerListMap::instance().getServerInfo(serverName);
    // The id is cut to its low 32 bits and read back as a signed int, so a value whose low 32 bits
    // are 4294967295 comes out as -1.
    const auto userId = static_cast<int>(static_cast<uint32_t>(LogicPlayer::instance().getPlayerId()));
    // The account is renamed only once the binding has been accepted (see update).
    m_bRequestSent = LoginModule::instance().bindRegister(server, m_strName, m_strPassword, userId);
}

// Runs every frame but acts only after a request has gone out. The step codes 2 and 8 are the
// login module's, compared here as plain numbers.
void RegisterLayer::update(float)
{
    LoginModule& login = LoginModule::instance();
    const int step = login.getLoginStep();
    if (!m_bRequestSent)
        return;
    // Step 2 counts only in register mode with an owner; in any other case the frame falls through
    // to the step-8 check.
    if (step == 2 && m_nMode == MODE_REGISTER && m_pOwner) {
        // Showing the panel frees this form: what follows uses copies.
        LoginLayer* owner = m_pOwner;
        const std::string name = m_strName;
        const std::string password = m_strPassword;
        owner->showLoginPanel();
        setLoginAccount(name, password);
        owner->setAccountName(name);
        return;
    }
    if (step == 8 && m_nMode == MODE_BIND) {
        // The flag and the module's step are reset first, so later frames see step 0 and no
        // request, and this branch runs once per binding.
        m_bRequestSent = false;
        login.setLoginStep(0);
        // The player keeps the character's sex; only the name follows the account.
        PlayerModule::instance().requestRenameNickName(m_strName, LogicPlayer::instance().getSex());
        // The tip goes into the form's touch group at z-order 200. If it cannot be created, the
        // form stays and nothing calls onBindTipAnswer.
        if (UITipLayer* tip = UITipLayer::createTip(UITipLayer::BUTTONS_CONFIRM,
                                                    UITextTableUtil::instance()->getText(BOUND_TEXT),
                                                    CallbackListener(this, &RegisterLayer::onBindTipAnswer)))
            m_pForm->addChild(tip, 200);
        // The anonymous id is cleared and saved at once; a failed write is only logged, and the
        // flow goes on.
        SaveData::instance().setStringValue(LoginModule::KEY_ANONYMOUS_ID, "");
        if (!SaveData::instance().save())
            GAME_LOG("save.xml could not be written after the binding");
    }
}

// Runs when the bound-account tip is answered. The stored name and password, not the fields,
// become the login account, and the form removes itself last because nothing of it is used
// afterwards.
void RegisterLayer::onBindTipAnswer(ve::VeObject*)
{
    setLoginAccount(m_strName, m_strPassword);
    saveLoginAccount();
    removeFromParentAndCleanup(true);
}
