#pragma once
// The one scene the director runs. Its initialisation opens the local stores, starts the logic
// frame and every feature module, loads the static tables, adds the permanent overlays and
// shows the first screen; every later screen replaces the active layer inside this scene.
#include "engine/layers/VeLayer.h"
#include "engine/layers/VeScene.h"

#include <functional>
#include <string>

class GameMainScene : public ve::VeScene {
public:
    static constexpr int Z_BACKGROUND = 0;
    static constexpr int Z_ACTIVE_LAYER = 1;
    static constexpr int Z_WAIT = 6;
    static constexpr int Z_SYS_TIP = 7;
    static constexpr int Z_QUIT = 8;
    // The money bar sits on a screen just above what the screen builds in its init (its own
    // layouts, at z-order 2 at most) and under every pop-up and tip opened on it later (z-order
    // 2 and up, and the same z-order draws in the order added), so a pop-up dims and covers it.
    static constexpr int Z_MONEY_BAR = 2;

    // Null when the scene or its data cannot be set up; the cause has been shown and logged.
    static GameMainScene* create();
    ~GameMainScene() override;

    bool init() override;
    bool initData();
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // Replaces the shown screen (ignored until the data are set up). The money bar joins the
    // new screen once its screen exists. A null screen (one whose init failed) is logged and
    // the current screen stays.
    static void switchActiveLayer(ve::VeLayer* pLayer, bool withMoneyBar);
    static ve::VeLayer* getActiveLayer();
    static ve::VeNode* getBackgroundNode();
    // The overlay that holds the system tips.
    static ve::VeNode* getSysTipOverlay();
    static GameMainScene* instance() { return s_pInstance; }
    // The login screen (logo first, the remembered server); a placeholder naming it when it
    // cannot open.
    static ve::VeLayer* createLoginLayer();
    // Where the game connection's reconnect takes the player once the server took the login
    // again: character creation (no money bar) or the main map, the backdrop shown.
    static void showAfterReconnect(bool characterCreation);

    // Ends the game at the player's wish. The program's shell leaves its frame loop, ends the
    // director and returns normally, so every store is written on the way out; it installs
    // how through the handler. Without one the process asks itself to terminate, which the
    // shell handles the same way.
    static void quitGame();
    static void setQuitHandler(std::function<void()> handler);

    bool isDataReady() const { return m_bInitData; }
    // Why start-up failed, empty when it did not.
    const std::string& getFailure() const { return m_strFailure; }

private:
    bool fail(const std::string& cause);

    static GameMainScene* s_pInstance;

    ve::VeLayer* m_pActiveLayer = nullptr;
    bool m_bInitData = false;
    bool m_bStarted = false;   // the first update has come
    ve::VeNode* m_pBackground = nullptr;
    ve::VeNode* m_pSysTip = nullptr;
    std::string m_strFailure;
};
