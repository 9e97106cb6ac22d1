/*
 * Builds the main map's heads-up menu from its layout, wires its buttons and keeps the portrait,
 * level, name and notice marks current through three refreshes that are scheduled only between
 * onEnter and onExit. init looks up every widget, checks the lookups once, and only then uses
 * them, ending by restoring the saved fold state with zero-second moves. The fold flag
 * m_bFuncUnfold is shared by the fold methods, the rotate button and the task marks, which show
 * either on the panel or on the rotate button depending on it. Buttons either switch the active
 * layer, which releases the map and this menu, or add a dialog as a child of the menu.
 */
#include "Classes/home/MainMenu.h"

#include "Classes/common/NumberText.h"
#include "Classes/common/ScreenLayout.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/SaveData.h"
#include "Classes/core/Screens.h"
#include "Classes/home/EmailLayer.h"
#include "Classes/home/SetingLayer.h"
#include "Classes/home/TaskLayer.h"
#include "Classes/home/ZhuChengLayer.h"
#include "engine/actions/VeActionInterval.h"
#include "engine/actions/VeActionMove.h"
#include "engine/actions/VeActionProperty.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TouchGroup.h"

#include <string>

MainMenu* MainMenu::create() { return createNode<MainMenu>(); }

bool MainMenu::init()
{
    // The base layer must be set up before the layout group is added to it.
    if (!VeLayer::init())
        return false;
    ScreenLayout layout;
    uiLayer = layout.loadIntoNewGroup(this, LAYOUT_FILE);
    if (!uiLayer)
        return false;
    m_pRoot = dynamic_cast<ve::ui::Layout*>(layout.root());
    m_pBtnRotate = layout.find<ve::ui::Widget>("Btn_rotate");
    m_pTaskPointRotate = layout.find<ve::ui::Widget>("pTaskPoint_Rotate");
    m_pFuncPanel = layout.find<ve::ui::Widget>("Image_Button_Bg");
    m_pHead = layout.find<ve::ui::ImageView>("Image_man");
    m_pBtnSet = layout.find<ve::ui::Widget>("Btn_set");
    m_pBtnFriend = layout.find<ve::ui::Widget>("Btn_friend");
    m_pBtnLegion = layout.find<ve::ui::Widget>("Btn_legion");
    m_pBtnTeam = layout.find<ve::ui::Widget>("Btn_team");
    m_pBtnTask = layout.find<ve::ui::Widget>("Btn_task");
    m_pTaskPoint = layout.find<ve::ui::Widget>("pTaskPoint");
    m_pBtnMail = layout.find<ve::ui::Widget>("Btn_Mail");
    m_pBtnChests = layout.find<ve::ui::Widget>("Btn_chests");
    m_pBtnGift = layout.find<ve::ui::Widget>("Btn_gift");
    m_pBtnMessage = layout.find<ve::ui::Widget>("Btn_message");
    auto* chat = layout.find<ve::ui::Button>("Btn_chat");
    m_pLabLevel = layout.find<ve::ui::Label>("Label_LV");
    m_pLabName = layout.find<ve::ui::Label>("lab_name");
    // No found widget is touched before this check, so a missing name in the layout makes init
    // fail instead of reaching a null pointer below.
    if (!layout.ok())
        return false;
    // The dynamic_cast above yields null when the layout's root is some other widget type.
    if (!m_pRoot) {
        GAME_LOG("layout %s: its root is not a Layout", LAYOUT_FILE);
        return false;
    }
    uiLayer->getRootWidget()->setName(SCREEN_NAME);

    m_pBtnRotate->addTouchEventListener(this, toucheventselector(MainMenu::menuEventRotate));
    m_pTaskPointRotate->setVisible(false);
    // Only sex 1 gets the male icon; any other value shows the female one.
    const int sex = LogicPlayer::instance().getSex();
    m_pHead->loadTexture(sex == 1 ? "gameui/icon_male.png" : "gameui/icon_female.png");
    // The portrait is an image, so it has to be made touchable before it can report taps to
    // menuEventBtn.
    m_pHead->setTouchEnabled(true);
    m_pHead->addTouchEventListener(this, toucheventselector(MainMenu::menuEventBtn));
    for (ve::ui::Widget* button : {m_pBtnSet, m_pBtnFriend, m_pBtnLegion, m_pBtnTeam, m_pBtnTask})
        button->addTouchEventListener(this, toucheventselector(MainMenu::menuEventBtn));
    m_pTaskPoint->setVisible(false);
    for (ve::ui::Widget* button : {m_pBtnMail, m_pBtnChests, m_pBtnGift, m_pBtnMessage})
        button->addTouchEventListener(this, toucheventselector(MainMenu::menuEventBtn));
    chat->addTouchEventListener(this, toucheventselector(MainMenu::menuEventChat));

    // Taken before any hop runs, so it is the true resting place the hops return to.
    m_mailRest = m_pBtnMail->getPosition();
    m_bMailJumping = false;
    // Called once at once so the labels and mail mark are filled before the first scheduled tick.
    updatePlayerInfo(0);
    updateMailPoint(0);
    // Only the stored string "false" starts folded; any other value, including none yet stored,
    // starts unfolded. Both calls write the value back to the save file.
    if (SaveData::instance().getValue(KEY_FOLD) == "false")
        foldPlayerFunc(0);
    else
        unfoldPlayerFunc(0);
    return true;
}

