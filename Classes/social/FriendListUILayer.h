#pragma once
// The friends screen: the friend list (give stamina, fetch the stamina friends gave), the
// applications (accept, buying friend places when full, reject) and a delete view of the friend
// list. Friend data lives in the player model and is re-read every 0.2 s; rows are built from
// the answers to player-information requests, five at a time as the lists are scrolled, each in
// the list of the player it names, whichever tab shows when it arrives.
//
// Accepting beyond the places waits for the purchase: the applications go out only once every
// purchase request was acknowledged and the player data shows the places they bought.
#include "Classes/common/EmptyListNote.h"
#include "Classes/social/FriendWidget.h"
#include "cscommon/msg/ReportRecordWrapers.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TouchGroup.h"

#include <map>
#include <set>
#include <vector>

namespace ve::ui {
class Button;
class Label;
class ListView;
} // namespace ve::ui

class FriendListUILayer : public ve::ui::TouchGroup {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/friendlist.json";
    static constexpr int ROWS_PER_REQUEST = 5;
    static constexpr int ACTION_GIVEN = 1;
    static constexpr int ACTION_FETCHED = 2;
    static constexpr int ACTION_TO_FETCH = 4;
    // The price-table row of one pack of friend places, and the purchase's item type.
    static constexpr int PRICE_ROW_FRIEND_PACK = 7;
    static constexpr short ITEM_FRIEND_PACK = 5;
    // What the lists say while the player has no friend and no friend request.
    static constexpr const char* EMPTY_FRIENDS_KEY = "mei_you_hao_you";
    static constexpr const char* EMPTY_REQUESTS_KEY = "mei_you_hao_you_shen_qing";
    // Give, Delete, Accept or Reject pressed with nobody ticked in its list.
    static constexpr const char* NONE_CHOSEN_KEY = "qing_xian_xuan_ze_hao_you_shen_qing";

    static FriendListUILayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void menuEventFriendTab(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventApplyTab(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventDeleteTab(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventGive(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventDelete(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventAccept(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventReject(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventBack(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventFetch(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onFriendListScroll(ve::VeObject* sender, ve::ui::ScrollviewEventType type);
    void onApplyListScroll(ve::VeObject* sender, ve::ui::ScrollviewEventType type);

    void loadFriendData(float dt);
    void updatePlayerInfo(float dt);
    void refreshFriendButtons(float dt);
    void removeStaleRows(float dt);
    void waitFriendPurchase(float dt);

    void onTipClosed(ve::VeObject* tip);
    void onBuyFriendLimitTipClosed(ve::VeObject* tip);

    // What tests and the scripted runs read.
    const std::map<int64_t, FriendWidget*>& getFriendRows() const { return m_mapFriendRows; }
    const std::map<int64_t, FriendWidget*>& getApplyRows() const { return m_mapApplyRows; }
    int getFriendMax() const { return m_nFriendMax; }
    bool isBuyingPlaces() const { return !m_vPurchaseSeqs.empty(); }

private:
    void showFriendTab();
    void showApplyTab();
    void showDeleteTab();
    void requestFriendInfos();
    void requestApplyInfos();
    void requestMoreFriendInfos();
    void requestMoreApplyInfos();
    bool isFriendListed(int64_t playerId) const;
    bool isApplicantListed(int64_t playerId) const;
    // A row for the player of the answer in the friend list or the requests, unless it has one.
    void addRow(const SCPlayerInfoWraper& info, bool asFriend);
    static bool compareFetchable(const PBFriendDataWraper& a, const PBFriendDataWraper& b);
    void setTabButtons(ve::ui::Button* own);
    void acceptSelected();
    void showTip(const char* key, int buttons);
    // True, after telling the player so, when nobody is ticked.
    bool refuseNoneChosen(const std::vector<int64_t>& chosen);
    static int levelPlaces();
    std::vector<int64_t> selectedIds(const std::map<int64_t, FriendWidget*>& rows) const;
    void removeRow(ve::ui::ListView* list, std::map<int64_t, FriendWidget*>& rows, int64_t id);

    ve::ui::Widget* m_pFriendPanel = nullptr;
    ve::ui::Widget* m_pApplyPanel = nullptr;
    ve::ui::ListView* m_pFriendList = nullptr;
    ve::ui::ListView* m_pApplyList = nullptr;
    EmptyListNote m_emptyFriends;
    EmptyListNote m_emptyRequests;
    ve::ui::Button* m_pFriendTabBtn = nullptr;
    ve::ui::Button* m_pApplyTabBtn = nullptr;
    ve::ui::Button* m_pDeleteTabBtn = nullptr;
    ve::ui::Label* m_pFriendCountLabel = nullptr;
    ve::ui::Label* m_pFriendMaxLabel = nullptr;
    ve::ui::Button* m_pGiveBtn = nullptr;
    ve::ui::Button* m_pDeleteBtn = nullptr;
    ve::ui::Button* m_pAcceptBtn = nullptr;
    ve::ui::Button* m_pRejectBtn = nullptr;
    int m_nFriendCount = 0;
    int m_nFriendMax = 0;
    std::vector<PBFriendDataWraper> m_vFriends;
    std::vector<int64_t> m_vApplyIds;
    std::map<int64_t, FriendWidget*> m_mapFriendRows;
    std::map<int64_t, FriendWidget*> m_mapApplyRows;
    // Players whose information was asked for and has not come yet. Reaching the bottom asks for
    // the next rows only once those on their way have arrived: a drag reports the bottom on every
    // move, and the rows it asked for are not in the list yet.
    std::set<int64_t> m_setAskedFriends;
    std::set<int64_t> m_setAskedApplicants;
    bool m_bDeleteTab = false;
    bool m_bFriendTab = false;
    bool m_bApplyTab = false;

    // A purchase of places in flight: its requests, the places it must bring, and the
    // applications to accept once it has.
    std::vector<unsigned short> m_vPurchaseSeqs;
    int m_nPlacesWanted = 0;
    std::vector<int64_t> m_vAcceptAfterPurchase;
};
