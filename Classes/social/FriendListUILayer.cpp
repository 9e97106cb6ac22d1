/*
 * Runs the friends screen as a layer built from a layout file that then keeps itself current by
 * polling. Every 0.2 s it re-reads the friend and request slots from LogicPlayer into m_vFriends
 * and m_vApplyIds, turns player-information answers from FriendModule into FriendWidget rows kept
 * in two id-keyed maps, and refreshes the stamina marks; once a second it drops the row of a
 * player who is no longer a friend. Tabs choose the enabled panel and ask for the first rows, and
 * reaching a list's bottom asks for more. Action buttons send FriendModule requests for the ticked
 * rows, and accepting past the places first buys packs through TradeModule.
 */
#include "Classes/social/FriendListUILayer.h"

#include "Classes/common/NumberText.h"
#include "Classes/common/ScreenLayout.h"
#include "Classes/common/UITipLayer.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/Screens.h"
#include "Classes/core/WaitRequestLayer.h"
#include "Classes/modules/FriendModule.h"
#include "Classes/modules/TradeModule.h"
#include "Classes/social/SocialRules.h"
#include "cscommon/table/MasterTable.h"
#include "cscommon/table/PriceTable.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/ListView.h"

#include <algorithm>

namespace {
// A friend or applicant slot whose low half is 0 or -1 is empty.
bool isEmptySlot(int64_t id)
{
    // Only the low 32 bits decide, so an id such as 0x0000000500000000 counts as empty whatever
    // its high half holds.
    const auto low = static_cast<uint32_t>(id);
    return low == 0 || low == 0xFFFFFFFFu;
}

std::string text(const char* key) { return UITextTableUtil::instance()->getText(key); }

// Tips go on the active layer so they sit above the whole scene; only when there is none do they
// go on the given fallback node, at z-order 1000 in either case.
void addTip(ve::VeNode* tip, ve::VeNode* fallback)
{
    ve::VeNode* host = GameMainScene::getActiveLayer();
    (host ? host : fallback)->addChild(tip, 1000);
}
} // namespace

FriendListUILayer* FriendListUILayer::create() { return createNode<FriendListUILayer>(); }

bool FriendListUILayer::init()
{
    // Setup is all or nothing: if the base init fails, the layout file fails to load or a widget
    // is missing, init returns false.
    if (!TouchGroup::init())
        return false;
    ScreenLayout layout;
    if (!layout.loadInto(this, LAYOUT_FILE))
        return false;
    m_pFriendPanel = layout.find<ve::ui::Layout>("friendlist");
    m_pApplyPanel = layout.find<ve::ui::Layout>("applylist");
    m_pFriendList = layout.find<ve::ui::ListView>("ListView_friend");
    m_pApplyList = layout.find<ve::ui::ListView>("ListView_apply");
    m_pFriendTabBtn = layout.find<ve::ui::Button>("Button_friendlist");
    m_pApplyTabBtn = layout.find<ve::ui::Button>("Button_applylist");
    m_pDeleteTabBtn = layout.find<ve::ui::Button>("Button_cancellist");
    m_pFriendCountLabel = layout.find<ve::ui::Label>("Label_27_1_2_0");
    m_pFriendMaxLabel = layout.find<ve::ui::Label>("Label_27_1_1_0");
    m_pGiveBtn = layout.find<ve::ui::Button>("Button_bumo");
    m_pDeleteBtn = layout.find<ve::ui::Button>("Button_cancel");
    m_pAcceptBtn = layout.find<ve::ui::Button>("Button_tongguo");
    m_pRejectBtn = layout.find<ve::ui::Button>("Button_hulue");
    auto* back = layout.find<ve::ui::Button>("Button_52");
    // Nothing that was looked up is used before this check passes, so a layout without one of
    // these names fails init instead of crashing on a null widget.
    if (!layout.ok())
        return false;

    m_vFriends.reserve(200);
    m_vApplyIds.reserve(30);
    m_pFriendList->addScrollEventListener(this, scrollvieweventselector(FriendListUILayer::onFriendListScroll));
    m_pApplyList->addScrollEventListener(this, scrollvieweventselector(FriendListUILayer::onApplyListScroll));
    m_pFriendTabBtn->addTouchEventListener(this, toucheventselector(FriendListUILayer::menuEventFriendTab));
    m_pApplyTabBtn->addTouchEventListener(this, toucheventselector(FriendListUILayer::menuEventApplyTab));
    m_pDeleteTabBtn->addTouchEventListener(this, toucheventselector(FriendListUILayer::menuEventDeleteTab));
    m_pGiveBtn->addTouchEventListener(this, toucheventselector(FriendListUILayer::menuEventGive));
    m_pDeleteBtn->addTouchEventListener(this, toucheventselector(FriendListUILayer::menuEventDelete));
    m_pAcceptBtn->addTouchEventListener(this, toucheventselector(FriendListUILayer::menuEventAccept));
    m_pRejectBtn->addTouchEventListener(this, toucheventselector(FriendListUILayer::menuEventReject));
    back->addTouchEventListener(this, toucheventselector(FriendListUILayer::menuEventBack));
    m_emptyFriends.build(m_pFriendList, EMPTY_FRIENDS_KEY);
    m_emptyRequests.build(m_pApplyList, EMPTY_REQUESTS_KEY);

    // The lists are filled before the first tab is shown, because showFriendTab asks for player
    // information about the first entries of m_vFriends.
    loadFriendData(0);
    // All three flags are cleared first, so showFriendTab starts from a state where no tab is
    // marked as shown.
    m_bFriendTab = m_bApplyTab = m_bDeleteTab = false;
    showFriendTab();
    return true;
}

