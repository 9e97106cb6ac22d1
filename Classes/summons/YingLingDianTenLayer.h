#pragma once
// The ten summon's outcome: after an opening animation the summoned heroes fly out of the
// finish button as cards along one ellipse, each to its own place. Touching a card colours its
// figure and brings it forward with the hero's details; touching the background puts it back.
// The finish button (back to the summon entry) works once every card has landed and while no
// card is shown or on its way back. A card in flight (flying out, coming forward or going back)
// takes no part in a tap, so nothing a tap reaches acts on it mid-way.
//
// The screen waits for its own summon's result however late it comes, shows as many cards as
// the result holds, and never shows a result left over from an earlier summon.
#include "Classes/summons/SummonHero.h"
#include "Classes/summons/SummonResultWatch.h"
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/layers/VeLayer.h"
#include "engine/ui/Widget.h"

#include <vector>

namespace ve::ui {
class TouchGroup;
}

class YingLingDianTenLayer : public ve::VeLayer {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/zhaohuan_4.json";
    static constexpr const char* ACTION_FILE = "zhaohuan_4.json";
    static constexpr const char* INTRO_FILE = "gameui/zhdt1/zhdt1.ExportJson";
    static constexpr const char* INTRO_ARMATURE = "zhdt1";
    static constexpr float TIME_INTERVAL = 0.1f;
    static constexpr int CARD_NUM = 10;
    static constexpr int TAG_FIGURE = 100;
    static constexpr float ORBIT_A = 300.0f;
    static constexpr float ORBIT_C = 270.0f;

    // type: the summon type sent (1..3; 4 and 5 count as 1 and 2). Null, logged, when the
    // layout lacks a widget.
    static YingLingDianTenLayer* create(int type);

    using VeLayer::init;
    virtual bool init(int type);
    void onEnter() override;
    void onExit() override;
    // The number of the summon request this screen shows the answer of.
    void setPickRequest(unsigned short seq) { m_watch.setRequest(seq); }

    void refreshEggType();
    void updateTime(float dt);
    void showPickServants(const std::vector<unsigned int>& picked);
    void onIntroMovementEvent(ve::extension::VeArmature* armature, ve::extension::MovementEventType type,
                              const char* movementId);
    void onCardRevealed(int cardNumber);
    void enableFinishButton();
    void showServantInfo(int packIndex);
    void menuEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuTabEvent(ve::VeObject* sender, ve::ui::TouchEventType type);

    int getEggType() const { return m_nEggType; }
    int getShowCard() const { return m_nShowCard; }
    // Card i (1..10) is the widget "img_yingling" + (i + 1).
    ve::ui::Widget* getCard(int i) const { return m_pCard[i - 1]; }
    ve::ui::Widget* getFinishButton() const { return m_pBtnFinish; }

private:
    void onRevealTintDone();
    void startCardAction(const char* suffix, int cardNumber);
    int cardNumberOf(ve::VeObject* sender) const;

    SummonEggTabs m_tabs;
    SummonHeroDetails m_details;
    SummonResultWatch m_watch;
    ve::ui::TouchGroup* m_pGroup = nullptr;
    int m_nEggType = 1;
    std::vector<unsigned int> m_vPickServant;
    float m_fActionTime = 0.0f;
    float m_fActionElapsed = 0.0f;
    bool m_bActionRunning = false;
    bool m_bCanTouch = true;
    float m_fAngleFactor[CARD_NUM] = {};
    ve::ui::Widget* m_pCard[CARD_NUM] = {};
    int m_nShowCard = -1;
    int m_nRevealingCard = -1;
    int m_nRaisedCard = -1;
    int m_nRaisedZOrder = 0;
    ve::ui::Widget* m_pImgBg = nullptr;
    ve::ui::Widget* m_pBtnClose = nullptr;
    ve::ui::Widget* m_pBtnFinish = nullptr;
    ve::ui::Widget* m_pPanelDonghua = nullptr;
    ve::extension::VeArmature* m_pIntroArmature = nullptr;
    bool m_bIntroDone = false;
    bool m_bResultShown = false;
    bool m_bCardsLanded = false;
};
