// The month card is the charge row its store product sells, 939962842, whatever the charge
// table's TYPE column holds: with a card running, a press on the card (through the touch
// dispatcher, to the local store) shows the days left and pays for nothing, a diamond pack still
// sells, and the notice of a credited payment names the card by its product. Tables whose card
// row has TYPE 0 or 1, or whose every row has TYPE 2, behave as the sample's.
#include "tests/Classes/common/ScreenTestSupport.h"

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

#include <iterator>
#include <set>

using namespace screentest;

namespace {

constexpr int kCardId = 939962842;
constexpr int k300Id = 928376653;

// Attached for one test, whatever ends it.
struct Attached {
    Attached(Store& store, const std::string& dir) { ok = MyObserver::sharedInstance().attach(store, dir); }
    ~Attached() { MyObserver::sharedInstance().detach(); }
    bool ok = false;
};

// A charge table of the card (first line, left), the 300 pack (first line, right) and the hidden
// last line's pack, with these TYPE cells, read through the table reader.
std::string chargeTable(int cardType, int packType)
{
    const std::string card = std::to_string(cardType), pack = std::to_string(packType);
    return "CHARGEID,POSITION,RMB,DIAMOND,LISTNAME,ICON,LISTDES,TYPE,REALDIAMOND,DIAMOND1,LISTDES1\n"
           "int,int,int,int,string,string,string,int,int,int,string\ncharge:month_card\n"
           "928380116,7,6,60,60 diamonds,shop/charge_1.png,nil," + pack + ",66,6,nil\n"
           "928376653,2,30,300,300 diamonds,shop/charge_2.png,nil," + pack + ",330,30,nil\n"
           "939962842,1,30,300,Month card,shop/charge_7.png,nil," + card + ",300,100,nil\n";
}

class MonthCardRuleTest : public ScreenTest {
protected:
    // What a press on the pack of `chargeId` in a newly opened shop did: the days-left notice
    // shown, and the store products paid for.
    struct Press {
        bool daysShown = false;
        std::vector<std::string> paid;
    };
    Press press(int chargeId)
    {
        Press out;
        BuyDiamondLayer* shop = BuyDiamondLayer::create();
        if (!shop) {
            ADD_FAILURE() << "no shop";
            return out;
        }
        GameMainScene::getActiveLayer()->addChild(shop, 100);
        BuyDiamondItemLayer* item = nullptr;
        for (int position : {1, 2})
            for (BuyDiamondItemLayer* at : shop->itemsAt(position))
                if (at->getTag() == chargeId)
                    item = at;
        if (!item) {
            ADD_FAILURE() << "no pack " << chargeId;
            shop->removeFromParent();
            return out;
        }
        const size_t paidBefore = store.payments().size();
        // A payment, if one is made, fails at the store: nothing is kept, the shop is idle
        // again. (An outcome no payment took waits for the next, the same.)
        store.scriptOutcome(STORE_FAILED);
        frame();
        tap(item);
        frame();
        for (UITipLayer* tip : childrenOf<UITipLayer>(shop)) {
            auto* text = dynamic_cast<ve::ui::Label*>(tip->getWidgetByName("label_center"));
            if (text && std::string(text->getStringValue()) == "Days_left:3")
                out.daysShown = true;
        }
        out.paid.assign(store.payments().begin() + static_cast<long>(paidBefore), store.payments().end());
        Purchase::instance().endPayment();
        shop->removeFromParent();
        // A second of virtual time before the next press, which is then no double click.
        frame(1.0f);
        return out;
    }

    LocalStore store;
};

} // namespace

TEST_F(MonthCardRuleTest, TheCardIsToldByItsChargeIdWhateverTheTypeColumnHolds)
{
    ASSERT_NE(runGameScene(), nullptr);
    UITextTable::instance()->clearForTests();
    ASSERT_TRUE(UITextTable::instance()->loadDataCsv(
        fixtureText("uitext.csv") +
        "bao_yue_zhuang_tai,Days_left:%d\nchong_zhi_cheng_gong,Paid\n"
        "chong_zhi_cheng_gong_zuan_shi,Paid:%d_diamonds\nchong_zhi_cheng_gong_yue_ka,Paid:month_card\n"));
    std::set<std::string> products(std::begin(MyObserver::PRODUCTS), std::end(MyObserver::PRODUCTS));
    store.setProducts(products);
    Attached attached(store, dir.path() + "/");
    ASSERT_TRUE(attached.ok);
    LogicPlayer& player = LogicPlayer::instance();
    player.setSysTime(1797760800);
    // A card with two days and an hour to run: three days left.
    const int cardEnd = static_cast<int>(player.getServerTime()) + 2 * 86400 + 3600;
    const std::vector<std::string> card = {"com.korvane.velmmonthcards"}, pack = {"com.korvane.velm300DMs"};

    const struct {
        const char* what;
        int cardType, packType;
    } tables[] = {
        {"the card's TYPE 2, the packs' 1", 2, 1},
        {"the card's TYPE 0", 0, 1},
        {"the card's TYPE 1, as the packs'", 1, 1},
        {"TYPE 2 on every row", 2, 2},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.what);
        ChargeTable::instance()->clearForTests();
        ASSERT_TRUE(ChargeTable::instance()->loadDataCsv(chargeTable(t.cardType, t.packType)));
        EXPECT_EQ(paymentnotice::answerText(1, card[0]), "Paid:month_card");
        EXPECT_EQ(paymentnotice::answerText(1, pack[0]), "Paid:300_diamonds");

        // A card running: the card is refused with its days left, the pack sells.
        player.setMonthChargeEndTime(cardEnd);
        const Press cardRunning = press(kCardId);
        EXPECT_TRUE(cardRunning.daysShown);
        EXPECT_EQ(cardRunning.paid, std::vector<std::string>{});
        const Press packRunning = press(k300Id);
        EXPECT_FALSE(packRunning.daysShown);
        EXPECT_EQ(packRunning.paid, pack);

        // None running: the card sells.
        player.setMonthChargeEndTime(0);
        const Press cardNone = press(kCardId);
        EXPECT_FALSE(cardNone.daysShown);
        EXPECT_EQ(cardNone.paid, card);
    }
    ChargeTable::instance()->clearForTests();
}
