#pragma once
// The account form. Mode 1 registers a new account from the login screen; mode 2 binds the
// anonymous account of a player already in the game to a name and password (the settings
// screen opens it over itself, with no login screen behind it). Entries are checked here
// before anything reaches the login module; the module's step code tells when the login
// server has answered.
#include "engine/layers/VeLayer.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Widget.h"

#include <string>

namespace ve {
class VeSprite;
namespace ui {
class Label;
class TouchGroup;
} // namespace ui
} // namespace ve

class LoginLayer;

class RegisterLayer : public ve::VeLayer {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/register.json";
    static constexpr int MODE_REGISTER = 1;
    static constexpr int MODE_BIND = 2;
    static constexpr const char* BOUND_TEXT = "yong_hu_zhang_hao";

    static RegisterLayer* create(LoginLayer* owner, int mode);

    using VeLayer::init;
    virtual bool init(LoginLayer* owner, int mode);
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    void nameFieldEvent(ve::VeObject* sender, ve::ui::TextFieldEventType type);
    void passwordFieldEvent(ve::VeObject* sender, ve::ui::TextFieldEventType type);
    void confirmFieldEvent(ve::VeObject* sender, ve::ui::TextFieldEventType type);
    void buttonEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onBindTipAnswer(ve::VeObject* tip);

    // Each shows its message in "lab_returninfo" when the entry is refused.
    bool checkName();
    bool checkPassword();

    ve::ui::TouchGroup* getForm() const { return m_pForm; }
    int getMode() const { return m_nMode; }

private:
    void fieldEvent(ve::ui::TextField* field, ve::VeSprite* caret, const std::string& placeholder,
                    ve::ui::TextFieldEventType type);
    void showMessage(const char* key);
    void confirm();

    ve::VeSprite* m_pNameCaret = nullptr;
    ve::VeSprite* m_pPasswordCaret = nullptr;
    ve::VeSprite* m_pConfirmCaret = nullptr;
    LoginLayer* m_pOwner = nullptr;
    std::string m_strNamePlaceholder;
    std::string m_strPasswordPlaceholder;
    std::string m_strConfirmPlaceholder;
    ve::ui::TextField* m_pNameField = nullptr;
    ve::ui::TextField* m_pPasswordField = nullptr;
    ve::ui::TextField* m_pConfirmField = nullptr;
    ve::ui::Widget* m_pConfirmBtn = nullptr;
    ve::ui::Widget* m_pCloseBtn = nullptr;
    ve::ui::Widget* m_pCloseProtocolBtn = nullptr;
    ve::ui::Label* m_pMessage = nullptr;
    ve::ui::Widget* m_pProtocolLabel = nullptr;
    ve::ui::Widget* m_pProtocolImage = nullptr;
    std::string m_strName;
    std::string m_strPassword;
    std::string m_strPasswordAgain;
    int m_nMode = MODE_REGISTER;
    ve::ui::TouchGroup* m_pForm = nullptr;
    bool m_bRequestSent = false;
};
