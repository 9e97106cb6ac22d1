#pragma once
// An overlay of the game scene for its whole run: asks whether to leave the game when the back
// key is pressed, and shows the level-up notice whenever the player's base level rises.
#include "Classes/common/TipLayer.h"
#include "engine/layers/VeLayer.h"

class QuitLayer : public ve::VeLayer {
public:
    static constexpr float CHECK_INTERVAL = 0.5f;
    // The quit question and the level notice share one z-order, so the one asked last is drawn
    // on top (and, drawn on top, is asked about a touch first).
    static constexpr int Z_LEVEL_TIP = 10;
    static constexpr int Z_QUIT_TIP = Z_LEVEL_TIP;
    // The notice is drawn over every screen, as the quit question is: asked about a touch
    // before any screen's widgets and menus.
    static constexpr int LEVEL_TIP_TOUCH_PRIORITY = TipLayer::OVERLAY_TOUCH_PRIORITY;

    static QuitLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void keyBackClicked() override;
    // The level-up check, every 0.5 s while the layer is in the scene.
    void updateInfo(float dt);

    void onQuitTipClosed(ve::VeObject* tip);
    void onLevelUpTipClosed(ve::VeObject* tip);

    bool isQuitTipShown() const { return m_bQuitTipShown; }
    bool isLevelTipShown() const { return m_bLevelTipShown; }
    int getKnownLevel() const { return m_nKnownLevel; }

private:
    bool m_bQuitTipShown = false;
    bool m_bLevelTipShown = false;
    // 0 until the first check after login.
    int m_nKnownLevel = 0;
};
