// The purchase flow against the scripted local store and the loopback game stand-in: the
// store's queue of charged payments on disk, one receipt request per purchase carrying the
// receipt's Base64, the transaction finished only once a frame showing the server's answer has
// been presented, failed and restored transactions, receipts kept across a restart and sent
// again after the next login, the notices of their answers naming each pack, and no receipt in
// any log.
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/MyObserver.h"
#include "Classes/core/PaymentNotice.h"
#include "Classes/core/Purchase.h"
#include "Classes/core/Screens.h"
#include "Classes/modules/PlayerModule.h"
#include "cscommon/table/ChargeTable.h"
#include "cscommon/table/UITextTable.h"
#include "engine/support/base64.h"
#include "platform/base/Steps.h"
#include "tests/Classes/core/StoreStage.h"
#include "tests/Classes/net/NetFixture.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::string base64Of(const std::string& bytes)
{
    return ve::base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

constexpr uint16_t kChargeReceiptId = 79;
const std::string kReceipt = std::string("\x00\x01receipt-bytes\xff", 16);

std::map<std::string, std::string> keptIn(const std::string& path)
{
    XmlMap file;
    EXPECT_TRUE(file.open(path, true));
    return file.pairs();
}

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
        ASSERT_TRUE(stage.error().empty()) << stage.error();
        GameLogLayer::setSink([this](const std::string& line) { gameLog.push_back(line); });
        screens::showSysTipText.set([this](const std::string& text) { stage.show(text); });
        store.setProducts({MyObserver::PRODUCTS[1], MyObserver::PRODUCTS[6]});
        ASSERT_TRUE(observer->attach(store, dir.path() + "/"));
    }
    void TearDown() override
    {
        observer.reset();
        screens::showSysTipText.reset();
        ChargeTable::instance()->clearForTests();
        UITextTable::instance()->clearForTests();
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

    // Runs frames, drawn and presented, until the condition holds.
    bool playUntil(const std::function<bool()>& done)
    {
        return pumpUntil([&] {
            stage.frame();
            return done();
        });
    }
    // The diamond shop shows the result of its request: on stage, and the purchase told.
    void shopShowsTheResult()
    {
        stage.show("shop: " + std::to_string(PlayerModule::instance().fetchChargeResult()));
        Purchase::instance().setState(2);
    }

    ve::test::TempDir dir;
    StoreStage stage;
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

namespace {
// Hears what a store tells, and what its queue file held at each telling.
struct QueueEar : StoreListener {
    explicit QueueEar(std::string path) : queuePath(std::move(path)) {}
    void productsResponse(const std::vector<std::string>&, const std::vector<std::string>&) override {}
    void requestFailed(const std::string&) override {}
    void transactionsUpdated(const std::vector<StoreTransaction>& transactions) override
    {
        for (const StoreTransaction& t : transactions) {
            told.push_back(t);
            XmlMap file;
            EXPECT_TRUE(file.open(queuePath, true));
            inFileWhenTold.push_back(file.pairs().count(t.id) == 1);
        }
    }
    std::string queuePath;
    std::vector<StoreTransaction> told;
    std::vector<bool> inFileWhenTold;
};

unsigned modeOf(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}
} // namespace

// A payment the store charged is in its queue file (its user's only) before anyone hears that it
// was purchased, and leaves it when finished; one it did not charge is never there. Each one not
// finished is told again to every listener set after, by this store and by the next launch's on
// the same directory, product and receipt whole.
TEST(PaymentQueue, AChargeIsKeptBeforeItIsToldAndToldAgainUntilFinished)
{
    ve::test::TempDir dir;
    const std::string path = dir.file(LocalStore::QUEUE_FILE);
    const std::string scripted("\0 receipt\nwith blanks ", 22);
    {
        LocalStore store;
        store.setCatalogue({{MyObserver::PRODUCTS[1], 30}});
        ASSERT_TRUE(store.keepQueueIn(dir.path() + "/"));
        QueueEar ear(path);
        store.setListener(&ear);
        store.addPayment(MyObserver::PRODUCTS[1]);
        store.scriptOutcome(STORE_PURCHASED, scripted);
        store.addPayment("a product with blanks");
        store.scriptOutcome(STORE_FAILED);
        store.addPayment(MyObserver::PRODUCTS[1]);
        ASSERT_EQ(ear.told.size(), 6u);   // purchasing, then how each ended
        for (size_t i = 0; i < ear.told.size(); ++i)
            EXPECT_EQ(ear.inFileWhenTold[i], ear.told[i].state == STORE_PURCHASED) << i << ": state " << ear.told[i].state;
        EXPECT_EQ(modeOf(path), 0600u);
        store.finishTransaction(ear.told[1].id);
        EXPECT_EQ(keptIn(path).size(), 1u);
        EXPECT_EQ(keptIn(path).count(ear.told[3].id), 1u);
    }
    LocalStore next;
    ASSERT_TRUE(next.keepQueueIn(dir.path() + "/"));
    for (int listener = 0; listener < 2; ++listener) {
        QueueEar ear(path);
        next.setListener(&ear);
        ASSERT_EQ(ear.told.size(), 1u);
        EXPECT_EQ(ear.told[0].state, STORE_PURCHASED);
        EXPECT_EQ(ear.told[0].productId, "a product with blanks");
        EXPECT_EQ(ear.told[0].receipt, scripted);
    }
    next.finishTransaction(next.charged().begin()->first);
    QueueEar after(path);
    next.setListener(&after);
    EXPECT_TRUE(after.told.empty());
    EXPECT_TRUE(keptIn(path).empty());
}

// A queue that cannot be written charges nothing (the payment fails: a charge it could not keep
// could be lost), and one that cannot be used at all refuses every payment. An entry the store
// did not write is logged, never told, and stays in the file through later writes.
TEST(PaymentQueue, WhatCannotBeKeptIsNotChargedAndWhatCannotBeReadStays)
{
    std::vector<std::string> log;
    GameLogLayer::setSink([&log](const std::string& line) { log.push_back(line); });
    auto logged = [&log](const std::string& fragment) {
        return std::count_if(log.begin(), log.end(),
                             [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
    };
    {
        ve::test::TempDir dir;
        const std::string path = dir.file(LocalStore::QUEUE_FILE);
        LocalStore store;
        store.setCatalogue({{"p", 1}});
        ASSERT_TRUE(store.keepQueueIn(dir.path() + "/"));
        ASSERT_EQ(::mkdir((path + ".tmp").c_str(), 0700), 0);   // no temporary file can be made
        QueueEar ear(path);
        store.setListener(&ear);
        store.addPayment("p");
        ASSERT_EQ(ear.told.size(), 2u);
        EXPECT_EQ(ear.told[1].state, STORE_FAILED);
        EXPECT_TRUE(ear.told[1].receipt.empty());
        EXPECT_TRUE(store.charged().empty());
        EXPECT_EQ(logged("cannot be kept in the payment queue; the payment is refused"), 1);
    }
    {
        ve::test::TempDir dir;
        ASSERT_EQ(::symlink("elsewhere.xml", dir.file(LocalStore::QUEUE_FILE).c_str()), 0);
        LocalStore store;
        store.setCatalogue({{"p", 1}});
        EXPECT_FALSE(store.keepQueueIn(dir.path() + "/"));
        QueueEar ear(dir.file("elsewhere.xml"));
        store.setListener(&ear);
        store.addPayment("p");
        ASSERT_EQ(ear.told.size(), 2u);
        EXPECT_EQ(ear.told[1].state, STORE_FAILED);
    }
    ve::test::TempDir dir;
    const std::string path = dir.file(LocalStore::QUEUE_FILE);
    const std::map<std::string, std::string> unreadable = {
        {"T1", "no-blank"}, {"T2", "p not*base64"}, {"", "p cmVjZWlwdA=="}};
    std::map<std::string, std::string> file = unreadable;
    file["T3"] = "p " + base64Of("receipt");
    dir.write(LocalStore::QUEUE_FILE, XmlMap::format(file));
    log.clear();
    LocalStore store;
    store.setCatalogue({{"p", 1}});
    ASSERT_TRUE(store.keepQueueIn(dir.path() + "/"));
    EXPECT_EQ(logged("cannot be read"), 3);
    QueueEar ear(path);
    store.setListener(&ear);
    ASSERT_EQ(ear.told.size(), 1u);
    EXPECT_EQ(ear.told[0].id, "T3");
    EXPECT_EQ(ear.told[0].receipt, "receipt");
    store.finishTransaction("T3");
    store.addPayment("p");
    std::map<std::string, std::string> kept = keptIn(path);
    ASSERT_EQ(kept.size(), unreadable.size() + 1);
    for (const auto& [key, value] : unreadable)
        EXPECT_EQ(kept[key], value) << key;
    GameLogLayer::setSink(nullptr);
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
    ASSERT_TRUE(playUntil([&] { return store.finished().size() == 1; }));
    const auto sent = receipts();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(receiptOf(sent[0]), base64Of(kReceipt));
    EXPECT_NE(sent[0].seq, 0);
    ASSERT_EQ(store.transactions().size(), 2u);
    EXPECT_EQ(store.finished(), std::vector<std::string>{store.transactions()[0].id});   // the oldest receipt first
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
    ASSERT_TRUE(pumpUntil([&] { return observer->pendingReceipts() == 0; }));
    const auto sent = receipts();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(store.transactions().size(), 1u);
    EXPECT_EQ(receiptOf(sent[0]), base64Of(LocalStore::receiptOf(store.transactions()[0].id, "com.korvane.velm300DMs")));
    ASSERT_TRUE(pumpUntil([] { return WaitRequestLayer::current()->pending().empty(); }));
    EXPECT_EQ(PlayerModule::instance().fetchChargeResult(), 1);
    EXPECT_EQ(LogicPlayer::instance().getMoneyDiamond(), diamonds + 330);   // 300 and the first purchase's bonus
    // The shop shows the result: the payment is finished once a frame showing it is presented.
    EXPECT_TRUE(store.finished().empty());
    shopShowsTheResult();
    EXPECT_TRUE(store.finished().empty());
    stage.frame();
    EXPECT_EQ(store.finished(), std::vector<std::string>{store.transactions()[0].id});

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
    ASSERT_EQ(store.transactions().size(), 2u);
    EXPECT_EQ(store.finished(), std::vector<std::string>{store.transactions()[0].id});   // the failed one; restored only logs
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
    ASSERT_TRUE(playUntil([&] { return store.finished().size() == 1; }));
    EXPECT_EQ(receipts().size(), 2u);
    EXPECT_EQ(receiptOf(receipts().back()), base64Of(kReceipt));
    EXPECT_EQ(observer->pendingReceipts(), 0u);
    expectNoReceiptLogged();
}

namespace {
// A store whose transaction ids start again at T1 in every launch, as a store may give them;
// each launch's receipts differ.
class RestartingIdsStore : public Store {
public:
    explicit RestartingIdsStore(std::string launch) : m_launch(std::move(launch)) {}
    static std::string receiptOf(const std::string& id, const std::string& launch) { return id + " of " + launch; }
    void setListener(StoreListener* listener) override { m_listener = listener; }
    bool canMakePayments() const override { return true; }
    void requestProducts(const std::set<std::string>& ids) override
    {
        if (m_listener) m_listener->productsResponse({ids.begin(), ids.end()}, {});
    }
    void addPayment(const std::string& productId) override
    {
        StoreTransaction t;
        t.id = "T" + std::to_string(++m_count);
        t.productId = productId;
        t.state = STORE_PURCHASED;
        t.receipt = receiptOf(t.id, m_launch);
        if (m_listener) m_listener->transactionsUpdated({t});
    }
    void finishTransaction(const std::string& id) override { finished.push_back(id); }

    std::vector<std::string> finished;

private:
    StoreListener* m_listener = nullptr;
    std::string m_launch;
    int m_count = 0;
};

std::string chargeResult(int result)
{
    SCAppleChargeResult msg;
    msg.set_result(result);
    return msg.SerializeAsString();
}
} // namespace

// Two launches on one data directory, and a launch on another, each with a new store: no two
// payments share a transaction id or a receipt, and every receipt stays kept until answered.
TEST_F(StoreFlow, ReceiptsNeverRepeatAcrossLaunchesAndDataDirectories)
{
    std::set<std::string> ids, texts;
    auto payTwice = [&](const std::string& directory) {
        LocalStore launch;
        launch.setCatalogue({{MyObserver::PRODUCTS[1], 30}, {MyObserver::PRODUCTS[2], 98}});
        MyObserver flow;
        ASSERT_TRUE(flow.attach(launch, directory + "/"));
        flow.buy(2);
        flow.buy(2);   // the same product again: its own payment
        ASSERT_EQ(launch.transactions().size(), 2u);
        for (const StoreTransaction& t : launch.transactions()) {
            EXPECT_EQ(t.state, STORE_PURCHASED);
            EXPECT_EQ(t.receipt, LocalStore::receiptOf(t.id, MyObserver::PRODUCTS[2]));
            EXPECT_TRUE(ids.insert(t.id).second) << "transaction id given twice: " << t.id;
            EXPECT_TRUE(texts.insert(t.receipt).second) << "receipt given twice: " << t.receipt;
        }
    };
    observer->detach();
    ve::test::TempDir other;
    payTwice(dir.path());
    payTwice(dir.path());
    payTwice(other.path());
    EXPECT_EQ(keptIn(dir.file(MyObserver::RECEIPT_FILE)).size(), 4u);   // none sent: not logged in
    EXPECT_EQ(keptIn(other.file(MyObserver::RECEIPT_FILE)).size(), 2u);
}

// A store gives launch 2's first payment the id of launch 1's receipt that is still kept: both
// stay kept, each is sent, and the answer to the old receipt finishes nothing of launch 2.
TEST_F(StoreFlow, AnIdGivenAgainKeepsBothReceiptsAndAnswersFinishTheirOwnPayment)
{
    const std::string oldText = base64Of(RestartingIdsStore::receiptOf("T1", "launch 1"));
    const std::string newText = base64Of(RestartingIdsStore::receiptOf("T1", "launch 2"));
    const std::string file = dir.file(MyObserver::RECEIPT_FILE);
    observer.reset();
    {
        XmlMap launch1;   // as launch 1 left it
        ASSERT_TRUE(launch1.open(file, false));
        launch1.setValue("T1", oldText);
        ASSERT_TRUE(launch1.doSave());
    }
    RestartingIdsStore launch2("launch 2");
    observer = std::make_unique<MyObserver>();
    ASSERT_TRUE(observer->attach(launch2, dir.path() + "/"));
    // The server takes each receipt (acknowledged) and answers later.
    script->setGameReply(kChargeReceiptId, [](const standin::Request&) { return std::vector<std::string>{}; });
    ASSERT_TRUE(loginAnonymously());
    ASSERT_EQ(receipts().size(), 1u);
    EXPECT_EQ(receiptOf(receipts()[0]), oldText);

    observer->buy(1);
    ASSERT_TRUE(pumpUntil([&] { return receipts().size() == 2 && WaitRequestLayer::current()->pending().empty(); }));
    EXPECT_EQ(receiptOf(receipts()[1]), newText);
    const std::map<std::string, std::string> both = {{"T1", oldText}, {"T1~2", newText}};
    EXPECT_EQ(keptIn(file), both);

    // The answer to the old receipt (sent first) drops only it; launch 2's payment is unfinished.
    server->sendFrame(Port::Game, SCMsg::kAppleChargeResultFieldNumber, chargeResult(1));
    ASSERT_TRUE(pumpUntil([&] { return observer->pendingReceipts() == 1; }));
    EXPECT_TRUE(launch2.finished.empty());
    EXPECT_EQ(keptIn(file), (std::map<std::string, std::string>{{"T1~2", newText}}));

    server->sendFrame(Port::Game, SCMsg::kAppleChargeResultFieldNumber, chargeResult(1));
    ASSERT_TRUE(pumpUntil([&] { return observer->pendingReceipts() == 0; }));
    EXPECT_TRUE(launch2.finished.empty()) << "finished before the shop showed its result";
    shopShowsTheResult();
    stage.frame();
    EXPECT_EQ(launch2.finished, std::vector<std::string>{"T1"});
    EXPECT_TRUE(keptIn(file).empty());
    // The same transaction told again by its store is one payment: kept once, never resent.
    const StoreTransaction seven{"T7", "p", STORE_PURCHASED, "seven"};
    observer->transactionsUpdated({seven});
    ASSERT_TRUE(pumpUntil([&] { return receipts().size() == 3 && WaitRequestLayer::current()->pending().empty(); }));
    observer->transactionsUpdated({seven});
    for (int i = 0; i < 30; ++i) LogicFrame::instance().update(kFrame);
    EXPECT_EQ(keptIn(file), (std::map<std::string, std::string>{{"T7", base64Of("seven")}}));
    EXPECT_EQ(receipts().size(), 3u);
    PlayerModule::instance().fetchChargeResult();
    observer.reset();   // before its store goes
}

// A receipts.xml holding receipts under a key already read (an older version's, or edited by
// hand): each receipt is kept under a key of its own and sent after the login; the same
// receipt twice under its payment's key is one payment.
TEST_F(StoreFlow, ReceiptsFileWithARepeatedKeyKeepsEveryReceipt)
{
    const std::string first = base64Of("first payment"), second = base64Of("second payment"),
                      other = base64Of("another payment"), third = base64Of("third payment");
    const std::string file = dir.file(MyObserver::RECEIPT_FILE);
    observer.reset();
    dir.write(MyObserver::RECEIPT_FILE, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                        "<element key=\"T1\" value=\"" + first + "\"/>\n"
                                        "<element key=\"T1\" value=\"" + second + "\"/>\n"
                                        "<element key=\"T1~2\" value=\"" + other + "\"/>\n"
                                        "<element key=\"T1\" value=\"" + first + "\"/>\n"
                                        "<element key=\"T1~2\" value=\"" + third + "\"/>\n");
    observer = std::make_unique<MyObserver>();
    ASSERT_TRUE(observer->attach(store, dir.path() + "/"));
    const std::map<std::string, std::string> each = {
        {"T1", first}, {"T1~2", other}, {"T1~3", second}, {"T1~4", third}};
    EXPECT_EQ(keptIn(file), each);
    EXPECT_EQ(observer->pendingReceipts(), each.size());

    script->setGameReply(kChargeReceiptId, [](const standin::Request&) { return std::vector<std::string>{}; });
    ASSERT_TRUE(loginAnonymously());
    ASSERT_TRUE(pumpUntil([&] { return receipts().size() >= each.size(); }));
    std::multiset<std::string> sent;
    for (const auto& r : receipts())
        sent.insert(receiptOf(r));
    EXPECT_EQ(sent, (std::multiset<std::string>{first, second, other, third}));
    PlayerModule::instance().fetchChargeResult();
}

// A payment queue holding two payments under one transaction id (edited by hand, or written by a
// store that gave the id again), and the first of them once more: the store keeps both, the later
// under an id of its own, and the repeat once, with a line in the log; each is told, sent,
// credited once by the stand-in and finished on its own, and the queue ends empty. An id that is a
// suffix alone ("~2") is as much a payment's id as any: its later payment is "~2~2", not the empty
// id that nobody tells.
namespace {
struct RepeatedQueueId {
    const char* name;
    const char* id;
};
std::ostream& operator<<(std::ostream& out, const RepeatedQueueId& r) { return out << r.id; }

class StoreFlowRepeatedId : public StoreFlow, public ::testing::WithParamInterface<RepeatedQueueId> {};
} // namespace

TEST_P(StoreFlowRepeatedId, APaymentQueueWithARepeatedIdKeepsEveryPayment)
{
    const std::string id = GetParam().id, later = id + "~2";
    const std::string queue = dir.file(LocalStore::QUEUE_FILE);
    const std::string first = LocalStore::receiptOf(id, MyObserver::PRODUCTS[1]);
    const std::string second = LocalStore::receiptOf(id, MyObserver::PRODUCTS[4]);
    const std::string firstEntry = std::string(MyObserver::PRODUCTS[1]) + " " + base64Of(first);
    const std::string secondEntry = std::string(MyObserver::PRODUCTS[4]) + " " + base64Of(second);
    dir.write(LocalStore::QUEUE_FILE, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                      "<element key=\"" + id + "\" value=\"" + firstEntry + "\"/>\n"
                                      "<element key=\"" + id + "\" value=\"" + secondEntry + "\"/>\n"
                                      "<element key=\"" + id + "\" value=\"" + firstEntry + "\"/>\n");
    ve::test::TempDir serverDir;
    std::string error;
    ASSERT_TRUE(script->keepStateIn(serverDir.file("standin.state"), error)) << error;
    observer.reset();
    gameLog.clear();
    LocalStore launch;
    ASSERT_TRUE(launch.keepQueueIn(dir.path() + "/"));
    const std::map<std::string, std::string> both = {{id, firstEntry}, {later, secondEntry}};
    EXPECT_EQ(keptIn(queue), both);
    ASSERT_EQ(launch.charged().size(), 2u);
    ASSERT_EQ(launch.charged().count(later), 1u);
    EXPECT_EQ(launch.charged().at(later).receipt, second);
    auto logged = [&](const std::string& fragment) {
        return std::count_if(gameLog.begin(), gameLog.end(),
                             [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
    };
    EXPECT_EQ(logged("1 entries of the payment queue were under a transaction id an earlier entry held"), 1);
    EXPECT_EQ(logged("1 entries of the payment queue repeated a payment the queue holds"), 1);

    // Told at each start before the login: each is the one payment its kept receipt is.
    for (int start = 1; start <= 2; ++start) {
        observer = std::make_unique<MyObserver>();
        ASSERT_TRUE(observer->attach(launch, dir.path() + "/"));
        EXPECT_EQ(logged("(an earlier launch's, told again)"), 2 * start);
        EXPECT_EQ(keptIn(dir.file(MyObserver::RECEIPT_FILE)),
                  (std::map<std::string, std::string>{{id, base64Of(first)}, {later, base64Of(second)}}));
    }
    ASSERT_TRUE(loginAnonymously());
    ASSERT_TRUE(playUntil([&] { return launch.charged().empty(); }));
    std::multiset<std::string> sent;
    for (const auto& r : receipts())
        sent.insert(receiptOf(r));
    EXPECT_EQ(sent, (std::multiset<std::string>{base64Of(first), base64Of(second)}));
    EXPECT_EQ(std::set<std::string>(launch.finished().begin(), launch.finished().end()),
              (std::set<std::string>{id, later}));
    EXPECT_TRUE(keptIn(queue).empty());
    EXPECT_TRUE(keptIn(dir.file(MyObserver::RECEIPT_FILE)).empty());
    standin::StandinState world;
    ASSERT_TRUE(standin::readStateFile(serverDir.file("standin.state"), world, error)) << error;
    EXPECT_EQ(world.world.receipts.size(), 2u);
    EXPECT_EQ(world.world.db.chargermb(), 30 + 328);
    observer.reset();   // before its store goes
}

INSTANTIATE_TEST_SUITE_P(Ids, StoreFlowRepeatedId,
                         ::testing::Values(RepeatedQueueId{"transaction_id", "T1"}, RepeatedQueueId{"suffix_alone", "~2"}),
                         [](const ::testing::TestParamInfo<RepeatedQueueId>& info) { return std::string(info.param.name); });

// 20,000 receipts under one key, every tenth told twice, and a few under keys of their own
// between them: each kept once under a key of its own, in the order a new one would get, the
// fault logged once. The work is linear in the receipts: a few steps each (each searching the
// receipts and keys of those before it took minutes, some 400 million steps).
TEST_F(StoreFlow, AReceiptsFileOfManyReceiptsUnderOneKeyLoadsWhole)
{
    constexpr int kReceipts = 20000;
    const std::string file = dir.file(MyObserver::RECEIPT_FILE);
    observer.reset();
    auto text = [](int i) { return base64Of("payment " + std::to_string(i)); };
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    for (int i = 0; i < kReceipts; ++i) {
        const std::string element = "<element key=\"T1\" value=\"" + text(i) + "\"/>\n";
        xml += element;
        if (i % 10 == 0)
            xml += element;
        // Taken before the receipt that would have had it comes; that one goes on to the next.
        if (i == 100)
            xml += "<element key=\"T1~500\" value=\"" + base64Of("kept as T1~500") + "\"/>\n";
    }
    xml += "<element key=\"T2~3\" value=\"" + base64Of("T2's only") + "\"/>\n";
    xml += "<element key=\"T2~3\" value=\"" + base64Of("T2's second") + "\"/>\n";
    dir.write(MyObserver::RECEIPT_FILE, xml);
    gameLog.clear();
    observer = std::make_unique<MyObserver>();
    ASSERT_TRUE(observer->attach(store, dir.path() + "/"));

    std::map<std::string, std::string> each = {{"T1~500", base64Of("kept as T1~500")},
                                               {"T2~3", base64Of("T2's only")},
                                               {"T2", base64Of("T2's second")}};
    for (int i = 0, n = 1; i < kReceipts; ++i, ++n) {
        if (n == 500)
            ++n;
        each[n == 1 ? "T1" : "T1~" + std::to_string(n)] = text(i);
    }
    EXPECT_EQ(observer->pendingReceipts(), each.size());
    EXPECT_LE(observer->repeatSteps(), 3u * kReceipts);
    EXPECT_TRUE(keptIn(file) == each) << "the kept receipts differ from those the file held";
    EXPECT_EQ(std::count_if(gameLog.begin(), gameLog.end(),
                            [](const std::string& line) {
                                return line.find("receipts were kept under keys that another receipt held") !=
                                       std::string::npos;
                            }),
              1);
}

namespace {
// The whole-file writes of each file, by name, while a telling is watched. Past any number a
// telling may need, the write throws: one write for each payment (thousands, each of a file as
// large as the queue) would run for hours before the test could say so.
std::map<std::string, int> g_wholeWrites;
struct TooManyWrites {};
void countWholeWrites(std::string_view step, std::string_view path)
{
    if (step != "file: temporary written")
        return;
    if (++g_wholeWrites[std::string(path.substr(path.rfind('/') + 1))] > 100)
        throw TooManyWrites{};
}
} // namespace

// A queue of 10,000 payments an earlier launch left is told at the start with one write of each
// file the purchase flow keeps (each payment told wrote both files whole, and the start drew no
// frame for minutes), each one's kept receipt sought in a few steps (among every receipt kept, it
// took most of a minute), and every payment is kept: its receipt, waiting for the login, and its
// pack.
TEST_F(StoreFlow, AQueueOfManyPaymentsIsToldWithOneWriteOfEachFile)
{
    constexpr size_t kPayments = 10000;
    observer.reset();
    std::map<std::string, std::string> queue, receipts, products;
    for (size_t i = 0; i < kPayments; ++i) {
        const std::string id = "T" + std::to_string(100000 + i);
        const std::string receipt = LocalStore::receiptOf(id, MyObserver::PRODUCTS[i % 7]);
        queue[id] = std::string(MyObserver::PRODUCTS[i % 7]) + " " + base64Of(receipt);
        receipts[id] = base64Of(receipt);
        products[id] = MyObserver::PRODUCTS[i % 7];
    }
    dir.write(LocalStore::QUEUE_FILE, XmlMap::format(queue));
    LocalStore launch;
    ASSERT_TRUE(launch.keepQueueIn(dir.path() + "/"));
    ASSERT_EQ(launch.charged().size(), kPayments);
    g_wholeWrites.clear();
    ve::platform::watchSteps(countWholeWrites);
    observer = std::make_unique<MyObserver>();
    try {
        EXPECT_TRUE(observer->attach(launch, dir.path() + "/"));
    } catch (const TooManyWrites&) {
        ADD_FAILURE() << "a file was written whole more than 100 times while the queue was told";
    }
    ve::platform::watchSteps(nullptr);
    const std::map<std::string, int> once = {{MyObserver::RECEIPT_FILE, 1}, {MyObserver::PRODUCT_FILE, 1}};
    EXPECT_EQ(g_wholeWrites, once);
    EXPECT_LE(observer->seekSteps(), 3 * kPayments) << "each payment told sought among every receipt kept";
    EXPECT_EQ(observer->pendingReceipts(), kPayments);
    EXPECT_TRUE(keptIn(dir.file(MyObserver::RECEIPT_FILE)) == receipts) << "the receipts kept differ from those told";
    EXPECT_TRUE(keptIn(dir.file(MyObserver::PRODUCT_FILE)) == products) << "the packs kept differ from those told";
    EXPECT_TRUE(keptIn(dir.file(LocalStore::QUEUE_FILE)) == queue) << "the queue changed";
    observer.reset();   // before its store goes
}

// receipts.xml cannot be written (a directory stands at the name its writes go through): the
// failure is logged, the receipt is kept in memory, and the next login writes it and sends it.
TEST_F(StoreFlow, AReceiptWhoseWriteFailedIsWrittenAtTheNextChance)
{
    const std::string file = dir.file(MyObserver::RECEIPT_FILE);
    const std::string blocker = file + ".tmp";
    ASSERT_EQ(::mkdir(blocker.c_str(), 0700), 0);
    store.scriptOutcome(STORE_PURCHASED, kReceipt);
    observer->buy(1);   // not logged in: nothing is sent yet
    EXPECT_EQ(observer->pendingReceipts(), 1u);
    EXPECT_FALSE(observer->receiptsSaved());
    EXPECT_TRUE(keptIn(file).empty());
    EXPECT_TRUE(std::any_of(gameLog.begin(), gameLog.end(), [](const std::string& line) {
        return line.find("could not be written") != std::string::npos;
    }));
    ASSERT_EQ(::rmdir(blocker.c_str()), 0);

    script->setGameReply(kChargeReceiptId, [](const standin::Request&) { return std::vector<std::string>{}; });
    ASSERT_TRUE(loginAnonymously());
    EXPECT_TRUE(observer->receiptsSaved());
    const auto kept = keptIn(file);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.begin()->second, base64Of(kReceipt));
    ASSERT_EQ(receipts().size(), 1u);
    EXPECT_EQ(receiptOf(receipts()[0]), base64Of(kReceipt));
    expectNoReceiptLogged();
}

namespace {
// The charge rows of the 300 pack and the month card, and the payment notices (without the
// named ones when `named` is false); the table reader ends a text at a blank.
void loadPaymentTables(bool named)
{
    ChargeTable::instance()->clearForTests();
    UITextTable::instance()->clearForTests();
    ASSERT_TRUE(ChargeTable::instance()->loadDataCsv(
        "CHARGEID,POSITION,RMB,DIAMOND,LISTNAME,ICON,LISTDES,TYPE,REALDIAMOND,DIAMOND1,LISTDES1\n"
        "int,int,int,int,string,string,string,int,int,int,string\ncharge:store_flow\n"
        "928376653,2,30,300,300 diamonds,nil,nil,1,330,30,nil\n939962842,1,30,300,Month card,nil,nil,2,300,100,nil\n"));
    std::string texts = "ID,SCRIPT\nstring,string\nuitext:store_flow\nchong_zhi_cheng_gong,Paid\n"
                        "chong_zhi_wei_que_ren,Not_confirmed\n";
    if (named)
        texts += "chong_zhi_cheng_gong_zuan_shi,Paid:%d_diamonds\nchong_zhi_cheng_gong_yue_ka,Paid:month_card\n";
    ASSERT_TRUE(UITextTable::instance()->loadDataCsv(texts));
}

void clearPaymentTables()
{
    ChargeTable::instance()->clearForTests();
    UITextTable::instance()->clearForTests();
}

// The system tips the game core shows, as texts ("key K" for a tip by key), while it lives.
struct ShownTips {
    ShownTips()
    {
        screens::showSysTipText.set([this](const std::string& text) { shown.push_back(text); });
        screens::showSysTip.set([this](const std::string& key) { shown.push_back("key " + key); });
    }
    ~ShownTips()
    {
        screens::showSysTipText.reset();
        screens::showSysTip.reset();
        clearPaymentTables();
    }
    std::vector<std::string> shown;
};
} // namespace

// The notice of an answer no shop follows names the pack bought; without its product, its row
// or the named texts it is the plain notice, as before.
TEST(PaymentNotice, NamesThePackOrFallsBackToThePlainNotice)
{
    struct Case {
        const char* what;
        bool named;
        int result;
        std::string product;
        const char* text;
    };
    const Case cases[] = {
        {"a diamond pack", true, 1, MyObserver::PRODUCTS[1], "Paid:300_diamonds"},
        {"the month card", true, 1, MyObserver::PRODUCTS[6], "Paid:month_card"},
        {"a product without a charge row", true, 1, MyObserver::PRODUCTS[2], "Paid"},
        {"an unknown product", true, 1, "", "Paid"},
        {"texts without the named notices", false, 1, MyObserver::PRODUCTS[1], "Paid"},
        {"texts without the month card's", false, 1, MyObserver::PRODUCTS[6], "Paid"},
        {"not credited", true, 0, MyObserver::PRODUCTS[1], "Not_confirmed"},
    };
    ShownTips clearsTheTablesAfter;
    for (const Case& c : cases) {
        loadPaymentTables(c.named);
        EXPECT_EQ(paymentnotice::answerText(c.result, c.product), c.text) << c.what;
    }
    clearPaymentTables();
    EXPECT_EQ(paymentnotice::answerText(1, MyObserver::PRODUCTS[1]), "") << "no texts at all: no notice";
}

// Two packs paid while the server answers nothing, then the program ends. After the next login
// both receipts go again and each answer's notice names its own pack; a receipt kept by an older
// launch, with no product beside it, gets the plain notice. Answered, no product stays kept.
TEST_F(StoreFlow, NoticesAfterALoginNameThePackOfEachPayment)
{
    ShownTips tips;
    std::vector<std::string>& notices = tips.shown;
    loadPaymentTables(true);

    script->setNickname("Bob");
    store.setCatalogue({{MyObserver::PRODUCTS[1], 30}, {MyObserver::PRODUCTS[6], 30}});
    ASSERT_TRUE(loginAnonymously());
    script->setAnswerReceipts(false);
    observer->buy(1);
    observer->buy(6);
    ASSERT_TRUE(pumpUntil([&] { return receipts().size() == 2; }));
    observer.reset();   // the program ends with both requests unanswered
    WaitRequestLayer::clearWaitRequests();
    {
        XmlMap older;   // a receipt an older launch kept, before products were kept beside it
        ASSERT_TRUE(older.open(dir.file(MyObserver::RECEIPT_FILE), false));
        older.setValue("T-older", base64Of(LocalStore::receiptOf("T-older", MyObserver::PRODUCTS[2])));
        ASSERT_TRUE(older.doSave());
    }
    EXPECT_EQ(keptIn(dir.file(MyObserver::PRODUCT_FILE)).size(), 2u);
    EXPECT_TRUE(notices.empty());

    script->setAnswerReceipts(true);
    observer = std::make_unique<MyObserver>();
    ASSERT_TRUE(observer->attach(store, dir.path() + "/"));
    ASSERT_TRUE(LoginModule::instance().beginAnonymousLogin(gameEntry()));
    ASSERT_TRUE(pumpUntil([] { return LoginModule::instance().getLoginStep() == 6; }));
    ASSERT_EQ(LoginModule::instance().loginGameServer("127.0.0.1", port(Port::Game)), EC_SUCCESS);
    ASSERT_TRUE(pumpUntil([&] { return observer->pendingReceipts() == 0 && notices.size() == 3; }));
    std::sort(notices.begin(), notices.end());
    EXPECT_EQ(notices, (std::vector<std::string>{"Paid", "Paid:300_diamonds", "Paid:month_card"}));
    EXPECT_TRUE(keptIn(dir.file(MyObserver::PRODUCT_FILE)).empty());
}

// A payment told (by a notice, or by the shop that paid) is finished only once a frame drawn
// after has been presented: not while the game is in the background and draws nothing, and never
// by a frame presented after its purchase flow ended (the next start tells it again). Two told
// before one frame are each finished by it.
TEST_F(StoreFlow, APaymentIsFinishedOnceAFrameShowingItsResultIsPresented)
{
    loadPaymentTables(true);
    const std::string queue = dir.file(LocalStore::QUEUE_FILE);
    ASSERT_TRUE(store.keepQueueIn(dir.path() + "/"));
    store.setCatalogue({{MyObserver::PRODUCTS[1], 30}, {MyObserver::PRODUCTS[6], 30}});
    ASSERT_TRUE(loginAnonymously());
    script->setGameReply(kChargeReceiptId, [](const standin::Request&) { return std::vector<std::string>{}; });
    observer->buy(6);
    observer->buy(1);
    ASSERT_TRUE(pumpUntil([&] { return receipts().size() == 2 && WaitRequestLayer::current()->pending().empty(); }));
    ASSERT_EQ(store.transactions().size(), 2u);
    const std::string monthCard = store.transactions()[0].id, pack = store.transactions()[1].id;

    // Both answered in frames never drawn: the month card told by a notice (its shop has gone on
    // to the next payment), the pack by the shop, which shows it as the game goes to the
    // background.
    for (int i = 0; i < 2; ++i) server->sendFrame(Port::Game, SCMsg::kAppleChargeResultFieldNumber, chargeResult(1));
    ASSERT_TRUE(pumpUntil([&] { return observer->pendingReceipts() == 0; }));
    stage.toBackground();
    shopShowsTheResult();
    for (int i = 0; i < 5; ++i) stage.frame();
    EXPECT_TRUE(stage.seen.empty());
    EXPECT_TRUE(store.finished().empty()) << "finished while nothing was drawn";
    EXPECT_EQ(keptIn(queue).size(), 2u);
    stage.toForeground();
    stage.frame();
    EXPECT_EQ(stage.seen, (std::vector<std::string>{"Paid:month_card", "shop: 1"}));
    EXPECT_EQ(std::set<std::string>(store.finished().begin(), store.finished().end()),
              (std::set<std::string>{monthCard, pack}));
    EXPECT_TRUE(keptIn(queue).empty());

    // Told, and the program ends before a frame shows it: the frame that comes after finishes
    // nothing, and the next start tells the payment again, its receipt kept to go again.
    observer->buy(1);
    ASSERT_TRUE(pumpUntil([&] { return receipts().size() == 3 && WaitRequestLayer::current()->pending().empty(); }));
    server->sendFrame(Port::Game, SCMsg::kAppleChargeResultFieldNumber, chargeResult(1));
    ASSERT_TRUE(pumpUntil([&] { return observer->pendingReceipts() == 0; }));
    shopShowsTheResult();
    const std::string third = store.transactions().back().id;
    observer.reset();
    for (int i = 0; i < 3; ++i) stage.frame();
    EXPECT_EQ(store.finished().size(), 2u);
    EXPECT_EQ(keptIn(queue).count(third), 1u);
    LocalStore next;
    ASSERT_TRUE(next.keepQueueIn(dir.path() + "/"));
    observer = std::make_unique<MyObserver>();
    ASSERT_TRUE(observer->attach(next, dir.path() + "/"));
    EXPECT_EQ(next.charged().count(third), 1u);
    EXPECT_EQ(keptIn(dir.file(MyObserver::RECEIPT_FILE)).size(), 1u);
    observer.reset();   // before its store goes
}

// One receipt the queue holds under several transaction ids (a store that told one payment under
// each): it is kept and sent once, credited once, its notice seen once, and its answer finishes
// every one of those transactions once a frame showing it has been presented, so that the next
// start has nothing left to tell or send.
TEST_F(StoreFlow, OneReceiptUnderSeveralIdsIsSentOnceAndItsAnswerFinishesThemAll)
{
    loadPaymentTables(true);
    const std::string receipt = LocalStore::receiptOf("T1", MyObserver::PRODUCTS[1]);
    const std::string entry = std::string(MyObserver::PRODUCTS[1]) + " " + base64Of(receipt);
    dir.write(LocalStore::QUEUE_FILE, XmlMap::format({{"T1", entry}, {"T1~2", entry}, {"T1~3", entry}}));
    ve::test::TempDir serverDir;
    std::string error;
    ASSERT_TRUE(script->keepStateIn(serverDir.file("standin.state"), error)) << error;
    observer.reset();
    {
        LocalStore launch;
        ASSERT_TRUE(launch.keepQueueIn(dir.path() + "/"));
        observer = std::make_unique<MyObserver>();
        ASSERT_TRUE(observer->attach(launch, dir.path() + "/"));
        EXPECT_EQ(keptIn(dir.file(MyObserver::RECEIPT_FILE)),
                  (std::map<std::string, std::string>{{"T1", base64Of(receipt)}}));
        ASSERT_TRUE(loginAnonymously());
        ASSERT_TRUE(playUntil([&] { return observer->pendingReceipts() == 0 && !stage.seen.empty(); }));
        for (int i = 0; i < 5; ++i) stage.frame();
        EXPECT_EQ(std::set<std::string>(launch.finished().begin(), launch.finished().end()),
                  (std::set<std::string>{"T1", "T1~2", "T1~3"}));
        observer.reset();   // before its store goes
    }
    EXPECT_TRUE(keptIn(dir.file(LocalStore::QUEUE_FILE)).empty());
    LocalStore next;
    ASSERT_TRUE(next.keepQueueIn(dir.path() + "/"));
    EXPECT_TRUE(next.charged().empty()) << next.charged().size() << " payments told again";
    observer = std::make_unique<MyObserver>();
    ASSERT_TRUE(observer->attach(next, dir.path() + "/"));
    EXPECT_EQ(observer->pendingReceipts(), 0u);
    observer.reset();

    EXPECT_EQ(receipts().size(), 1u);
    EXPECT_EQ(stage.seen, std::vector<std::string>{"Paid:300_diamonds"});
    standin::StandinState world;
    ASSERT_TRUE(standin::readStateFile(serverDir.file("standin.state"), world, error)) << error;
    EXPECT_EQ(world.world.receipts.size(), 1u);
    EXPECT_EQ(world.world.db.chargermb(), 30);
}

// A receipt no receipt request can carry (20 kB), charged in the queue and kept by an older launch
// in receipts.xml: each is refused once, with a log line that never holds it, and kept aside
// beside the queue, its payment finished; the payment beside them is sent and credited as ever,
// and the next start neither tells nor logs them again.
TEST_F(StoreFlow, AReceiptNoRequestCarriesIsRefusedOnceAndKeptAside)
{
    const std::string large = LocalStore::receiptOf("T1", MyObserver::PRODUCTS[1]) + std::string(20000, 'x');
    const std::string older = LocalStore::receiptOf("T0", MyObserver::PRODUCTS[1]) + std::string(20000, 'y');
    const std::string usual = LocalStore::receiptOf("T2", MyObserver::PRODUCTS[1]);
    const std::string pack = std::string(MyObserver::PRODUCTS[1]) + " ";
    dir.write(LocalStore::QUEUE_FILE, XmlMap::format({{"T1", pack + base64Of(large)}, {"T2", pack + base64Of(usual)}}));
    dir.write(MyObserver::RECEIPT_FILE, XmlMap::format({{"T0", base64Of(older)}}));
    ve::test::TempDir serverDir;
    std::string error;
    ASSERT_TRUE(script->keepStateIn(serverDir.file("standin.state"), error)) << error;
    observer.reset();
    const std::map<std::string, std::string> aside = {{"T0", base64Of(older)}, {"T1", base64Of(large)}};
    auto refusals = [&] {
        return std::count_if(gameLog.begin(), gameLog.end(), [](const std::string& line) {
            return line.find("is longer than a receipt request carries") != std::string::npos;
        });
    };
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        gameLog.clear();
        LocalStore launch;
        ASSERT_TRUE(launch.keepQueueIn(dir.path() + "/"));
        observer = std::make_unique<MyObserver>();
        ASSERT_TRUE(observer->attach(launch, dir.path() + "/"));
        EXPECT_EQ(refusals(), start == 1 ? 2 : 0);
        const std::map<std::string, std::string> keptAside = keptIn(dir.file(MyObserver::REFUSED_FILE));
        EXPECT_TRUE(keptAside == aside) << keptAside.size() << " receipts kept aside, not T0's and T1's";
        EXPECT_EQ(modeOf(dir.file(MyObserver::REFUSED_FILE)), 0600u);
        EXPECT_EQ(launch.charged().count("T1"), 0u);
        if (start == 1) {
            ASSERT_TRUE(loginAnonymously());
            ASSERT_TRUE(playUntil([&] { return launch.charged().count("T2") == 0; }));
        }
        EXPECT_TRUE(launch.charged().empty());
        EXPECT_EQ(observer->pendingReceipts(), 0u);
        observer.reset();   // before its store goes
        for (const auto* lines : {&gameLog, &logLines})
            for (const std::string& line : *lines)
                for (const std::string& receipt : {large, older}) {
                    EXPECT_EQ(line.find(receipt.substr(receipt.size() - 20)), std::string::npos) << line;
                    EXPECT_EQ(line.find(base64Of(receipt).substr(0, 40)), std::string::npos) << line;
                }
    }
    EXPECT_TRUE(keptIn(dir.file(LocalStore::QUEUE_FILE)).empty());
    ASSERT_EQ(receipts().size(), 1u);
    EXPECT_EQ(receiptOf(receipts()[0]), base64Of(usual));
    standin::StandinState world;
    ASSERT_TRUE(standin::readStateFile(serverDir.file("standin.state"), world, error)) << error;
    EXPECT_EQ(world.world.receipts.size(), 1u);
}