void MainMenu::onEnter()
{
    // The plain layer's: the menu has no touch gate of its own; the main map shows its steps.
    VeLayer::onEnter();
    // The player info refreshes every 0.2 s, the two notice marks every second.
    schedule(schedule_selector(MainMenu::updatePlayerInfo), INFO_INTERVAL);
    schedule(schedule_selector(MainMenu::updateTaskPoint), MARK_INTERVAL);
    schedule(schedule_selector(MainMenu::updateMailPoint), MARK_INTERVAL);
}

void MainMenu::onExit()
{
    unschedule(schedule_selector(MainMenu::updatePlayerInfo));
    unschedule(schedule_selector(MainMenu::updateTaskPoint));
    unschedule(schedule_selector(MainMenu::updateMailPoint));
    VeLayer::onExit();
}

void MainMenu::updatePlayerInfo(float)
{
    LogicPlayer& player = LogicPlayer::instance();
    // The members are kept as plain widgets, but init found them as labels, so the casts hold.
    setNumberLabel(static_cast<ve::ui::Label*>(m_pLabLevel), player.getBaseLevel(), "main menu: level");
    static_cast<ve::ui::Label*>(m_pLabName)->setText(player.getBaseNickName());
}

void MainMenu::updateMailPoint(float)
{
    LogicPlayer& player = LogicPlayer::instance();
    bool unread = false;
    // Stops at the first unread mail: a mail counts only when its id is valid and its state is 0.
    for (int i = 0; i < LogicPlayer::sizeMail() && !unread; ++i) {
        const PBMailItemWraper mail = player.getMail(i);
        unread = mail.getMailId() != INVALID_ID && mail.getState() == 0;
    }
    if (!unread) {
        // The hops end with the button back in its place, however high one had lifted it.
        m_pBtnMail->stopAllActions();
        // The position is reset only after a hop animation ran, since stopping may have left the
        // button mid-air.
        if (m_bMailJumping)
            m_pBtnMail->setPosition(m_mailRest);
        m_bMailJumping = false;
        return;
    }
    // A running animation is left alone so that a second one is never stacked on it.
    if (m_bMailJumping)
        return;
    // Five hops in the first second of every four.
    m_pBtnMail->runAction(ve::VeRepeatForever::create(ve::VeSpawn::create(
        ve::VeDelayTime::create(4.0f), ve::VeJumpBy::create(1.0f, ve::VePoint(0, 0), 10.0f, 5), nullptr)));
    // The flag makes later ticks return early until the unread mail is gone.
    m_bMailJumping = true;
}

