#pragma once
// The friend assistance screen before a campaign battle ("gameui/jiaowai_zhuzhen.json"): the
// active battle team on six field slots, assist cards (friends first, then up to five strangers
// drawn from the assist candidates); a chosen card's captain joins the field, heroes are
// rearranged by dragging. It ends in a state its owner, the checkpoint list, reads each frame:
// go to battle (the arrangement saved) or closed. It never removes itself.
#include "Classes/common/UIBaseGuideLayer.h"
#include "cscommon/msg/PlayerRecordWrapers.h"

#include <cstdint>
#include <map>
#include <vector>

class FriendAssistWidget;

namespace ve::ui {
class ImageView;
class ListView;
} // namespace ve::ui

class GuanKaFriendAssistLayer : public UIBaseGuideLayer {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/jiaowai_zhuzhen.json";
    static constexpr const char* ROOT_NAME = "jiaowai_zhuzhen.json";
    static constexpr const char* SLOT_IMAGE = "gameui/bottom_7.png";
    static constexpr int STRANGER_DRAWS = 5;
    static constexpr float MOVE_BACK = 0.1f;
    static constexpr int Z_HEAD = 10;
    static constexpr int Z_DRAGGED = 100;

    enum State { CHOOSING = 0, GO_TO_BATTLE = 1, CLOSED = 2 };

    struct ServantPos {
        PBPlayerServantCoreWraper servant;   // id type -1: an empty slot
        int packIndex = -1;                  // the player's own hero; -1 for the assisting captain
        bool isFriend = false;               // the assisting player's captain
        ve::ui::ImageView* image = nullptr;  // its head on the slot, a child of the layer
    };

    // Assist summaries by the friend's player id. Null, logged, when the layout lacks a widget.
    static GuanKaFriendAssistLayer* create(std::map<int64_t, PBPlayerSummaryInfoWraper> friends);

    using UIBaseGuideLayer::init;
    virtual bool init(std::map<int64_t, PBPlayerSummaryInfoWraper> friends);
    bool touchBegan(ve::VeTouch* touch, ve::VeEvent* event) override;
    void touchMoved(ve::VeTouch* touch, ve::VeEvent* event) override;
    void touchEnded(ve::VeTouch* touch, ve::VeEvent* event) override;

    int getState() const { return m_nState; }
    // The ten fighters: the six slots in order (a default servant on an empty one), then the
    // active array's four backups.
    std::vector<PBPlayerServantCoreWraper> getBattleServants() const;
    // The chosen card's summary; player id -1 with none chosen.
    PBPlayerSummaryInfoWraper getAssistFriendInfo() const;
    bool isFriendAssist() const;
    static bool isMyFriend(int64_t playerId);

    const std::vector<ServantPos>& getSlots() const { return m_vServantPos; }
    const std::vector<ve::VePoint>& getSlotPositions() const { return m_vPos; }
    const std::map<int64_t, FriendAssistWidget*>& getCards() const { return m_mapFriendWidget; }

    // Choosing the card of this key (what a tap on it does).
    void chooseCard(int64_t key);

    void menuBattleEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuCloseEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuFriendEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onTipCallback(ve::VeObject* sender);

private:
    FriendAssistWidget* addCard(const PBPlayerSummaryInfoWraper& info, bool isFriend);
    ve::ui::ImageView* addHead(const PBPlayerServantCoreWraper& servant, const ve::VePoint& at);
    void showText(const std::string& text);

    std::vector<ve::VePoint> m_vPos;
    std::vector<ServantPos> m_vServantPos;
    int m_nDragIndex = -1;
    PBBattleArrayWraper m_BattleArray;
    int m_nActiveArray = 0;
    int m_nCaptain = -1;
    int m_nState = CHOOSING;
    int64_t m_nSelFriend = -1;
    bool m_bHasSelection = false;
    ve::ui::ListView* m_pListView = nullptr;
    std::map<int64_t, FriendAssistWidget*> m_mapFriendWidget;
    std::vector<int> m_vBattleChar;
};
