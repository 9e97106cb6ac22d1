#pragma once
// The login form of the login screen: the anonymous way in, the way to the account form, and a
// login with account name and password. It starts the login module's requests and watches its
// step code each frame; the login screen that made it takes over once a login id is at hand.
#include "engine/layers/VeLayer.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Widget.h"

namespace ve {
class VeSprite;
namespace ui {
class TouchGroup;
}
} // namespace ve

class LoginLayer;

class LandingLayer : public ve::VeLayer {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/landing.json";

    static LandingLayer* create(LoginLayer* owner);

    using VeLayer::init;
    virtual bool init(LoginLayer* owner);
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    void nameFieldEvent(ve::VeObject* sender, ve::ui::TextFieldEventType type);
    void passwordFieldEvent(ve::VeObject* sender, ve::ui::TextFieldEventType type);
    void buttonEvent(ve::VeObject* sender, ve::ui::TouchEventType type);

    ve::ui::TouchGroup* getForm() const { return m_pForm; }

private:
    void play();

    LoginLayer* m_pOwner = nullptr;
    ve::ui::TextField* m_pNameField = nullptr;
    ve::ui::TextField* m_pPasswordField = nullptr;
    ve::VeSprite* m_pNameCaret = nullptr;
    ve::VeSprite* m_pPasswordCaret = nullptr;
    ve::ui::Widget* m_pAnonyBtn = nullptr;
    ve::ui::Widget* m_pRegisterBtn = nullptr;
    ve::ui::Widget* m_pPlayBtn = nullptr;
    ve::ui::TouchGroup* m_pForm = nullptr;
    bool m_bLoginSent = false;
};
