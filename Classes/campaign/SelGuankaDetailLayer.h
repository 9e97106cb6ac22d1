#pragma once
// The checkpoint list of one chapter ("gameui/jiaowai_xiaoditu.json"): a row per checkpoint,
// the easy, normal and elite tabs, and a panel on the selected checkpoint (name, stamina cost,
// fights left today, rewards, coins and experience, cleared or not). A challenge gathers the
// friends' assist summaries, shows the friend assistance screen over the list and then hosts the
// campaign battle; after it a fresh list replaces this one. A sweep shows the server's prize in
// the sweep result.
#include "Classes/common/UIBaseGuideLayer.h"
#include "cscommon/msg/PlayerRecordWrapers.h"
#include "cscommon/table/CheckpointTable.h"

#include <cstdint>
#include <map>
#include <vector>

class CheckPointItem;
class GuanKaFriendAssistLayer;
class MyMainTaskBattleLayer;
class SaoDangLayer;
struct BattleState;

namespace ve::ui {
class Button;
class ImageView;
class Label;
class ListView;
} // namespace ve::ui

class SelGuankaDetailLayer : public UIBaseGuideLayer {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/jiaowai_xiaoditu.json";
    static constexpr const char* ROOT_NAME = "jiaowai_xiaoditu.json";
    static constexpr const char* PREVIEW_PARTICLES = "gameui/yingling.plist";
    static constexpr float ASSIST_INTERVAL = 0.2f;
    static constexpr float COOL_DOWN = 1.0f;
    static constexpr int EASY_FIGHT_LIMIT = 100;
    static constexpr int FIGHT_PRICE_OPTION = 26;
    // The buy tip's text is cut to this many bytes (on a character boundary).
    static constexpr size_t MAX_TIP_TEXT = 99;
    static constexpr int Z_ASSIST = 3;
    static constexpr int Z_BATTLE = 10000;
    static constexpr int Z_POPUP = 100;
    static constexpr int Z_ACTIVE_TIP = 200;

    struct Litter {
        ve::ui::ImageView* pImage = nullptr;
        ve::ui::ImageView* pKuang = nullptr;
    };

    // Null, logged, when a layout lacks a widget.
    static SelGuankaDetailLayer* create(int chapter);

    using UIBaseGuideLayer::init;
    virtual bool init(int chapter);
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    void selectType(int difficulty, int section);
    int getChapter() const { return m_nChapter; }
    int getSection() const { return m_nSelSection; }
    int getType() const { return m_Type; }
    void finishSweep() { m_bSweeping = false; }

    void setshowFriendAssistLayer(bool show);
    void showCheckPointmessage();
    void refreshCheckPoints(int section);
    void scrollToSelection();
    void startBattle(BattleState state, const PBPlayerSummaryInfoWraper& info, bool isFriend);
    void backFromBattle();
    void updateAssistInfo(float dt);

    void menuJiandanEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuPutongEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuJingyingEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuCloseEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuSelectEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuChallengeEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuSweepEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onTipClosed(ve::VeObject* sender);
    void callbackBuyTip(ve::VeObject* sender);
    void callbackBuyDiamond(ve::VeObject* sender);

    const std::vector<CheckPointItem*>& getRows() const { return m_vItem; }
    GuanKaFriendAssistLayer* getFriendAssistLayer() const { return m_pFriendAssistLayer; }
    MyMainTaskBattleLayer* getBattleLayer() const { return m_pBattleLayer; }
    SaoDangLayer* getSaoDangLayer() const { return m_pSaoDangLayer; }
    ve::ui::ListView* getListView() const { return m_pListView; }

    // The buy tip's text: the table text with price, bought and allowed, cut to the limit.
    static std::string buyTipText(const std::string& format, int price, int bought, int allowed);

private:
    struct FightCount {
        int cost = 0;
        int used = 0;
        int limit = 0;
    };
    FightCount fightCount() const;
    void showBuyTip();
    void showActiveTip(const char* key);
    void openList(int chapter, int difficulty, int section);

    std::vector<Litter> m_vLitter;
    GuanKaFriendAssistLayer* m_pFriendAssistLayer = nullptr;
    MyMainTaskBattleLayer* m_pBattleLayer = nullptr;
    SaoDangLayer* m_pSaoDangLayer = nullptr;
    int m_nChapter = 0;
    int m_nSelSection = 0;
    int m_Type = 1;
    std::vector<CheckpointElement> m_vCheckpoint;
    ve::ui::ListView* m_pListView = nullptr;
    ve::ui::Label* m_pNoPassLabel = nullptr;
    ve::ui::Label* m_pPassLabel = nullptr;
    // What a locked checkpoint waits for; hidden on an open one.
    ve::ui::Label* m_pLockReason = nullptr;
    ve::ui::Label* m_pCoinLabel = nullptr;
    ve::ui::Label* m_pExpLabel = nullptr;
    std::vector<CheckPointItem*> m_vItem;
    ve::ui::Button* m_pBtnJiandan = nullptr;
    ve::ui::Button* m_pBtnPutong = nullptr;
    ve::ui::Button* m_pBtnJingying = nullptr;
    ve::ui::ImageView* m_pFrame = nullptr;
    ve::ui::ImageView* m_pBottom = nullptr;
    ve::ui::Label* m_pNameLabel = nullptr;
    bool m_bSweeping = false;
    ve::ui::ImageView* m_pEffect = nullptr;
    ve::ui::Label* m_pPhysicalLabel = nullptr;
    ve::ui::Label* m_pFightNumLabel = nullptr;
    // Friends asked in this batch and the summaries received, by the full 64-bit player id.
    std::vector<int64_t> m_vAssistRequest;
    std::vector<unsigned short> m_vAssistSeq;
    std::map<int64_t, PBPlayerSummaryInfoWraper> m_mapAssistInfo;
    bool m_bWaitAssist = false;
    bool m_bFinishedBefore = false;
    float m_fCoolDown = 0;
};
