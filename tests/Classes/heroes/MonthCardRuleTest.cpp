// The month card is the charge row of TYPE 2, for the diamond shop and the payment notice
// alike: the shop sells no card while one runs (it shows the days left), and the notice of a
// credited card names the card. Both follow the row's TYPE wherever the table puts the card,
// as the server does when it credits a payment, and no charge id makes a pack a card.
#include "tests/Classes/common/ScreenTestSupport.h"

#include "Classes/core/ChargePacks.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/MyObserver.h"
#include "Classes/core/PaymentNotice.h"
#include "Classes/core/Purchase.h"
#include "Classes/core/Store.h"
#include "Classes/common/UITipLayer.h"
#include "Classes/heroes/BuyDiamondItemLayer.h"
#include "Classes/heroes/BuyDiamondLayer.h"
#include "cscommon/table/ChargeTable.h"
#include "cscommon/table/UITextTable.h"
#include "engine/ui/Label.h"

using namespace screentest;

namespace {

// A store that only notes the products a payment asked for.
struct AskedStore : Store {
    void setListener(StoreListener*) override {}
    bool canMakePayments() const override { return true; }
    void requestProducts(const std::set<std::string>& ids) override { asked.insert(asked.end(), ids.begin(), ids.end()); }
    void addPayment(const std::string&) override {}
    void finishTransaction(const std::string&) override {}
    std::vector<std::string> asked;
};

// Attached for one test, whatever ends it.
struct Attached {
    Attached(Store& store, const std::string& dir) { ok = MyObserver::sharedInstance().attach(store, dir); }
    ~Attached() { MyObserver::sharedInstance().detach(); }
    bool ok = false;
};

const char* const kChargeHead = "CHARGEID,POSITION,RMB,DIAMOND,LISTNAME,ICON,LISTDES,TYPE,REALDIAMOND,DIAMOND1,LISTDES1\n"
                                "int,int,int,int,string,string,string,int,int,int,string\ncharge:month_card\n";
// The sample's way: the card under the store's card product.
const char* const kCardAsSold = "928376653,1,30,300,300 diamonds,shop/charge_2.png,nil,1,330,30,nil\n"
                                "939962842,2,30,300,Month card,shop/charge_7.png,nil,2,300,100,nil\n"
                                "928380300,3,98,980,980 diamonds,shop/charge_3.png,nil,1,1078,98,nil\n";
// A table that sells the card under another pack's id and the card's id as diamonds.
const char* const kCardMoved = "928376653,1,30,300,300 diamonds,shop/charge_2.png,nil,1,330,30,nil\n"
                               "939962842,2,30,300,300 diamonds,shop/charge_7.png,nil,1,300,100,nil\n"
                               "928380300,3,98,980,Month card,shop/charge_3.png,nil,2,1078,98,nil\n";

class MonthCardRuleTest : public ScreenTest {
protected:
    void loadCharges(const char* rows)
    {
        ChargeTable::instance()->clearForTests();
        ASSERT_TRUE(ChargeTable::instance()->loadDataCsv(std::string(kChargeHead) + rows));
    }

    // The shop's answer to a press on the pack of `chargeId`: the days-left notice, or the store
    // products the payment asked for.
    struct Press {
        bool daysShown = false;
        std::vector<std::string> asked;
    };
    Press press(int chargeId, AskedStore& store)
    {
        Press out;
        BuyDiamondLayer* shop = BuyDiamondLayer::create();
        if (!shop) {
            ADD_FAILURE() << "no shop";
            return out;
        }
        GameMainScene::getActiveLayer()->addChild(shop, 100);
        BuyDiamondItemLayer* item = nullptr;
        for (int position = 1; position <= 3; ++position)
            for (BuyDiamondItemLayer* at : shop->itemsAt(position))
                if (at->getTag() == chargeId)
                    item = at;
        if (!item) {
            ADD_FAILURE() << "no pack " << chargeId;
            shop->removeFromParent();
            return out;
        }
        store.asked.clear();
        shop->menuBuyItemEvent(item, ve::ui::TOUCH_EVENT_ENDED);
        for (UITipLayer* tip : childrenOf<UITipLayer>(shop)) {
            auto* text = dynamic_cast<ve::ui::Label*>(tip->getWidgetByName("label_center"));
            if (text && std::string(text->getStringValue()) == "Days_left:3")
                out.daysShown = true;
        }
        out.asked = store.asked;
        // The payment asked for ends unanswered; the next press starts afresh.
        Purchase::instance().endPayment();
        shop->removeFromParent();
        frame();
        return out;
    }
};

} // namespace

TEST_F(MonthCardRuleTest, TheShopAndTheNoticeTellTheCardByItsRowsType)
{
    ASSERT_NE(runGameScene(), nullptr);
    UITextTable::instance()->clearForTests();
    ASSERT_TRUE(UITextTable::instance()->loadDataCsv(
        fixtureText("uitext.csv") +
        "bao_yue_zhuang_tai,Days_left:%d\nchong_zhi_cheng_gong,Paid\n"
        "chong_zhi_cheng_gong_zuan_shi,Paid:%d_diamonds\nchong_zhi_cheng_gong_yue_ka,Paid:month_card\n"));
    AskedStore store;
    Attached attached(store, dir.path() + "/");
    ASSERT_TRUE(attached.ok);
    LogicPlayer& player = LogicPlayer::instance();
    player.setSysTime(1797760800);
    // A card with two days and an hour to run: three days left.
    const int cardEnd = static_cast<int>(player.getServerTime()) + 2 * 86400 + 3600;

    struct Case {
        const char* what;
        const char* rows;
        int chargeId;
        int product;   // of MyObserver::PRODUCTS
        bool monthCard;
        const char* notice;
    };
    const Case cases[] = {
        {"the card, as sold", kCardAsSold, 939962842, 6, true, "Paid:month_card"},
        {"a diamond pack", kCardAsSold, 928376653, 1, false, "Paid:300_diamonds"},
        {"another diamond pack", kCardAsSold, 928380300, 2, false, "Paid:980_diamonds"},
        {"the card under another pack's id", kCardMoved, 928380300, 2, true, "Paid:month_card"},
        {"the card's id as a diamond pack", kCardMoved, 939962842, 6, false, "Paid:300_diamonds"},
        {"a diamond pack beside the moved card", kCardMoved, 928376653, 1, false, "Paid:300_diamonds"},
    };
    for (const Case& c : cases) {
        loadCharges(c.rows);
        EXPECT_EQ(chargepacks::isMonthCard(c.chargeId), c.monthCard) << c.what;
        EXPECT_EQ(paymentnotice::answerText(1, MyObserver::PRODUCTS[c.product]), c.notice) << c.what;
        const std::vector<std::string> sold = {MyObserver::PRODUCTS[c.product]};
        // With a card running, a card is not sold again and says how long the running one lasts.
        player.setMonthChargeEndTime(cardEnd);
        const Press running = press(c.chargeId, store);
        EXPECT_EQ(running.daysShown, c.monthCard) << c.what;
        EXPECT_EQ(running.asked, c.monthCard ? std::vector<std::string>{} : sold) << c.what;
        // With none running, every pack is sold.
        player.setMonthChargeEndTime(0);
        const Press none = press(c.chargeId, store);
        EXPECT_FALSE(none.daysShown) << c.what;
        EXPECT_EQ(none.asked, sold) << c.what;
    }
    EXPECT_FALSE(chargepacks::isMonthCard(12345)) << "an id without a row";
}
