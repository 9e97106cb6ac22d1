// The corps screens on the real GL surface: the list spinner turns once however long a page is
// awaited, the name pop-up's field takes keys as soon as it opens with its caret where the text
// goes, the creation wait ends when its request is acknowledged without a corps (and opens the
// member screen once the player has one), and the application screen lists each applicant once
// with its accept and reject buttons off.
#include "tests/Classes/common/ScreenTestSupport.h"

#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/WaitRequestLayer.h"
#include "Classes/social/CorpApplyUI.h"
#include "Classes/social/CorpMemberUI.h"
#include "Classes/social/CorpsBgUI.h"
#include "engine/actions/VeActionManager.h"
#include "engine/input/VeIMEDispatcher.h"
#include "engine/render/VeSprite.h"
#include "engine/ui/Button.h"

#include <cmath>

using namespace screentest;

namespace {

class CorpsScreensTest : public ScreenTest {
protected:
    void TearDown() override
    {
        LogicPlayer::instance().setCorpsId(-1);
        LogicPlayer::instance().setCorpsNum(0);
        ScreenTest::TearDown();
    }

    unsigned spins(CorpsBgUI* screen)
    {
        return director->getActionManager()->numberOfRunningActionsInTarget(screen->getLoadingSprite());
    }
};

TEST_F(CorpsScreensTest, TheListSpinnerTurnsOnceWhileAPageIsAwaited)
{
    runPlainScene();
    LogicPlayer::instance().setCorpsNum(11);
    CorpsBgUI* screen = CorpsBgUI::create();
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen);
    EXPECT_EQ(screen->getPageCount(), 3);
    runFor(3);
    EXPECT_TRUE(screen->getLoadingSprite()->isVisible());
    EXPECT_EQ(spins(screen), 1u);
    EXPECT_EQ(screen->getNextPage(), 0);
}

TEST_F(CorpsScreensTest, TheNameFieldTakesKeysAtOnceWithItsCaretWhereTheTextGoes)
{
    runPlainScene();
    CorpsBgUI* screen = CorpsBgUI::create();
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen);
    frame();
    screen->onCreateTouched(nullptr, ve::ui::TOUCH_EVENT_ENDED);
    ASSERT_TRUE(screen->hasNamePopup());
    ve::ui::TextField* field = screen->getNameField();
    ve::VeSprite* caret = screen->getNameCursor();
    ASSERT_NE(field, nullptr);
    ASSERT_NE(caret, nullptr);
    frame();

    // Typed before any tap on the field, the keys reach it.
    ve::VeIMEDispatcher* keys = ve::VeIMEDispatcher::sharedDispatcher();
    EXPECT_EQ(keys->getCurrentDelegate(), field->getTextFieldRenderer());
    const ve::VeRect box = field->getTextFieldRenderer()->boundingBox();
    EXPECT_FLOAT_EQ(caret->getPositionX(), std::trunc(box.origin.x)) << "an empty field's caret starts its text";
    keys->dispatchInsertText("Owls", 4);
    frame();
    EXPECT_STREQ(field->getStringValue(), "Owls");
    // After the text, in the left part of the field, not at its middle.
    const float after = caret->getPositionX() - box.origin.x;
    EXPECT_GT(after, 20.0f);
    EXPECT_LT(after, box.size.width / 2);
    field->detachKeyboard();
}

TEST_F(CorpsScreensTest, TheCreationWaitEndsWithTheAcknowledgement)
{
    ASSERT_NE(runGameScene(), nullptr);
    LogicPlayer::instance().setCorpsId(-1);
    CorpsBgUI* screen = CorpsBgUI::create();
    ASSERT_NE(screen, nullptr);
    GameMainScene::switchActiveLayer(screen, true);
    frame();

    // Refused: acknowledged while the player still has no corps.
    const unsigned short seq = LogicPlayer::instance().nextRequestSeqNum();
    WaitRequestLayer::addWaitRequest(seq);
    screen->waitForCreate(seq);
    runFor(1);
    EXPECT_EQ(screen->getCreateState(), 1);
    EXPECT_TRUE(screen->getLoadingSprite()->isVisible());
    EXPECT_EQ(spins(screen), 1u);
    WaitRequestLayer::removeWaitRequest(seq);
    runFor(0.3f);
    EXPECT_EQ(screen->getCreateState(), 0);
    EXPECT_FALSE(screen->getLoadingSprite()->isVisible());
    EXPECT_EQ(spins(screen), 0u);
    EXPECT_EQ(GameMainScene::getActiveLayer(), screen);

    // Founded: the member screen takes over.
    const unsigned short again = LogicPlayer::instance().nextRequestSeqNum();
    WaitRequestLayer::addWaitRequest(again);
    screen->waitForCreate(again);
    runFor(0.3f);
    LogicPlayer::instance().setCorpsId((int64_t(1) << 32) + 501);   // a 64-bit id
    runFor(0.5f);
    EXPECT_NE(dynamic_cast<CorpMemberUI*>(GameMainScene::getActiveLayer()), nullptr);
    WaitRequestLayer::removeWaitRequest(again);
}

TEST_F(CorpsScreensTest, ApplicantsAreListedOnceAndCannotBeAnsweredHere)
{
    runPlainScene();
    PBCorpsDataWraper record;
    const int64_t ids[] = {3001, 3002, 3001};
    for (int i = 0; i < 3; ++i) {
        PBCorpsMember pb;
        pb.set_playerid(ids[i]);
        pb.set_nickname("Applicant");
        pb.set_level(4);
        PBCorpsMemberWraper member;
        member.init(pb);
        record.setRequestJoinMember(i, member);
    }
    CorpApplyUI* screen = CorpApplyUI::create();
    ASSERT_NE(screen, nullptr);
    screen->setCorpsData(record);
    scene->addChild(screen);
    frame();
    EXPECT_EQ(screen->getRows().size(), 2u);
    EXPECT_FALSE(screen->getAcceptButton()->isEnabled());
    EXPECT_FALSE(screen->getRejectButton()->isEnabled());
}

} // namespace