void FriendListUILayer::onEnter()
{
    TouchGroup::onEnter();
    // These polls drive the whole screen. loadFriendData rebuilds both id lists, updatePlayerInfo
    // turns answers into rows, refreshFriendButtons redraws the marks, and removeStaleRows trims
    // the friend list more slowly, one row per run.
    schedule(schedule_selector(FriendListUILayer::loadFriendData), 0.2f);
    schedule(schedule_selector(FriendListUILayer::updatePlayerInfo), 0.2f);
    schedule(schedule_selector(FriendListUILayer::refreshFriendButtons), 0.2f);
    schedule(schedule_selector(FriendListUILayer::removeStaleRows), 1.0f);
}

void FriendListUILayer::onExit()
{
    // This also stops waitFriendPurchase if a purchase is still being waited on.
    unscheduleAllSelectors();
    TouchGroup::onExit();
}

int FriendListUILayer::levelPlaces()
{
    // The places the player's level grants, read from the master-table row for the base level.
    // updatePlayerInfo and waitFriendPurchase add the bought places to it.
    return MasterTable::instance()->getMasterElement(LogicPlayer::instance().getBaseLevel()).FIREND;
}

void FriendListUILayer::loadFriendData(float)
{
    const LogicPlayer& player = LogicPlayer::instance();
    // Both lists are rebuilt from scratch on each call, so a friend removed from the player model
    // drops out of m_vFriends within 0.2 s, and the order set by requestFriendInfos lasts only
    // until then.
    m_vFriends.clear();
    for (int i = 0; i < LogicPlayer::sizeFriendPack(); ++i) {
        const PBFriendDataWraper entry = player.getFriendPack(i);
        if (!isEmptySlot(entry.getId()))
            m_vFriends.push_back(entry);
    }
    m_vApplyIds.clear();
    for (int i = 0; i < LogicPlayer::sizeFriendRequest(); ++i) {
        const int64_t id = player.getFriendRequest(i);
        if (!isEmptySlot(id))
            m_vApplyIds.push_back(id);
    }
    // Each note stands in its tab's panel, so only the shown tab's can be seen.
    m_emptyFriends.show(m_vFriends.empty());
    m_emptyRequests.show(m_vApplyIds.empty());
}

// --- tabs ---------------------------------------------------------------------------------------

void FriendListUILayer::setTabButtons(ve::ui::Button* own)
{
    for (ve::ui::Button* tab : {m_pFriendTabBtn, m_pApplyTabBtn, m_pDeleteTabBtn}) {
        // The shown tab is highlighted and cannot be touched. The menuEvent handlers also check
        // the tab flags, so pressing the shown tab again does nothing.
        tab->setBrightStyle(tab == own ? ve::ui::BRIGHT_HIGHLIGHT : ve::ui::BRIGHT_NORMAL);
        tab->setTouchEnabled(tab != own);
    }
}

