#pragma once
// The settings panel: all sound on or off; for a player logged in with an account name,
// whether the name and password are remembered on this device; for an anonymous player, the
// binding of the account to a name and password.
#include "engine/layers/VeLayer.h"
#include "engine/ui/Widget.h"

namespace ve::ui {
class Button;
class Label;
class Layout;
class TouchGroup;
} // namespace ve::ui

class SetingLayer : public ve::VeLayer {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/Seting_1.json";
    static constexpr const char* KEY_SAVE_ACCOUNT = "saveaccount";
    static constexpr float ACCOUNT_INTERVAL = 1.0f;
    // Account kinds of the login module.
    static constexpr int ACCOUNT_NAMED = 1;
    static constexpr int ACCOUNT_ANONYMOUS = 2;
    // The account form's binding mode.
    static constexpr int REGISTER_BIND = 2;

    static SetingLayer* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void updateAccountState(float dt = 0);
    void menuEventBtn(ve::VeObject* sender, ve::ui::TouchEventType type);

private:
    ve::ui::TouchGroup* m_pUILayer = nullptr;
    ve::ui::Button* m_pBtnClose = nullptr;
    ve::ui::Button* m_pBtnMusic = nullptr;
    ve::ui::Button* m_pBtnBinding = nullptr;
    ve::ui::Button* m_pBtnSave = nullptr;
    ve::ui::Label* m_pLabSave = nullptr;
    ve::ui::Label* m_pLabTip = nullptr;
    ve::ui::Label* m_pLabBinding = nullptr;
    bool m_bSaveAccount = false;
    ve::ui::Layout* m_pRoot = nullptr;
};
