#pragma once
// The hero a single summon brought: the animated figure and the hero's details. From here the
// player summons again on the same egg, changes egg through the tabs, or leaves for the main
// map.
#include "Classes/common/UIBaseGuideLayer.h"
#include "Classes/summons/SummonHero.h"

class YingLingDianInfoLayer : public UIBaseGuideLayer {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/zhaohuan_2.json";
    static constexpr const char* ROOT_NAME = "zhaohuan_2.json";
    static constexpr float TIME_INTERVAL = 0.1f;

    // type: egg type 1..3; servantIndex: the hero's servant-pack slot. Null, logged, when the
    // layout lacks a widget.
    static YingLingDianInfoLayer* create(int type, int servantIndex);

    using VeLayer::init;
    virtual bool init(int type, int servantIndex);
    void onEnter() override;
    void onExit() override;

    void showServantInfo();
    void refreshEggType();
    void updateTime(float dt);
    void menuEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuTabEvent(ve::VeObject* sender, ve::ui::TouchEventType type);

    int getEggType() const { return m_nEggType; }

private:
    SummonEggTabs m_tabs;
    SummonHeroDetails m_details;
    int m_nEggType = 1;
    int m_nServantIndex = -1;
    ve::ui::Widget* m_pFigureBg = nullptr;
    ve::ui::Widget* m_pBtnClose = nullptr;
    ve::ui::Widget* m_pBtnSummonClose = nullptr;
    ve::ui::Widget* m_pBtnSummonContinue = nullptr;
};