void FriendListUILayer::showFriendTab()
{
    setTabButtons(m_pFriendTabBtn);
    m_pFriendPanel->setEnabled(true);
    m_pApplyPanel->setEnabled(false);
    m_pGiveBtn->setEnabled(true);
    m_pDeleteBtn->setEnabled(false);
    requestFriendInfos();
    // Every existing friend row is unticked and its marks are hidden, so a selection made in the
    // delete view is not carried into the give view.
    for (auto& [id, row] : m_mapFriendRows)
        row->resetActions();
    m_bFriendTab = true;
    m_bApplyTab = m_bDeleteTab = false;
    // This runs after m_bFriendTab is set, because refreshFriendButtons returns at once unless the
    // friend tab is marked as shown; the marks appear now instead of on the next tick.
    refreshFriendButtons(0);
}

void FriendListUILayer::showApplyTab()
{
    setTabButtons(m_pApplyTabBtn);
    m_pFriendPanel->setEnabled(false);
    m_pApplyPanel->setEnabled(true);
    requestApplyInfos();
    for (auto& [id, row] : m_mapApplyRows)
        row->resetActions();
    m_bApplyTab = true;
    m_bFriendTab = m_bDeleteTab = false;
}

void FriendListUILayer::showDeleteTab()
{
    setTabButtons(m_pDeleteTabBtn);
    // The delete view reuses the friend panel and rows. Only Delete is enabled here, and because
    // refreshFriendButtons skips this tab, the stamina marks stay hidden after resetActions.
    m_pFriendPanel->setEnabled(true);
    m_pApplyPanel->setEnabled(false);
    m_pGiveBtn->setEnabled(false);
    m_pDeleteBtn->setEnabled(true);
    requestFriendInfos();
    for (auto& [id, row] : m_mapFriendRows)
        row->resetActions();
    m_bDeleteTab = true;
    m_bFriendTab = m_bApplyTab = false;
}

void FriendListUILayer::menuEventFriendTab(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED && !m_bFriendTab)
        showFriendTab();
}

void FriendListUILayer::menuEventApplyTab(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED && !m_bApplyTab)
        showApplyTab();
}

void FriendListUILayer::menuEventDeleteTab(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED && !m_bDeleteTab)
        showDeleteTab();
}

// --- rows ---------------------------------------------------------------------------------------

bool FriendListUILayer::compareFetchable(const PBFriendDataWraper& a, const PBFriendDataWraper& b)
{
    // Entries with something to fetch sort before those without, and entries in the same group
    // compare equal, so std::sort puts fetchable friends first in no guaranteed order.
    return (a.getAction() & ACTION_TO_FETCH) && !(b.getAction() & ACTION_TO_FETCH);
}

void FriendListUILayer::requestFriendInfos()
{
    // Once every friend has a row, nothing is asked. Otherwise the first ROWS_PER_REQUEST entries
    // are asked for, even if some already have rows, because addRow ignores a second answer for an
    // id that already has a row.
    if (m_mapFriendRows.size() >= m_vFriends.size())
        return;
    std::sort(m_vFriends.begin(), m_vFriends.end(), compareFetchable);
    const size_t n = std::min(m_vFriends.size(), static_cast<size_t>(ROWS_PER_REQUEST));
    for (size_t i = 0; i < n; ++i) {
        FriendModule::instance().requestPlayerInfo(m_vFriends[i].getId());
        // Recording the id keeps requestMoreFriendInfos from asking again until this answer
        // arrives, and lets updatePlayerInfo put the answer in the friend list.
        m_setAskedFriends.insert(m_vFriends[i].getId());
    }
}

void FriendListUILayer::requestApplyInfos()
{
    if (m_mapApplyRows.size() >= m_vApplyIds.size())
        return;
    const size_t n = std::min(m_vApplyIds.size(), static_cast<size_t>(ROWS_PER_REQUEST));
    for (size_t i = 0; i < n; ++i) {
        FriendModule::instance().requestPlayerInfo(m_vApplyIds[i]);
        m_setAskedApplicants.insert(m_vApplyIds[i]);
    }
}

