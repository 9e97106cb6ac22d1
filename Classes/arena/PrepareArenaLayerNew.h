#pragma once
// The arena's main screen: three panels of one layout, one shown at a time. The info panel
// shows the player's arena standing, a battle array with its heads, runes and fight power, the
// day's challenges and the inspires, and sends the weak and strong challenges; the score panel
// lists the prizes the arena score unlocks; the ring panel shows a held ring's earnings and the
// fights against its holder. Everything shown is re-read from the player model five times a
// second; a challenge's result switches to the pre-challenge screen.
#include "cscommon/msg/ReportRecordWrapers.h"
#include "cscommon/table/ScoreShopTable.h"
#include "engine/layers/VeLayer.h"
#include "engine/ui/Widget.h"

#include <vector>

namespace ve::ui {
class Button;
class ImageView;
class Label;
class ScrollView;
class TouchGroup;
} // namespace ve::ui

class ScreenLayout;

class PrepareArenaLayerNew : public ve::VeLayer {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/jingjichang_2.json";
    static constexpr float REFRESH_INTERVAL = 0.2f;
    static constexpr int PANEL_INFO = 0;
    static constexpr int PANEL_RING = 1;
    static constexpr int PANEL_SCORE = 2;
    static constexpr int FORMATION_COUNT = 5;
    static constexpr int MAX_REPORT_ROWS = 5;
    static constexpr int VIP_ARENA = 12;
    static constexpr int ROW_GAP = 10;

    struct ScoreShopItem {
        ScoreShopElement element;
        ve::ui::Widget* widget = nullptr;
    };

    // Null, logged, when the layout lacks a widget the screen needs.
    static PrepareArenaLayerNew* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void showPanel(int n);
    int getFormationIndex() const { return m_nFormation; }
    bool isWaitingChallenge() const { return m_bWaitChallenge; }

    void menuEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void updateState(float dt);

    void initInfoPanel();
    void showFormation();
    void refreshInfoPanel();
    void initScorePanel();
    ScoreShopItem createScoreShopItem(const ScoreShopElement& element);
    void refreshScorePanel();
    void GetItemPrize(ve::VeObject* sender, ve::ui::TouchEventType type);
    void initRingPanel();
    void refreshRingPanel();

    void showBuyChallengeTip();
    void onBuyChallengeTip(ve::VeObject* sender);
    void showEhanceLifeTip();
    void onEhanceLifeTip(ve::VeObject* sender);
    void showEhanceAtkTip();
    void onEhanceAtkTip(ve::VeObject* sender);

    const std::vector<ScoreShopItem>& getScoreShopItems() const { return m_vScoreShopItems; }
    size_t getReportRowCount() const { return m_vReportRows.size(); }

private:
    void challenge(bool weak);
    void showInspireTip(int priceRow, const char* key, void (PrepareArenaLayerNew::*answer)(ve::VeObject*));
    void listen(ve::ui::Widget* button);

    bool m_bWaitChallenge = false;
    bool m_bWeakChallenge = false;
    int m_nFormation = 0;
    bool m_bShowInfo = true;
    bool m_bShowScore = false;
    bool m_bShowRing = false;
    std::vector<ScoreShopItem> m_vScoreShopItems;
    std::vector<PBBattleReportWraper> m_vReports;
    std::vector<ve::ui::Widget*> m_vReportRows;

    ve::ui::TouchGroup* m_pGroup = nullptr;
    // info panel
    ve::ui::ImageView* m_pHeads[10] = {};
    ve::ui::ImageView* m_pRunes[4] = {};
    ve::ui::Label* m_pFormation = nullptr;
    ve::ui::Label* m_pFightPower = nullptr;
    ve::ui::Widget* m_pPanelInfo = nullptr;
    ve::ui::Widget* m_pPanelScore = nullptr;
    ve::ui::Widget* m_pPanelRing = nullptr;
    ve::ui::Label* m_pChallengeTimes = nullptr;
    ve::ui::Label* m_pEhanceLife = nullptr;
    ve::ui::Label* m_pEhanceAtk = nullptr;
    ve::ui::Label* m_pEhanceTime = nullptr;
    ve::ui::Button* m_pChallengeStrong = nullptr;
    ve::ui::Button* m_pChallengeWeak = nullptr;
    ve::ui::Button* m_pReportInfo = nullptr;
    ve::ui::Label* m_pTitle = nullptr;
    ve::ui::Label* m_pRecord = nullptr;
    ve::ui::Label* m_pLost = nullptr;
    ve::ui::Label* m_pPrestige = nullptr;
    ve::ui::Label* m_pIntegral = nullptr;
    ve::ui::Label* m_pOwnTime = nullptr;
    ve::ui::Label* m_pNoOwn = nullptr;
    ve::ui::Label* m_pOwning = nullptr;
    // score panel
    ve::ui::ScrollView* m_pScoreList = nullptr;
    ve::ui::Widget* m_pScoreTemplate = nullptr;
    // ring panel
    ve::ui::ScrollView* m_pRingList = nullptr;
    ve::ui::Widget* m_pReportTemplate = nullptr;
    ve::ui::Label* m_pRingLife = nullptr;
    ve::ui::Label* m_pRingAtk = nullptr;
    ve::ui::Label* m_pRingCoins = nullptr;
    ve::ui::Label* m_pRingLeft = nullptr;
};
