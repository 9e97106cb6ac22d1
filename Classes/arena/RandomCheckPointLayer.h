#pragma once
// The challenge ladder's random checkpoints: a draw runs a roulette over six lamps while the
// server picks the checkpoint, which then shows as a panel (picture, name, text, up to five
// enemies and five rewards) whose picture enters its map. A cooldown clock runs between
// draws; it can be cleared, and more challenges bought, with diamonds. Every button is dead
// until the layout's entrance has brought the close button in.
#include "cscommon/msg/ReportRecordWrapers.h"
#include "engine/layers/VeLayer.h"
#include "engine/ui/Widget.h"

namespace ve::ui {
class ImageView;
class Label;
} // namespace ve::ui

class RandomCheckPointLayer : public ve::VeLayer {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/suijiguanka_1.json";
    static constexpr const char* PANEL_FILE = "gameui/suijiguanka_2.json";
    static constexpr float TIME_INTERVAL = 0.2f;
    static constexpr float ROLL_INTERVAL = 0.1f;
    static constexpr int ROLL_TICKS = 18;
    static constexpr int STAMINA_OPTION = 6;
    static constexpr int VIP_RANDOM = 11;
    static constexpr int VIP_BUYPOWER = 6;
    static constexpr int ITEM_BUY_CHALLENGE = 4;
    static constexpr int LADDER_CONTEXT = -2;
    static constexpr int PANEL_Z = 500;
    // Questions and notices show above the checkpoint panel, which would otherwise cover them.
    static constexpr int TIP_Z = 510;
    static constexpr int NOTICE_Z = 600;

    struct GuankaImge {
        ve::ui::ImageView* m_pKuang = nullptr;
        ve::ui::ImageView* m_pImage = nullptr;
    };

    // Null, logged, when the layout lacks a widget the screen needs.
    static RandomCheckPointLayer* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void updateTime(float dt);
    void updateRoll(float dt);
    void switchCheckPoint();

    void menuCloseEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuTransferEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuBuyEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuClearCDEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEnterCheckPointEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onBuyChallengeResult(ve::VeObject* sender);
    void onClearCDResult(ve::VeObject* sender);
    void onBuyStaminaResult(ve::VeObject* sender);
    void onTipClosed(ve::VeObject* sender);

    bool isRolling() const { return m_bRolling; }
    bool isWaitingCheckPoint() const { return m_bWaitCheckPoint; }
    int getRollStep() const { return m_nRollStep; }
    int getCoolDown() const { return m_nCoolDown; }

private:
    bool buttonsReady() const;
    int challengePrice() const;
    void showBuyQuestion();
    void showTip(int buttons, const std::string& text, void (RandomCheckPointLayer::*answer)(ve::VeObject*));

    ve::ui::Widget* m_pBtnClose = nullptr;
    ve::ui::Widget* m_pBtnTransfer = nullptr;
    ve::ui::Widget* m_pBtnBuy = nullptr;
    ve::ui::Widget* m_pImgViolet = nullptr;
    ve::ui::Widget* m_pImgRed = nullptr;
    ve::ui::Widget* m_pImgBlue = nullptr;
    ve::ui::Widget* m_pImgGreen = nullptr;
    ve::ui::Widget* m_pImgYellow = nullptr;
    ve::ui::Widget* m_pImgCroci = nullptr;
    bool m_bRolling = false;
    int m_nRollStep = 0;
    int m_nRollCount = 0;
    bool m_bWaitCheckPoint = false;
    PBDanChallengeDataWraper m_DanChallenge;
    ve::ui::Label* m_pTimeLabel = nullptr;
    int m_nCoolDown = 0;
    ve::ui::Label* m_pChallengeNumLabel = nullptr;
    // What the player model held when the draw was sent: a checkpoint counts as drawn only once
    // the model differs from it.
    PBDanChallengeDataWraper m_drawnFrom;
    int m_nDrawnAt = 0;
};
