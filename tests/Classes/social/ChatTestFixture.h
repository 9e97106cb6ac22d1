#pragma once
// The chat tests' harness: the screen tests' director on a plain scene, the chat's texts over the
// fixture text table, the player the chat runs as, and no received talk left from before.
#include "tests/Classes/common/ScreenTestSupport.h"

#include "Classes/core/LogicPlayer.h"
#include "Classes/modules/TalkModule.h"
#include "Classes/social/TalkLayer.h"
#include "cscommon/table/UITextTable.h"
#include "engine/input/VeIMEDelegate.h"
#include "engine/input/VeIMEDispatcher.h"

#include <cstdint>

namespace chattest {

inline const char* const kChatTexts =
    "shi_jie,World\nshi_jie_new,[World] \nsi_liao,[Private] \njun_tuan,Corps\njun_tuan_new,[Corps] \nmao_hao,: \n"
    "liao_tian_nei_rong_tai_chang,Message_too_long_to_send.\n";

inline void drainTalk()
{
    SCTalkWraper ignored;
    while (TalkModule::instance().popTalk(ignored)) {
    }
}

class ChatTest : public screentest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        UITextTable::instance()->clearForTests();
        ASSERT_TRUE(UITextTable::instance()->loadDataCsv(screentest::fixtureText("uitext.csv") + kChatTexts));
        LogicPlayer::instance().setBaseId(kOwnId);
        drainTalk();
        runPlainScene();
    }

    void TearDown() override
    {
        drainTalk();
        // A field still holding the keyboard lets go of it (Enter would send, not detach).
        if (ve::VeIMEDelegate* field = ve::VeIMEDispatcher::sharedDispatcher()->getCurrentDelegate())
            field->detachWithIME();
        LogicPlayer::instance().setBaseId(-1);
        ScreenTest::TearDown();
    }

    TalkLayer* addChat()
    {
        TalkLayer* chat = TalkLayer::create();
        EXPECT_NE(chat, nullptr);
        if (chat)
            scene->addChild(chat, 100);
        return chat;
    }

    void tick() { runFor(TalkLayer::TICK + 0.05f); }

    static constexpr std::int64_t kOwnId = 1001;
};

} // namespace chattest
