// A full sync stream of every player record, served by the stand-in, received over the real
// socket and read back with the sync readers to the records it was built from.
#include "NetFixture.h"

#include "tools/syncsample/SyncRecordReader.h"

#include <google/protobuf/util/message_differencer.h>

using standin::Port;

namespace {

// Keeps the body of every message 1 the dispatcher hands out, after the player module took it.
// Handlers live as long as the dispatcher, so the capture is registered once per process.
struct SyncCapture {
    ErrorCode onSync(const char* data, unsigned short len)
    {
        bodies.emplace_back(data, len);
        return EC_SUCCESS;
    }
    std::vector<std::string> bodies;
};

SyncCapture& syncCapture()
{
    static SyncCapture s_capture;
    static const bool s_registered =
        LogicFrame::instance().getMsgMgr().msgConnect(1, s_capture, &SyncCapture::onSync) == EC_SUCCESS;
    EXPECT_TRUE(s_registered);
    return s_capture;
}

} // namespace

TEST_F(NetFixture, FullSyncStreamReadsBackToTheServedRecords)
{
    SyncCapture& capture = syncCapture();
    capture.bodies.clear();
    script->setFullSync(true);
    script->setNickname("Full Fay");

    ASSERT_TRUE(LoginModule::instance().beginAnonymousLogin(gameEntry()));
    ASSERT_TRUE(pumpUntil([&] {
        return LoginModule::instance().getWaitState() == LoginModule::WAIT_LOGGED_IN &&
               WaitRequestLayer::current()->pending().empty() && capture.bodies.size() == 2;
    }));

    const auto game = requests(Port::Game);
    ASSERT_EQ(game.size(), 2u);
    ASSERT_EQ(game[1].id, 22);   // player data
    const syncsample::PlayerRecords served = script->servedFullSync();
    const std::string& received = capture.bodies[1];
    EXPECT_EQ(received, syncsample::buildSyncStream(served));

    syncsample::PlayerRecords back;
    syncsample::SyncRecordReader reader;
    ASSERT_TRUE(reader.read(received, back));
    using google::protobuf::util::MessageDifferencer;
    EXPECT_TRUE(MessageDifferencer::Equals(served.player, back.player)) << back.player.ShortDebugString();
    EXPECT_TRUE(MessageDifferencer::Equals(served.persistence, back.persistence))
        << back.persistence.ShortDebugString();
    EXPECT_TRUE(MessageDifferencer::Equals(served.cache, back.cache)) << back.cache.ShortDebugString();
    EXPECT_EQ(reader.recordKindsSeen(), syncsample::syncRecordKinds());

    // The stream's first record acknowledges the waiting request whatever the client makes of the rest.
    EXPECT_EQ(LogicPlayer::instance().getRequestSeqNum(), game[1].seq);
}
