#include "Classes/heroes/BuyDiamondLayer.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/common/UITipLayer.h"
#include "Classes/core/ChargePacks.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/MyObserver.h"
#include "Classes/core/Purchase.h"
#include "Classes/core/WaitRequestLayer.h"
#include "Classes/heroes/BuyDiamondItemLayer.h"
#include "Classes/heroes/ShopRules.h"
#include "Classes/modules/PlayerModule.h"
#include "cscommon/table/ChargeTable.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"

namespace {
constexpr int kListLines = 4;
constexpr float kLineWidth = 915.0f;
} // namespace

BuyDiamondLayer* BuyDiamondLayer::create() { return createNode<BuyDiamondLayer>(); }

bool BuyDiamondLayer::init()
{
    if (!TouchGroup::init())
        return false;
    ScreenLayout layout;
    if (!layout.loadInto(this, LAYOUT_FILE))
        return false;
    ve::ui::Button* close = layout.find<ve::ui::Button>("btn_cls");
    m_pList = layout.find<ve::ui::ListView>("ListView_buy");
    if (!layout.ok())
        return false;
    close->setTouchEnabled(true);
    close->addTouchEventListener(this, toucheventselector(BuyDiamondLayer::menuCloseEvent));
    createList();
    schedule(schedule_selector(BuyDiamondLayer::checkChargeResult), CHECK_INTERVAL);
    m_nState = 0;
    m_nChargeId = -1;
    for (int id : LogicPlayer::instance().getLimitedPurchaseID())
        markBought(id);
    return true;
}

void BuyDiamondLayer::createList()
{
    for (const ChargeElement& row : ChargeTable::instance()->getAllChargeElement()) {
        BuyDiamondItemLayer* item = BuyDiamondItemLayer::create(row.CHARGEID);
        if (!item)
            continue;
        item->setTouchEnabled(true);
        item->addTouchEventListener(this, toucheventselector(BuyDiamondLayer::menuBuyItemEvent));
        item->setTag(row.CHARGEID);
        m_mapItems[row.POSITION].push_back(item);
    }
    // The last line's pack is kept off the list (the month card's place).
    auto hidden = m_mapItems.find(HIDDEN_POSITION);
    if (hidden != m_mapItems.end() && !hidden->second.empty()) {
        BuyDiamondItemLayer* item = hidden->second.front();
        item->setVisible(false);
        item->setTouchEnabled(false);
        item->setEnabled(false);
    } else {
        GAME_LOG("charge table has no row at position %d", HIDDEN_POSITION);
    }
    for (int r = 1; r <= kListLines; ++r) {
        ve::ui::Layout* line = ve::ui::Layout::create();
        line->setSize(ve::VeSize(kLineWidth, BuyDiamondItemLayer::HEIGHT));
        for (BuyDiamondItemLayer* item : m_mapItems[2 * r - 1]) {
            item->setPosition(ve::VePoint(0, 0));
            line->addChild(item);
        }
        if (r < kListLines) {
            for (BuyDiamondItemLayer* item : m_mapItems[2 * r]) {
                item->setPosition(ve::VePoint(BuyDiamondItemLayer::WIDTH, 0));
                line->addChild(item);
            }
        }
        m_pList->appendItem(line);
    }
}

const std::vector<BuyDiamondItemLayer*>& BuyDiamondLayer::itemsAt(int position) const
{
    static const std::vector<BuyDiamondItemLayer*> none;
    auto it = m_mapItems.find(position);
    return it == m_mapItems.end() ? none : it->second;
}

void BuyDiamondLayer::markBought(int chargeId)
{
    if (!shoprules::isOneTimePack(chargeId))
        return;
    const ChargeElement row = ChargeTable::instance()->getChargeElement(chargeId);
    auto it = m_mapItems.find(row.POSITION);
    if (it != m_mapItems.end() && !it->second.empty())
        it->second.back()->showBoughtDes();
}

// A notice whose text the table lacks (the payment states are the game's own) is not shown.
void BuyDiamondLayer::showNotice(const std::string& text)
{
    if (text.empty())
        return;
    if (UITipLayer* tip = UITipLayer::createTip(UITipLayer::BUTTONS_CONFIRM, text,
                                                CallbackListener(this, &BuyDiamondLayer::onTipClosed)))
        addChild(tip, Z_NOTICE);
}