void FriendListUILayer::requestMoreFriendInfos()
{
    if (m_mapFriendRows.size() >= m_vFriends.size() || !m_setAskedFriends.empty())
        return;
    int sent = 0;
    for (const PBFriendDataWraper& entry : m_vFriends) {
        // Ids that already have rows are skipped, so each scroll to the bottom asks for at most
        // five players still without a row. For example, with 12 friends and 5 rows, it asks for 5
        // of the remaining 7.
        if (sent == ROWS_PER_REQUEST)
            break;
        if (m_mapFriendRows.count(entry.getId()))
            continue;
        m_setAskedFriends.insert(entry.getId());
        FriendModule::instance().requestPlayerInfo(entry.getId());
        ++sent;
    }
}

void FriendListUILayer::requestMoreApplyInfos()
{
    if (m_mapApplyRows.size() >= m_vApplyIds.size() || !m_setAskedApplicants.empty())
        return;
    int sent = 0;
    // Works the same way as the friend version but walks the request ids in the order the player
    // model holds them, with no sorting.
    for (int64_t id : m_vApplyIds) {
        if (sent == ROWS_PER_REQUEST)
            break;
        if (m_mapApplyRows.count(id))
            continue;
        m_setAskedApplicants.insert(id);
        FriendModule::instance().requestPlayerInfo(id);
        ++sent;
    }
}

namespace {
// A list shorter than its view reports its bottom whenever it changes; only a list that can
// scroll has been scrolled to its bottom.
bool scrolledToBottom(ve::ui::ListView* list, ve::ui::ScrollviewEventType type)
{
    return type == ve::ui::SCROLLVIEW_EVENT_SCROLL_TO_BOTTOM &&
           list->getInnerContainerSize().height > list->getSize().height;
}
} // namespace

void FriendListUILayer::onFriendListScroll(ve::VeObject*, ve::ui::ScrollviewEventType type)
{
    if (scrolledToBottom(m_pFriendList, type))
        requestMoreFriendInfos();
}

void FriendListUILayer::onApplyListScroll(ve::VeObject*, ve::ui::ScrollviewEventType type)
{
    if (scrolledToBottom(m_pApplyList, type))
        requestMoreApplyInfos();
}

// Each answer goes to the list of the player it names, whichever tab is showing when it comes: a
// friend's to the friend list, an applicant's to the requests (both for a player in both lists who
// was asked for as both). A player in neither list any more gets no row.
void FriendListUILayer::updatePlayerInfo(float)
{
    FriendModule& friends = FriendModule::instance();
    SCPlayerInfoWraper info;
    // All answers waiting in FriendModule are handled in one tick. An id is removed from both
    // asked sets before the lists are chosen, so one answer clears every pending mark for that
    // player.
    while (friends.popPlayerInfo(info) == EC_SUCCESS) {
        const int64_t id = info.getPlayerID();
        const bool askedAsFriend = m_setAskedFriends.erase(id) > 0;
        const bool askedAsApplicant = m_setAskedApplicants.erase(id) > 0;
        // A player asked for only as an applicant gets no friend row from this answer, and the
        // reverse holds too. An answer no tab asked for still goes to every list that holds the
        // player.
        const bool friendRow = isFriendListed(id) && (askedAsFriend || !askedAsApplicant);
        const bool applicantRow = isApplicantListed(id) && (askedAsApplicant || !askedAsFriend);
        if (friendRow)
            addRow(info, true);
        if (applicantRow)
            addRow(info, false);
    }
    // The counts shown and used by menuEventAccept are set only here. m_nFriendMax is the level
    // places plus the places bought.
    m_nFriendCount = static_cast<int>(m_vFriends.size());
    setNumberLabel(m_pFriendCountLabel, m_nFriendCount, "friends: count");
    m_nFriendMax = levelPlaces() + LogicPlayer::instance().getFriendBuyNum();
    setNumberLabel(m_pFriendMaxLabel, m_nFriendMax, "friends: places");
}

