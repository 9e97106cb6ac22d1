// The purchase flow against the scripted local store and the loopback game stand-in: one
// receipt request per purchase carrying the receipt's Base64, the transaction finished only
// after the server's answer, failed and restored transactions, receipts kept across a restart
// and sent again after the next login, and no receipt in any log.
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/MyObserver.h"
#include "Classes/core/Purchase.h"
#include "Classes/modules/PlayerModule.h"
#include "engine/support/base64.h"
#include "tests/Classes/net/NetFixture.h"
#include "tests/support/TempDir.h"

#include <sys/stat.h>

namespace {
std::string base64Of(const std::string& bytes)
{
    return ve::base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

constexpr uint16_t kChargeReceiptId = 79;
const std::string kReceipt = std::string("\x00\x01receipt-bytes\xff", 16);

std::string receiptOf(const standin::Request& r)
{
    CSChargeReceiptData msg;
    return msg.ParseFromString(r.body) ? msg.receiptdata() : std::string();
}

class StoreFlow : public NetFixture {
protected:
    void SetUp() override
    {
        NetFixture::SetUp();
        GameLogLayer::setSink([this](const std::string& line) { gameLog.push_back(line); });
        store.setProducts({MyObserver::PRODUCTS[1], MyObserver::PRODUCTS[6]});
        ASSERT_TRUE(observer->attach(store, dir.path() + "/"));
    }
    void TearDown() override
    {
        observer.reset();
        GameLogLayer::setSink(nullptr);
        if (HasFailure())
            for (const std::string& line : gameLog) std::fprintf(stderr, "game log: %s\n", line.c_str());
        NetFixture::TearDown();
    }
    std::vector<standin::Request> receipts() const
    {
        std::vector<standin::Request> found;
        for (const auto& r : requests(Port::Game))
            if (r.id == kChargeReceiptId) found.push_back(r);
        return found;
    }
    void expectNoReceiptLogged() const
    {
        const std::string encoded = base64Of(kReceipt);
        for (const auto* lines : {&gameLog, &logLines})
            for (const std::string& line : *lines) {
                EXPECT_EQ(line.find(encoded), std::string::npos) << line;
                EXPECT_EQ(line.find("receipt-bytes"), std::string::npos) << line;
            }
    }

    ve::test::TempDir dir;
    LocalStore store;
    std::unique_ptr<MyObserver> observer = std::make_unique<MyObserver>();
    std::vector<std::string> gameLog;
};
} // namespace

TEST(StoreReceipt, Base64OfTheReceipt)
{
    const std::pair<std::string, std::string> rows[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"},
        {std::string("\x00\xff\xfe", 3), "AP/+"},
    };
    for (const auto& [bytes, text] : rows) EXPECT_EQ(base64Of(bytes), text);
}

TEST_F(StoreFlow, PurchaseFinishesOnlyAfterTheServerAnswers)
{
    ASSERT_TRUE(loginAnonymously());
    script->setAnswerReceipts(false);
    store.scriptOutcome(STORE_PURCHASED, kReceipt);
    observer->buy(6);
    EXPECT_EQ(store.payments(), std::vector<std::string>{"com.korvane.velmmonthcards"});
    ASSERT_TRUE(server->waitFor(Port::Game, [](const auto& r) { return r.back().id == kChargeReceiptId; }));
    for (int i = 0; i < 30; ++i) LogicFrame::instance().update(kFrame);
    EXPECT_TRUE(store.finished().empty());   // no answer, not finished
    EXPECT_EQ(observer->pendingReceipts(), 1u);

    // The answer arrives with the next receipt's request: both are finished, in order.
    script->setAnswerReceipts(true);
    store.scriptOutcome(STORE_PURCHASED, kReceipt);
    observer->buy(1);
    ASSERT_TRUE(pumpUntil([&] { return store.finished().size() == 1; }));
    const auto sent = receipts();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(receiptOf(sent[0]), base64Of(kReceipt));
    EXPECT_NE(sent[0].seq, 0);
    EXPECT_EQ(store.finished(), std::vector<std::string>{"T1"});   // the oldest receipt first
    EXPECT_EQ(Purchase::instance().getState(), 1);
    expectNoReceiptLogged();
}

// A store that lists the shop's products completes a payment with its own receipt naming the
// product, and the stand-in credits that pack's diamonds; a product it does not list fails.
TEST_F(StoreFlow, TheLocalStoresOwnReceiptBringsThePacksDiamonds)
{
    script->setNickname("Bob");
    store.setCatalogue({{MyObserver::PRODUCTS[1], 30}});
    ASSERT_TRUE(loginAnonymously());
    const int diamonds = LogicPlayer::instance().getMoneyDiamond();
    observer->buy(1);
    ASSERT_TRUE(pumpUntil([&] { return store.finished().size() == 1; }));
    const auto sent = receipts();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(receiptOf(sent[0]), base64Of(LocalStore::receiptOf("T1", "com.korvane.velm300DMs")));
    ASSERT_TRUE(pumpUntil([] { return WaitRequestLayer::current()->pending().empty(); }));
    EXPECT_EQ(PlayerModule::instance().fetchChargeResult(), 1);
    EXPECT_EQ(LogicPlayer::instance().getMoneyDiamond(), diamonds + 330);   // 300 and the first purchase's bonus

    observer->buy(2);   // not in the catalogue: the store does not sell it
    for (int i = 0; i < 30; ++i) LogicFrame::instance().update(kFrame);
    EXPECT_EQ(store.payments().size(), 1u);
    EXPECT_EQ(receipts().size(), 1u);
}

TEST_F(StoreFlow, FailedRestoredAndUnlistedPurchasesSendNothing)
{
    ASSERT_TRUE(loginAnonymously());
    store.scriptOutcome(STORE_FAILED);
    observer->buy(1);
    store.scriptOutcome(STORE_RESTORED, kReceipt);
    observer->buy(1);
    observer->buy(3);    // not listed by the store: no payment
    observer->buy(-1);   // names no product
    store.failNextProductRequest("store offline");
    observer->buy(1);
    for (int i = 0; i < 30; ++i) LogicFrame::instance().update(kFrame);
    EXPECT_EQ(store.payments().size(), 2u);
    EXPECT_EQ(store.finished(), std::vector<std::string>{"T1"});   // the failed one; restored only logs
    EXPECT_TRUE(receipts().empty());
    EXPECT_FALSE(Purchase::instance().isWaitShown());
    expectNoReceiptLogged();
}

// A receipt the server never answered survives the end of the program and goes again, once,
// after the next login; its transaction is finished when that answer comes.
TEST_F(StoreFlow, UnansweredReceiptIsSentAgainAfterTheNextLogin)
{
    ASSERT_TRUE(loginAnonymously());
    script->setAnswerReceipts(false);
    store.scriptOutcome(STORE_PURCHASED, kReceipt);
    observer->buy(1);
    ASSERT_TRUE(server->waitFor(Port::Game, [](const auto& r) { return r.back().id == kChargeReceiptId; }));
    observer.reset();   // the program ends, with the request still waiting
    WaitRequestLayer::clearWaitRequests();
    EXPECT_TRUE(store.finished().empty());
    struct stat st {};
    ASSERT_EQ(stat(dir.file(MyObserver::RECEIPT_FILE).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);   // receipts are for their user only

    script->setAnswerReceipts(true);
    observer = std::make_unique<MyObserver>();
    ASSERT_TRUE(observer->attach(store, dir.path() + "/"));
    EXPECT_EQ(observer->pendingReceipts(), 1u);
    // The saved anonymous id logs in again; the screen then takes it to the game server.
    ASSERT_TRUE(LoginModule::instance().beginAnonymousLogin(gameEntry()));
    ASSERT_TRUE(pumpUntil([] { return LoginModule::instance().getLoginStep() == 6; }));
    ASSERT_EQ(LoginModule::instance().loginGameServer("127.0.0.1", port(Port::Game)), EC_SUCCESS);
    ASSERT_TRUE(pumpUntil([&] { return store.finished().size() == 1; }));
    EXPECT_EQ(receipts().size(), 2u);
    EXPECT_EQ(receiptOf(receipts().back()), base64Of(kReceipt));
    EXPECT_EQ(observer->pendingReceipts(), 0u);
    expectNoReceiptLogged();
}
