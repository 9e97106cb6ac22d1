#pragma once
// The summon entry: three eggs on three tabs with the prices of a single and a ten summon, the
// pool counts, the free summon's countdown (coin and diamond eggs) and the friend points
// (friend egg). A summon press checks the price, plays the summon animation and, when it has
// run, sends the summon and opens the single or ten summon screen.
//
// The egg and the count are taken at the press: while the animation runs, the tabs and the
// summon buttons wait, so what is sent is what the player pressed and paid for.
#include "Classes/common/UIBaseGuideLayer.h"
#include "Classes/summons/SummonHero.h"

namespace ve::ui {
class ImageView;
class Label;
class LabelAtlas;
} // namespace ve::ui

class YingLingDianTypeLayerNew : public UIBaseGuideLayer {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/zhaohuan_moren.json";
    static constexpr const char* ROOT_NAME = "zhaohuan_moren.json";
    static constexpr const char* SUMMON_ACTION = "moren";
    static constexpr float TIME_INTERVAL = 0.2f;
    // Price tips stand over the money bar, whose figures they are about.
    static constexpr int Z_TIP = 100;

    // Null, logged, when the layout lacks a widget the screen needs.
    static YingLingDianTypeLayerNew* create(int type);

    using VeLayer::init;
    virtual bool init(int type);
    void onEnter() override;
    void onExit() override;

    void refreshEggType();
    void updateTime(float dt);
    void menuSummonEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuCloseEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onTipClosed(ve::VeObject* sender) {}

    int getEggType() const { return m_nEggType; }
    bool isSummonPending() const { return m_bSummonPending; }

private:
    void startSummon(bool ten);
    void sendSummon();
    int currencyHeld() const;

    SummonEggTabs m_tabs;
    ve::ui::ImageView* m_pImgOne = nullptr;
    ve::ui::ImageView* m_pImgTen = nullptr;
    ve::ui::ImageView* m_pImgConsumeOne = nullptr;
    ve::ui::ImageView* m_pImgConsumeTen = nullptr;
    ve::ui::Label* m_pLabConsumeOne = nullptr;
    ve::ui::Label* m_pLabConsumeTen = nullptr;
    ve::ui::Label* m_pLabTime = nullptr;
    ve::ui::Widget* m_pLabHou = nullptr;
    ve::ui::Widget* m_pLabXian = nullptr;
    ve::ui::Widget* m_pLabMianfei = nullptr;
    ve::ui::Widget* m_pPanelFriend = nullptr;
    ve::ui::LabelAtlas* m_pAtlasFriend = nullptr;
    ve::ui::Widget* m_pBtnClose = nullptr;

    float m_fActionTime = 0.0f;
    float m_fActionElapsed = 0.0f;
    bool m_bSummonPending = false;
    int m_nDrawType = 0;       // 0 single, 1 ten
    int m_nSummonType = 0;     // what the pending summon sends (1..5)
    int m_nEggType = 1;
};
