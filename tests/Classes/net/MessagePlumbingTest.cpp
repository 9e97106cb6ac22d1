// Packing buffer, dispatcher, signal bus, callback listener and loopers.
#include "Classes/net/CallbackListener.h"
#include "Classes/net/ComLooper.h"
#include "Classes/net/MsgMgr.h"
#include "Classes/net/MsgShareBuf.h"
#include "Classes/net/Signal.h"
#include "cscommon/msg/netsync.h"
#include "engine/core/VeObject.h"

#include <gtest/gtest.h>
#include <lz4.h>

#include <string>
#include <vector>

// The capacity of 4120 less the 4-byte header leaves 4116 payload bytes, so 4116 fits and 4117
// fails. A failed pack reports a length of 0 instead of keeping the previous one.
TEST(MsgShareBuf, PacksIdSequenceAndPayloadWithinItsCapacity)
{
    MsgShareBuf buf;
    ASSERT_EQ(buf.getCapacity(), 4120);
    const struct {
        size_t payload;
        bool fits;
    } cases[] = {{0, true}, {1, true}, {4116, true}, {4117, false}, {9000, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(buf.pack(0x1234, 0x00FF, std::string(c.payload, 'p')), c.fits) << c.payload;
        EXPECT_EQ(buf.getLength(), c.fits ? static_cast<int>(c.payload) + 4 : 0) << c.payload;
    }
    ASSERT_TRUE(buf.pack(0x1234, 0x00FF, "z"));
    // The header is the id then the sequence, each two bytes with the low byte first: 0x1234
    // becomes 34 12 and 0x00FF becomes FF 00, followed by the payload.
    EXPECT_EQ(std::string(buf.getBuffer(), 5), std::string("\x34\x12\xFF\x00z", 5));
}

TEST(MsgShareBuf, InflatesGoodBlocksAndRefusesBadOnes)
{
    MsgShareBuf buf;
    auto compress = [](const std::string& body) {
        std::string out(LZ4_compressBound(static_cast<int>(body.size())), '\0');
        out.resize(LZ4_compress_default(body.data(), out.data(), static_cast<int>(body.size()),
                                        static_cast<int>(out.size())));
        return out;
    };
    const std::string body(3000, 'q');
    const std::string block = compress(body);
    // A good block inflates into the same buffer that pack writes, and the length is the inflated
    // size, here 3000.
    ASSERT_TRUE(buf.deCompressMessage(0x8001, block.data(), static_cast<int>(block.size())));
    EXPECT_EQ(std::string(buf.getBuffer(), buf.getLength()), body);

    // 4121 bytes compress small but inflate past the 4120 capacity, so they are refused like a
    // truncated block or random bytes. Each failure leaves the length at 0.
    const std::string tooBig = compress(std::string(4121, 'q'));
    const std::string cut = block.substr(0, block.size() / 2);
    const std::string garbage("\xFF\xFF\xFF\xFF\x00", 5);
    for (const std::string* bad : {&tooBig, &cut, &garbage}) {
        EXPECT_FALSE(buf.deCompressMessage(0x8001, bad->data(), static_cast<int>(bad->size())));
        EXPECT_EQ(buf.getLength(), 0);
    }
    EXPECT_FALSE(buf.deCompressMessage(0x8001, nullptr, 0));

    // Inflating and packing share one buffer, so the next pack overwrites the inflated body.
    ASSERT_TRUE(buf.deCompressMessage(0x8001, block.data(), static_cast<int>(block.size())));
    ASSERT_TRUE(buf.pack(3, 0, "new"));
    EXPECT_EQ(std::string(buf.getBuffer() + 4, 3), "new");   // the inflated body is gone
}

namespace {
// Records each call as text so the tests can compare the order of dispatch and the arguments with
// a plain vector.
struct Recorder {
    ErrorCode onFailed(const SCLoginFailedWraper& msg)
    {
        calls.push_back("failed:" + std::to_string(msg.getReason()));
        return EC_FAILURE;
    }
    ErrorCode onFailedAgain(const SCLoginFailedWraper& msg)
    {
        calls.push_back("again:" + std::to_string(msg.getReason()));
        return EC_SUCCESS;
    }
    ErrorCode onRaw(const char* data, unsigned short len)
    {
        calls.push_back("raw:" + std::string(data, len));
        return EC_SUCCESS;
    }
    std::vector<std::string> calls;
};
} // namespace

TEST(MsgMgr, DispatchesToEveryHandlerInRegistrationOrder)
{
    MsgMgr mgr;
    Recorder rec;
    mgr.msgConnect(1, rec, &Recorder::onRaw);
    // Registering for id 1 makes the table two entries long. The typed handlers, dispatched below
    // as id 4, make it five, so the table covers every id up to the highest one registered.
    EXPECT_EQ(mgr.tableSize(), 2u);
    mgr.msgConnect(rec, &Recorder::onFailed);
    mgr.msgConnect(rec, &Recorder::onFailedAgain);
    EXPECT_EQ(mgr.tableSize(), 5u);

    // 0x08 is the varint tag of field 1 and 0x06 is the encoded value.
    const std::string reason3("\x08\x06", 2);   // Reason = 3, zigzag
    const struct {
        const char* name;
        unsigned short id;
        std::string body;
        bool handled;
        std::vector<std::string> calls;
    } cases[] = {
        {"parsed, both handlers despite the first failing", 4, reason3, true, {"failed:3", "again:3"}},
        {"empty body is a message of defaults", 4, "", true, {"failed:-1", "again:-1"}},
        {"body cut mid-field reaches no member", 4, "\x08", true, {}},
        {"raw body with its exact length", 1, std::string("\x02\x05\x00", 3), true, {std::string("raw:\x02\x05\x00", 7)}},
        {"registered table, empty list", 3, "", false, {}},
        {"beyond the table", 200, "", false, {}},
    };
    for (const auto& c : cases) {
        rec.calls.clear();
        EXPECT_EQ(mgr.triggerMsg(c.id, c.body.data(), static_cast<unsigned short>(c.body.size())) == EC_SUCCESS,
                  c.handled)
            << c.name;
        EXPECT_EQ(rec.calls, c.calls) << c.name;
    }
    EXPECT_EQ(mgr.tableSize(), 5u);   // dispatch never grows the table
}

namespace {
// onSignal can subscribe a second member while the bus is walking its list, which shows whether a
// handler added during a dispatch is reached by that same dispatch.
struct Subscriber {
    int onSignal(unsigned short id, int value)
    {
        seen.push_back(value);
        if (subscribeDuring)
            Signal::instance().sigConnect(id, *this, &Subscriber::onOther);
        subscribeDuring = false;
        return 0;
    }
    int onOther(unsigned short, int value) { other.push_back(value); return 0; }
    std::vector<int> seen;
    std::vector<int> other;
    bool subscribeDuring = false;
};
} // namespace

TEST(SignalBus, SubscribersComeAndGo)
{
    Signal& bus = Signal::instance();
    Subscriber a;
    // With no subscribers, a trigger returns -1.
    EXPECT_EQ(bus.triggerSignal(40, 3), -1);

    bus.sigConnect(40, a, &Subscriber::onSignal);
    // Connecting the same object and member twice adds two entries. Disconnecting one pair removes
    // every matching entry.
    bus.sigConnect(40, a, &Subscriber::onSignal);
    EXPECT_EQ(bus.triggerSignal(40, 7), 0);
    EXPECT_EQ(a.seen, (std::vector<int>{7, 7}));   // subscribed twice, called twice

    bus.sigDisconnect(40, a, &Subscriber::onSignal);   // removes both
    EXPECT_EQ(bus.triggerSignal(40, 8), -1);

    a.seen.clear();
    a.subscribeDuring = true;
    bus.sigConnect(41, a, &Subscriber::onSignal);
    bus.triggerSignal(41, 1);
    EXPECT_TRUE(a.other.empty());   // joined during the walk: not called by it
    bus.triggerSignal(41, 2);
    EXPECT_EQ(a.other, std::vector<int>{2});
    bus.sigDisconnect(41, a, &Subscriber::onOther);
    bus.triggerSignal(41, 3);
    EXPECT_EQ(a.seen, (std::vector<int>{1, 2, 3}));   // the other member of the same object stays
    bus.sigDisconnect(41, a, &Subscriber::onSignal);
}

// Disconnecting an id never used aborts with this message, whereas triggering such an id only
// returns -1.
TEST(SignalBusDeathTest, UnsubscribingAnIdNeverSubscribedStops)
{
    Subscriber a;
    EXPECT_DEATH(Signal::instance().sigDisconnect(60000, a, &Subscriber::onSignal), "index out of range");
}

namespace {
// A dialog keeps the listener it was given and answers through it when a button is released.
class Dialog : public ve::VeObject {
public:
    // The dialog holds its own copy of the listener, so a temporary passed in, as with
    // cancelDialog, stays usable.
    explicit Dialog(CallbackListener listener) : m_listener(listener) {}
    void release(int button)
    {
        m_button = button;
        m_listener.doNotify(this);
    }
    int getButton() const { return m_button; }

private:
    CallbackListener m_listener;
    int m_button = -1;
};

struct Screen {
    void onConfirm(ve::VeObject* sender) { confirms.push_back(static_cast<Dialog*>(sender)->getButton()); }
    void onCancel(ve::VeObject* sender) { cancels.push_back(static_cast<Dialog*>(sender)->getButton()); }
    std::vector<int> confirms;
    std::vector<int> cancels;
};
} // namespace

TEST(CallbackListener, CallsOnlyItsOwnMemberWithTheDialog)
{
    Screen screen;
    CallbackListener copy;
    // A default listener is empty. Calling doNotify on it aborts, as the death test below shows.
    EXPECT_TRUE(copy.isEmpty());
    copy = CallbackListener(&screen, &Screen::onConfirm);
    Dialog confirmDialog(copy);
    Dialog cancelDialog(CallbackListener(&screen, &Screen::onCancel));

    confirmDialog.release(0);
    cancelDialog.release(1);
    confirmDialog.release(0);
    EXPECT_EQ(screen.confirms, (std::vector<int>{0, 0}));
    EXPECT_EQ(screen.cancels, std::vector<int>{1});
}

TEST(CallbackListenerDeathTest, EmptyListenerStops)
{
    CallbackListener empty;
    EXPECT_DEATH(empty.doNotify(nullptr), "empty listener");
}

namespace {
class TestLooper : public ComLooper {
public:
    float interval = 0.0f;
    std::vector<float> loops;
    float getInterval() override { return interval; }
    // Always returns true and records the elapsed value that tick passes, so the cases can compare
    // when loop fired and with what time.
    bool loop(float elapsed) override
    {
        loops.push_back(elapsed);
        return true;
    }
};
} // namespace

TEST(ComLooper, FiresWhenItsIntervalIsExceeded)
{
    const struct {
        const char* name;
        float interval;
        std::vector<float> ticks;
        std::vector<float> loops;
    } cases[] = {
        {"default interval, zero tick does not fire", 0.0f, {0.0f, 0.5f, 0.25f}, {0.5f, 0.25f}},
        {"exactly the interval is not enough", 1.0f, std::vector<float>(9, 0.25f), {1.25f, 1.0f}},
        {"a long frame fires again on the next tick", 1.0f, {2.5f, 0.25f, 0.25f}, {2.5f, 0.25f}},
    };
    for (const auto& c : cases) {
        TestLooper looper;
        looper.interval = c.interval;
        for (float dt : c.ticks)
            looper.tick(dt);
        EXPECT_EQ(looper.loops, c.loops) << c.name;
    }
}

TEST(ComLooper, RegistryHoldsLiveLoopersOnly)
{
    // Counts against the existing size because other loopers may already be registered. Each
    // TestLooper joins the registry when it is built and leaves it when it is destroyed.
    const size_t before = ComLooper::getLoopers().size();
    {
        TestLooper a;
        TestLooper b;
        EXPECT_EQ(ComLooper::getLoopers().size(), before + 2);
        // tickAll ticks every registered looper once; with interval 0, a tick of 0.1 fires each of
        // them.
        EXPECT_TRUE(ComLooper::tickAll(0.1f));
        EXPECT_EQ(a.loops.size(), 1u);
        EXPECT_EQ(b.loops.size(), 1u);
    }
    EXPECT_EQ(ComLooper::getLoopers().size(), before);
}