void MainMenu::updateTaskPoint(float)
{
    bool finished = false;
    for (const PBDoingTaskWraper& task : LogicPlayer::instance().getTaskDoingList()) {
        // A task in status 2 counts as finished; one is enough.
        if (task.getStatus() == 2) {
            finished = true;
            break;
        }
    }
    // With a finished task the mark sits on the panel while it is unfolded and on the rotate
    // button while folded; with none, both are hidden.
    m_pTaskPoint->setVisible(finished && m_bFuncUnfold);
    m_pTaskPointRotate->setVisible(finished && !m_bFuncUnfold);
}

void MainMenu::unfoldPlayerFunc(float seconds)
{
    m_bFuncUnfold = true;
    // The target x depends on the panel width: for a width of 300 it moves to x 724 when unfolded
    // and to 1324 when folded.
    const float x = 1024.0f - m_pFuncPanel->getContentSize().width;
    m_pFuncPanel->runAction(ve::VeMoveTo::create(seconds, ve::VePoint(x, m_pFuncPanel->getPositionY())));
    SaveData::instance().setStringValue(KEY_FOLD, "true");
    SaveData::instance().save();
}

void MainMenu::foldPlayerFunc(float seconds)
{
    m_bFuncUnfold = false;
    const float x = 1024.0f + m_pFuncPanel->getContentSize().width;
    m_pFuncPanel->runAction(ve::VeMoveTo::create(seconds, ve::VePoint(x, m_pFuncPanel->getPositionY())));
    SaveData::instance().setStringValue(KEY_FOLD, "false");
    SaveData::instance().save();
}

void MainMenu::menuEventRotate(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    // The rotate button turns to 90 degrees when the panel opens and back to 0 when it closes, in
    // the same 0.1 s.
    if (m_bFuncUnfold) {
        foldPlayerFunc(FOLD_SECONDS);
        m_pBtnRotate->runAction(ve::VeRotateTo::create(FOLD_SECONDS, 0.0f));
    } else {
        unfoldPlayerFunc(FOLD_SECONDS);
        m_pBtnRotate->runAction(ve::VeRotateTo::create(FOLD_SECONDS, 90.0f));
    }
    // Run at once because which task mark shows depends on the fold state just changed.
    updateTaskPoint(0);
}

void MainMenu::menuEventBtn(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    // Every switch releases the main map and this menu with it: nothing of it is touched after.
    if (sender == m_pBtnFriend) {
        GameMainScene::switchActiveLayer(screens::FriendListUILayer.create(), true);
    } else if (sender == m_pBtnLegion) {
        // A corps id of INVALID_ID means the player has no corps, so the corps background screen
        // opens instead of the member list.
        const bool inCorps = LogicPlayer::instance().getCorpsId() != INVALID_ID;
        GameMainScene::switchActiveLayer(inCorps ? screens::CorpMemberUI.create() : screens::CorpsBgUI.create(),
                                         true);
    } else if (sender == m_pBtnTeam) {
        // The guide step is reported before the switch, while the menu still exists.
        onGuideWidgetTouched();
        GameMainScene::switchActiveLayer(screens::TeamSelLayer.create(), true);
    } else if (sender == m_pHead) {
        onGuideWidgetTouched();
        GameMainScene::switchActiveLayer(ZhuChengLayer::create(), true);
    } else if (sender == m_pBtnMail) {
        // Mail, settings and tasks open as children of this menu, so the menu stays; a failed
        // create adds nothing.
        if (EmailLayer* mail = EmailLayer::create())
            addChild(mail);
    } else if (sender == m_pBtnSet) {
        if (SetingLayer* settings = SetingLayer::create())
            addChild(settings);
    } else if (sender == m_pBtnTask) {
        onGuideWidgetTouched();
        if (TaskLayer* tasks = TaskLayer::create())
            addChild(tasks);
    }
}

void MainMenu::menuEventChat(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    // One chat layer: once added it only minimises, so it is simply kept. It comes up open;
    // minimised, its own chat button lies over this one and opens it again.
    if (getChildByTag(TAG_CHAT))
        return;
    // Added with TAG_CHAT so the check above finds it on the next press.
    if (ve::VeLayer* chat = screens::TalkLayer.create())
        addChild(chat, Z_CHAT, TAG_CHAT);
}