void FriendListUILayer::addRow(const SCPlayerInfoWraper& info, bool asFriend)
{
    std::map<int64_t, FriendWidget*>& rows = asFriend ? m_mapFriendRows : m_mapApplyRows;
    // Duplicate answers are ignored. A failed FriendWidget::create leaves the player without a
    // row, and the player can be asked for again on a later scroll.
    if (rows.count(info.getPlayerID()))
        return;
    FriendWidget* row = FriendWidget::create(info);
    if (!row)
        return;
    row->resetActions();
    if (asFriend) {
        row->getFetchButton()->setTouchEnabled(true);
        // The button carries a pointer to its row, which is how menuEventFetch learns which friend
        // was pressed.
        row->getFetchButton()->setUserData(row);
        row->getFetchButton()->addTouchEventListener(this, toucheventselector(FriendListUILayer::menuEventFetch));
    }
    rows[info.getPlayerID()] = row;
    (asFriend ? m_pFriendList : m_pApplyList)->appendItem(row);
}

void FriendListUILayer::refreshFriendButtons(float)
{
    // Marks are drawn only on the friend tab. Rows with no entry in m_vFriends are left as they
    // are until removeStaleRows takes them out.
    if (!m_bFriendTab)
        return;
    for (const PBFriendDataWraper& entry : m_vFriends) {
        auto it = m_mapFriendRows.find(entry.getId());
        if (it == m_mapFriendRows.end())
            continue;
        FriendWidget* row = it->second;
        const int a = entry.getAction();
        const bool toFetch = a & ACTION_TO_FETCH;
        const bool fetched = a & ACTION_FETCHED;
        row->getFetchLabel()->setVisible(toFetch);
        // With ACTION_TO_FETCH and ACTION_FETCHED both set (6), the fetch label and the collected
        // image show and the button is disabled. With only ACTION_TO_FETCH (4), the button is
        // enabled. A friend with ACTION_GIVEN (1) cannot be ticked for giving again.
        row->getFetchedImage()->setVisible(toFetch && fetched);
        row->getFetchButton()->setEnabled(toFetch && !fetched);
        const bool given = a & ACTION_GIVEN;
        row->getGivenLabel()->setVisible(given);
        row->getNoGiveLabel()->setVisible(!given);
        row->getCheckBox()->setEnabled(!given);
    }
}

bool FriendListUILayer::isFriendListed(int64_t playerId) const
{
    return std::any_of(m_vFriends.begin(), m_vFriends.end(),
                       [playerId](const PBFriendDataWraper& f) { return f.getId() == playerId; });
}

bool FriendListUILayer::isApplicantListed(int64_t playerId) const
{
    return std::find(m_vApplyIds.begin(), m_vApplyIds.end(), playerId) != m_vApplyIds.end();
}

void FriendListUILayer::removeStaleRows(float)
{
    // removeRow erases from the map being walked, which would invalidate the loop's iterator, so
    // each run removes at most one stale row and the rest wait for the next second. Only friend
    // rows are trimmed here.
    for (auto& [id, row] : m_mapFriendRows) {
        if (isFriendListed(id))
            continue;
        removeRow(m_pFriendList, m_mapFriendRows, id);
        return;
    }
}

void FriendListUILayer::removeRow(ve::ui::ListView* list, std::map<int64_t, FriendWidget*>& rows, int64_t id)
{
    auto it = rows.find(id);
    if (it == rows.end())
        return;
    // A row missing from the ListView gives a negative index. Its map entry is still erased, so
    // the map never keeps an id whose row was removed.
    const int index = list->getIndex(it->second);
    if (index >= 0)
        list->removeItem(index);
    rows.erase(it);
}

std::vector<int64_t> FriendListUILayer::selectedIds(const std::map<int64_t, FriendWidget*>& rows) const
{
    std::vector<int64_t> ids;
    // The ids come out in ascending order because std::map is ordered, not in the order the rows
    // appear on screen.
    for (const auto& [id, row] : rows) {
        if (row->isChecked())
            ids.push_back(id);
    }
    return ids;
}

// --- actions ------------------------------------------------------------------------------------

void FriendListUILayer::showTip(const char* key, int buttons)
{
    if (UITipLayer* tip = UITipLayer::createTip(buttons, text(key), CallbackListener(this, &FriendListUILayer::onTipClosed)))
        addTip(tip, this);
}

// The plain tips need no action when they close.
void FriendListUILayer::onTipClosed(ve::VeObject*) {}