void BuyDiamondLayer::menuBuyItemEvent(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    auto* item = dynamic_cast<BuyDiamondItemLayer*>(sender);
    if (!item)
        return;
    Purchase& purchase = Purchase::instance();
    // One payment at a time: a pack pressed again before the last payment's answer was shown
    // buys nothing.
    if (m_bStoreAsked || purchase.isBusy()) {
        GAME_LOG("diamond shop: pack %d pressed while a payment is in progress; ignored", item->getTag());
        return;
    }
    // The last answer was shown: its bookkeeping ends now rather than at the next check, which
    // would forget this pack.
    if (purchase.getState() == 2) {
        purchase.setState(0);
        m_nState = 0;
    }
    m_nChargeId = item->getTag();
    purchase.showWait(this);
    int product = shoprules::productIndex(m_nChargeId);
    // A month card still running is not sold again: its days left are shown instead.
    if (chargepacks::isMonthCard(m_nChargeId)) {
        LogicPlayer& player = LogicPlayer::instance();
        const int end = player.getMonthChargeEndTime();
        if (shoprules::monthCardRunning(end, player.getServerTime())) {
            const int days = shoprules::monthCardDaysLeft(end, player.getServerTime());
            showNotice(UITextTableUtil::instance()->formatText("bao_yue_zhuang_tai", days));
            purchase.hideWait();
            return;
        }
    }
    m_bStoreAsked = true;
    m_nReceiptsBefore = MyObserver::sharedInstance().pendingReceipts();
    if (!purchase.buy(product)) {
        m_bStoreAsked = false;
        purchase.hideWait();
    }
}

void BuyDiamondLayer::checkChargeResult(float)
{
    Purchase& purchase = Purchase::instance();
    m_nState = purchase.getState();
    UITextTableUtil* texts = UITextTableUtil::instance();
    if (m_nState == 1) {
        m_bStoreAsked = false;
        // A reset cut the request off: the purchase tells the player until the answer.
        if (purchase.isConfirming())
            return;
        m_nRequestSeq = purchase.getRequestSeq();
        if (WaitRequestLayer::isWaiting(static_cast<unsigned short>(m_nRequestSeq)))
            return;
        const int result = PlayerModule::instance().fetchChargeResult();
        if (result == 1) {
            showNotice(texts->getText("chong_zhi_cheng_gong"));
            markBought(m_nChargeId);
        } else if (result == MyObserver::ChargeRequests::NO_RESULT) {
            // Taken by the server but not answered yet: the receipt stays kept and goes again
            // until it is answered, and the answer is told when it comes.
            GAME_LOG("charge: the receipt was taken but not answered yet; the payment is pending");
            showNotice(texts->getText("chong_zhi_deng_dai"));
        } else {
            // The store took the payment but the server did not credit it: the player must
            // know, and whom to ask.
            GAME_LOG("charge result %d: the payment was not credited", result);
            showNotice(texts->getText("chong_zhi_wei_que_ren"));
        }
        m_nState = 2;
        purchase.setState(2);
    } else if (m_nState == 2) {
        m_nState = 0;
        purchase.setState(0);
        m_nChargeId = -1;
    } else if (m_bStoreAsked && !purchase.isWaitShown()) {
        // The store ended the purchase without a receipt request: refused or failed, or paid
        // with the receipt kept for the next login because it could not be sent now.
        m_bStoreAsked = false;
        const bool kept = MyObserver::sharedInstance().pendingReceipts() > m_nReceiptsBefore;
        showNotice(texts->getText(kept ? "chong_zhi_deng_dai" : "chong_zhi_shi_bai"));
        m_nChargeId = -1;
    }
}

void BuyDiamondLayer::menuCloseEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        closeSelf();
}

void BuyDiamondLayer::onTipClosed(ve::VeObject*) {}

// Removed from inside its own touch handling: kept alive until the touch has been handled.
void BuyDiamondLayer::closeSelf()
{
    retain();
    removeFromParentAndCleanup(true);
    autorelease();
}
