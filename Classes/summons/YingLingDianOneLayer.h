#pragma once
// The single summon's outcome: an opening animation, then the summoned hero as a dark
// silhouette with sparkles. Touching it reveals the hero (colour, a second burst, a shake) and
// half a second later the hero's page follows. Tabs go back to the summon entry, close to the
// main map.
#include "Classes/common/UIBaseGuideLayer.h"
#include "Classes/summons/SummonHero.h"
#include "Classes/summons/SummonResultWatch.h"
#include "engine/armature/VeArmatureAnimation.h"

#include <vector>

class YingLingDianOneLayer : public UIBaseGuideLayer {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/zhaohuan_3.json";
    static constexpr const char* ROOT_NAME = "zhaohuan_3.json";
    static constexpr const char* INTRO_FILE = "gameui/zhdt1/zhdt1.ExportJson";
    static constexpr const char* INTRO_ARMATURE = "zhdt1";
    static constexpr const char* SHOW_PARTICLES = "gameui/zhaohuan1.plist";
    static constexpr const char* REVEAL_PARTICLES = "gameui/zhaohuan2.plist";
    static constexpr float TIME_INTERVAL = 0.1f;
    static constexpr float REVEAL_DELAY = 0.5f;

    // type: the summon type sent (1..5). Null, logged, when the layout lacks a widget.
    static YingLingDianOneLayer* create(int type);

    using VeLayer::init;
    virtual bool init(int type);
    void onEnter() override;
    void onExit() override;
    // The number of the summon request this screen shows the answer of.
    void setPickRequest(unsigned short seq) { m_watch.setRequest(seq); }

    void refreshEggType();
    void updateTime(float dt);
    void showPickServant(const std::vector<unsigned int>& picked);
    void onIntroMovementEvent(ve::extension::VeArmature* armature, ve::extension::MovementEventType type,
                              const char* movementId);
    void menuEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuTabEvent(ve::VeObject* sender, ve::ui::TouchEventType type);

    int getEggType() const { return m_nEggType; }
    int getServantIndex() const { return m_nServantIndex; }
    ve::extension::VeArmature* getHeroArmature() const { return m_pHeroArmature; }

private:
    SummonEggTabs m_tabs;
    SummonResultWatch m_watch;
    int m_nEggType = 1;
    ve::ui::Widget* m_pImgBg = nullptr;
    ve::ui::Widget* m_pHeroPanel = nullptr;
    ve::ui::Widget* m_pBtnClose = nullptr;
    ve::ui::Widget* m_pLabInfo = nullptr;
    ve::ui::Widget* m_pPanelDonghua = nullptr;
    float m_fRevealElapsed = 0.0f;
    bool m_bRevealed = false;
    std::vector<unsigned int> m_vPickServant;
    int m_nServantIndex = -1;
    ve::extension::VeArmature* m_pHeroArmature = nullptr;
    ve::extension::VeArmature* m_pIntroArmature = nullptr;
};