bool FriendListUILayer::refuseNoneChosen(const std::vector<int64_t>& chosen)
{
    if (!chosen.empty())
        return false;
    // Nothing is sent, and the player is told why; a text table without the row leaves the
    // press silent, as the older tables did.
    if (!text(NONE_CHOSEN_KEY).empty())
        showTip(NONE_CHOSEN_KEY, UITipLayer::BUTTONS_CONFIRM);
    return true;
}

void FriendListUILayer::menuEventGive(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    const std::vector<int64_t> ids = selectedIds(m_mapFriendRows);
    if (refuseNoneChosen(ids))
        return;
    // Giving is all or nothing. With 2 gifts left today and 3 friends ticked, only the tip appears
    // and nothing is sent.
    if (LogicPlayer::instance().getDayLimitFriendGivePhyLeftTimes() < static_cast<int>(ids.size())) {
        showTip("zeng_yu_mo_li_da_dao_shang_xian", UITipLayer::BUTTONS_CONFIRM_CANCEL);
        return;
    }
    for (int64_t id : ids)
        FriendModule::instance().requestGivePhysical(id);
}

void FriendListUILayer::menuEventDelete(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    const std::vector<int64_t> chosen = selectedIds(m_mapFriendRows);
    if (refuseNoneChosen(chosen))
        return;
    // Rows go at once, without waiting for the server. The ids stay in m_vFriends until the player
    // model drops them, and removeStaleRows skips them because they are still listed.
    for (int64_t id : chosen) {
        FriendModule::instance().requestDeleteFriend(id);
        removeRow(m_pFriendList, m_mapFriendRows, id);
    }
}

void FriendListUILayer::menuEventReject(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    const std::vector<int64_t> chosen = selectedIds(m_mapApplyRows);
    if (refuseNoneChosen(chosen))
        return;
    for (int64_t id : chosen) {
        FriendModule::instance().requestRejectFriend(id);
        removeRow(m_pApplyList, m_mapApplyRows, id);
    }
}

void FriendListUILayer::acceptSelected()
{
    for (int64_t id : selectedIds(m_mapApplyRows)) {
        FriendModule::instance().requestAcceptFriend(id);
        removeRow(m_pApplyList, m_mapApplyRows, id);
    }
}

void FriendListUILayer::menuEventAccept(ve::VeObject*, ve::ui::TouchEventType type)
{
    // While bought places are being waited on, Accept is ignored, so a second purchase cannot
    // start on top of the first.
    if (type != ve::ui::TOUCH_EVENT_ENDED || isBuyingPlaces())
        return;
    const std::vector<int64_t> chosen = selectedIds(m_mapApplyRows);
    if (refuseNoneChosen(chosen))
        return;
    // The check counts the friends as they would be after accepting. With 18 friends and 3 ticked,
    // total is 21, which SocialRules compares against m_nFriendMax and the level's places to
    // choose among accepting now, refusing, or buying.
    const int total = m_nFriendCount + static_cast<int>(chosen.size());
    switch (SocialRules::acceptKind(total, m_nFriendMax, levelPlaces())) {
    case SocialRules::AcceptKind::Now: acceptSelected(); return;
    case SocialRules::AcceptKind::OverLimit: showTip("hao_you_to_last_limit", UITipLayer::BUTTONS_CONFIRM); return;
    case SocialRules::AcceptKind::Buy: break;
    }
    const int packs = SocialRules::friendPacksNeeded(total, m_nFriendMax);
    // One pack's price from the price table, times the number of packs. With a price of 50 and 2
    // packs, the player needs at least 100 diamonds before the buy tip is offered.
    const int price = PriceTable::instance()->getPriceElement(PRICE_ROW_FRIEND_PACK).NUMBER * packs;
    if (LogicPlayer::instance().getMoneyDiamond() < price) {
        showTip("zuan_shi_bu_zu", UITipLayer::BUTTONS_CONFIRM);
        return;
    }
    UITipLayer* tip = UITipLayer::createBuyTip(UITipLayer::BUTTONS_CONFIRM_CANCEL,
                                               text("is_or_not_cost_to_buy_friend_limit"),
                                               std::to_string(price) + "$", text("buy_friend_limit"),
                                               CallbackListener(this, &FriendListUILayer::onBuyFriendLimitTipClosed));
    if (!tip)
        return;
    // The wanted total is stored only once the tip exists. onBuyFriendLimitTipClosed uses it to
    // count the packs again, and waitFriendPurchase checks the places against it.
    m_nPlacesWanted = total;
    addTip(tip, this);
}

void FriendListUILayer::onBuyFriendLimitTipClosed(ve::VeObject* sender)
{
    auto* tip = dynamic_cast<UITipLayer*>(sender);
    // Cancelling, or any closing result other than confirm, buys nothing. A confirm that arrives
    // while another purchase is already pending is ignored.
    if (!tip || tip->getResult() != UITipLayer::RESULT_CONFIRM || isBuyingPlaces())
        return;
    const int packs = SocialRules::friendPacksNeeded(m_nPlacesWanted, m_nFriendMax);
    for (int i = 0; i < packs; ++i) {
        const SendResult sent = TradeModule::instance().buyItem(ITEM_FRIEND_PACK, -1);
        // Buying stops at the first request that fails to send. If fewer than all packs went out,
        // the sequence numbers sent so far are dropped and no application is accepted.
        if (!sent.sent)
            break;
        m_vPurchaseSeqs.push_back(sent.seq);
    }
    if (static_cast<int>(m_vPurchaseSeqs.size()) < packs) {
        GAME_LOG("FriendListUILayer: friend places could not be bought; no application is accepted");
        m_vPurchaseSeqs.clear();
        return;
    }
    // The ticked requests are taken when the purchase is confirmed, not when Accept was pressed.
    // Accept stays untouchable until waitFriendPurchase finishes.
    m_vAcceptAfterPurchase = selectedIds(m_mapApplyRows);
    m_pAcceptBtn->setTouchEnabled(false);
    schedule(schedule_selector(FriendListUILayer::waitFriendPurchase), 0.2f);
}

// The applications chosen when buying go out once the purchase is acknowledged and the player
// data holds the places; a purchase that brought no places accepts nothing.
void FriendListUILayer::waitFriendPurchase(float)
{
    // The wait continues while any purchase request is still in process, so the acceptances go out
    // only after every one of them has been acknowledged.
    for (unsigned short seq : m_vPurchaseSeqs) {
        if (WaitRequestLayer::isRequestInProcess(seq))
            return;
    }
    unschedule(schedule_selector(FriendListUILayer::waitFriendPurchase));
    m_vPurchaseSeqs.clear();
    m_pAcceptBtn->setTouchEnabled(true);
    // Checks the places against the player data, not against the count of replies. A purchase that
    // was acknowledged but brought too few places accepts nothing.
    const int places = levelPlaces() + LogicPlayer::instance().getFriendBuyNum();
    if (places < m_nPlacesWanted) {
        GAME_LOG("FriendListUILayer: the purchase brought %d places of %d; no application is accepted", places,
                 m_nPlacesWanted);
        return;
    }
    for (int64_t id : m_vAcceptAfterPurchase) {
        // A request that was rejected or removed while the purchase was pending is skipped.
        if (!m_mapApplyRows.count(id))
            continue;
        FriendModule::instance().requestAcceptFriend(id);
        removeRow(m_pApplyList, m_mapApplyRows, id);
    }
    m_vAcceptAfterPurchase.clear();
}

void FriendListUILayer::menuEventFetch(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    auto* button = dynamic_cast<ve::ui::Widget*>(sender);
    auto* row = button ? static_cast<FriendWidget*>(button->getUserData()) : nullptr;
    if (!row)
        return;
    const LogicPlayer& player = LogicPlayer::instance();
    // With no fetches left today, the press does nothing and shows no tip.
    if (player.getDayLimitFriendFetchPhyLeftTimes() <= 0)
        return;
    // Stamina can be fetched only while the player's stamina is below the master-table value for
    // their level; at or above it, a tip is shown instead.
    if (player.getBasePhysical() < MasterTable::instance()->getMasterElement(player.getBaseLevel()).PHY) {
        FriendModule::instance().requestFetchPhysical(row->getPlayerId());
        // Collected once: the button waits for the friend's record to say what is left.
        button->setEnabled(false);
    } else
        showTip("nin_de_ti_li_yi_man_bu_neng_huo_qu_ti_li", UITipLayer::BUTTONS_CONFIRM);
}

void FriendListUILayer::menuEventBack(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        GameMainScene::switchActiveLayer(screens::MainMapLayer.create(), true);
}
