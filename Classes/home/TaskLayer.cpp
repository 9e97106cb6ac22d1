/*
 * Builds the task screen from three layouts: the screen with its two tabs and list, a row template
 * used as the list's item model, and the reward panel in its own touch group. Tasks come from the
 * player's doing-list joined with the task table. init lists the main tasks. Then updateTask,
 * scheduled every UPDATE_INTERVAL seconds between onEnter and onExit, pops task-module events to
 * rebuild the shown tab or show a prize notice. A finished row's complete button opens the panel
 * and blocks further completes until the reward request is answered. A go button maps the task's
 * condition to a screen, checks its feature lock and switches the main map to it.
 */
#include "Classes/home/TaskLayer.h"

#include "Classes/common/FeatureLock.h"
#include "Classes/common/NumberText.h"
#include "Classes/common/ScreenLayout.h"
#include "Classes/common/UITipLayer.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/Screens.h"
#include "Classes/core/WaitRequestLayer.h"
#include "Classes/home/TaskPrizeText.h"
#include "Classes/modules/TaskModule.h"
#include "cscommon/table/HeroTable.h"
#include "cscommon/table/ItemTable.h"
#include "cscommon/table/ModelTable.h"
#include "cscommon/table/TableUtil.h"
#include "cscommon/table/TownTable.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/WidgetSearch.h"

#include <cstdlib>
#include <optional>

namespace {

// A function-local static, so the source set by setRandomSource outlives every TaskLayer and
// starts empty.
std::function<int()>& randomSource()
{
    static std::function<int()> source;
    return source;
}

// What each row of the list needs from its template.
const char* const kRowLabels[] = {"lab_name", "lab_task_discribe", "lab_reward1_num", "lab_reward2_num",
                                  "lab_total", "lab_current"};
const char* const kRowImages[] = {"reward1_icon", "reward2_icon", "task_icon0"};
const char* const kRowWidgets[] = {"btn_task_go", "btn_task_complete", "task_icon"};

// Searches the row's whole subtree by name; returns null when the name is missing or the widget is
// of another type.
template <class W>
W* rowChild(ve::ui::Widget* row, const char* name)
{
    return dynamic_cast<W*>(ve::ui::findWidgetByName(row, name));
}

// Does nothing for null or for a widget that is not a label, so a row lacking a label is skipped
// silently.
void setText(ve::ui::Widget* widget, const std::string& text)
{
    if (auto* label = dynamic_cast<ve::ui::Label*>(widget))
        label->setText(text);
}

// The picture of a reward: the item's, or for a hero the head of its model. Empty when the
// tables give none.
std::string rewardPicture(int reward, int count)
{
    // For a hero reward the count column holds the hero id, so the picture is the head of the
    // hero's model. Any other reward id is looked up directly as an item id.
    if (reward == TaskLayer::REWARD_HERO) {
        const HeroElement hero = HeroTable::instance()->getHeroElement(count);
        return hero.isValidate() ? ModelTable::instance()->getModelElement(hero.MODEL).HEAD : std::string();
    }
    const ItemElement item = ItemTable::instance()->getItemElement(reward);
    return item.isValidate() ? item.RESOURCES : std::string();
}

// The feature that gates a go target's screen; none for a screen open from the start.
std::optional<featurelock::Feature> lockedBy(TaskLayer::GoScreen screen)
{
    // Every screen not listed here passes openGoTarget without a lock check.
    switch (screen) {
    case TaskLayer::GoScreen::RandomCheckPoint: return featurelock::Feature::WildBattles;
    case TaskLayer::GoScreen::Tower: return featurelock::Feature::TrialTower;
    case TaskLayer::GoScreen::Arena: return featurelock::Feature::Arena;
    case TaskLayer::GoScreen::RuneCompound: return featurelock::Feature::RuneForge;
    case TaskLayer::GoScreen::RunePromotion: return featurelock::Feature::RuneUpgrade;
    default: return std::nullopt;
    }
}

} // namespace

TaskLayer* TaskLayer::create() { return createNode<TaskLayer>(); }

// Example: condition 11 with para1 1 gives mode 2, so lab_total shows TASKPARA2. With para1 2 or 3
// it gives 3. Any other para1 gives 0 and no progress is shown. Condition 14 differs only for
// para1 1, which gives mode 1.
int TaskLayer::progressMode(int conditionType, int para1)
{
    switch (conditionType) {
    case 1:
    case 10: return 3;
    case 2:
    case 4:
    case 5:
    case 7:
    case 8:
    case 12:
    case 13: return 1;
    case 3:
    case 6:
    case 9: return 2;
    case 11: return para1 == 2 || para1 == 3 ? 3 : para1 == 1 ? 2 : 0;
    case 14: return para1 == 2 || para1 == 3 ? 3 : para1 == 1 ? 1 : 0;
    default: return 0;
    }
}

// Conditions without a case, and cases whose TASKPARA1 matches no branch, keep screen None, and
// openGoTarget then does nothing.
TaskLayer::GoTarget TaskLayer::goTarget(const TaskElement& row)
{
    GoTarget target;
    const int p1 = row.TASKPARA1;
    switch (row.CONDITIONTYPE) {
    case 1:
        target.screen = GoScreen::Campaign;
        target.a = p1 / 100;
        // Example: TASKPARA1 305 gives chapter 3 and section 5. TASKPARA1 below 100 gives chapter
        // 0, which is drawn at random later. A type other than 2 or 3 becomes 1.
        target.b = row.TASKPARA2 == 3 ? 3 : row.TASKPARA2 == 2 ? 2 : 1;
        target.c = p1 % 100;
        break;
    case 2: target.screen = GoScreen::RandomCheckPoint; break;
    case 3:
        target.screen = GoScreen::Tower;
        target.a = p1;
        break;
    case 4:
    case 5: target.screen = GoScreen::ServantUpLevel; break;
    case 6:
        // TASKPARA1 1, 2 and 3 map to summon types 3, 1 and 2.
        if (p1 >= 1 && p1 <= 3) {
            target.screen = GoScreen::Summon;
            target.a = p1 == 3 ? 2 : p1 == 2 ? 1 : 3;
        }
        break;
    case 7: target.screen = GoScreen::Arena; break;
    case 8: target.screen = GoScreen::SkillTrain; break;
    case 9: target.screen = GoScreen::ForgetSkill; break;
    case 10:
        if (p1 == 2)
            target.screen = GoScreen::RunePromotion;
        else if (p1 == 1)
            target.screen = GoScreen::RuneCompound;
        break;
    case 11:
        if (p1 == 3) {
            target.screen = GoScreen::Summon;
            target.a = 2;
        } else if (p1 == 2) {
            target.screen = GoScreen::TeamSel;
        }
        break;
    case 12: target.screen = GoScreen::Friends; break;
    case 14:
        if (p1 == 1)
            target.screen = GoScreen::Corps;
        break;
    default: break;
    }
    return target;
}

// With no open chapter (last -1), the result is chapter 1 without using the draw.
int TaskLayer::drawChapter(int last, int draw)
{
    const int open = last + 1;
    if (open <= 1)
        return 1;
    // RAND_MAX + 1 is taken in double so it cannot overflow int. unit lies in [0, 1) for draws
    // 0..RAND_MAX, so the chapter is 1..open. Example: last 2, open 3, draw RAND_MAX/2 gives unit
    // about 0.5 and chapter 1 + 1 = 2. The clamp keeps any other draw within 1..open.
    const double unit = static_cast<double>(draw) / (static_cast<double>(RAND_MAX) + 1.0);
    const int chapter = 1 + static_cast<int>(unit * open);
    return chapter > open ? open : chapter < 1 ? 1 : chapter;
}

// Chapter i + 1 is checked for each town in the town table. Because every chapter is visited, the
// result is the highest finished index, even past an unfinished one.
int TaskLayer::lastOpenChapter()
{
    int last = -1;
    const int towns = static_cast<int>(TownTable::instance()->getAllTownElement().size());
    for (int i = 0; i < towns; ++i) {
        const std::vector<CheckpointElement> sections = TableUtil::instance()->getChapterCheckpoints(i + 1);
        // Element 1 of the chapter's checkpoints is the one checked. Chapters without it, or with
        // a chapter or section outside the MAINTASK bounds, are never passed to the main-task
        // query.
        if (sections.size() < 2 || !sections[1].isValidate())
            continue;
        const CheckpointElement& first = sections[1];
        if (first.Chapter < 1 || first.Chapter >= MAINTASK_CHAPTER_NUM || first.Section < 1 ||
            first.Section >= MAINTASK_SECTION_NUM)
            continue;
        if (LogicPlayer::instance().isMainTaskFinish(static_cast<short>(first.Chapter),
                                                     static_cast<short>(first.Section), 0))
            last = i;
    }
    return last;
}

void TaskLayer::setRandomSource(std::function<int()> source) { randomSource() = std::move(source); }

// Records that are unlisted, have no valid table row or are of another type are dropped.
std::vector<TaskLayer::TaskDate> TaskLayer::tasksOfType(int taskType)
{
    std::vector<TaskDate> finished;
    std::vector<TaskDate> others;
    for (const PBDoingTaskWraper& record : LogicPlayer::instance().getTaskDoingList()) {
        if (record.getStatus() == STATUS_UNLISTED)
            continue;
        TaskDate task;
        task.row = TaskTable::instance()->getTaskElement(record.getTaskID());
        if (!task.row.isValidate() || task.row.TaskType != taskType)
            continue;
        task.status = record.getStatus();
        task.value = record.getValue();
        (task.status == STATUS_FINISHED ? finished : others).push_back(task);
    }
    // Others are appended behind the finished tasks, so the finished ones come first and each
    // group keeps the doing-list's order.
    finished.insert(finished.end(), others.begin(), others.end());
    return finished;
}

// Every lookup of the three layouts is checked at once further down, before any widget is touched.
// nTabLayer starts at main because initTaskListView lists only main tasks.
bool TaskLayer::init()
{
    if (!VeLayer::init())
        return false;
    m_bLockFinsh = false;
    nTabLayer = TYPE_MAIN;
    ScreenLayout layout;
    uiLayer = layout.loadIntoNewGroup(this, LAYOUT_FILE);
    if (!uiLayer)
        return false;
    m_pTabMain = layout.find<ve::ui::Widget>("Tab_main");
    m_pTabDaily = layout.find<ve::ui::Widget>("Tab_daily");
    m_pListView = layout.find<ve::ui::ListView>("SV_task_1");
    m_pBtnClose = layout.find<ve::ui::Widget>("Btn_close");
    ScreenLayout row;
    // These lookups are not kept. They only make row.ok() fail when the template lacks a widget
    // that the rows later search for by name.
    if (row.load(ROW_FILE)) {
        for (const char* name : kRowLabels)
            row.find<ve::ui::Label>(name);
        for (const char* name : kRowImages)
            row.find<ve::ui::ImageView>(name);
        for (const char* name : kRowWidgets)
            row.find<ve::ui::Widget>(name);
    }
    m_pCompleteLayer = ve::ui::TouchGroup::create();
    if (!m_pCompleteLayer)
        return false;
    ScreenLayout panel;
    if (!panel.loadInto(m_pCompleteLayer, PANEL_FILE))
        return false;
    m_pCompletePanel = dynamic_cast<ve::ui::Layout*>(panel.root());
    m_pLabCompleteReward1 = panel.find<ve::ui::Label>("lab_complete_reward1_num");
    m_pLabCompleteReward2 = panel.find<ve::ui::Label>("lab_complete_reward2_num");
    m_pCompleteReward1Icon = panel.find<ve::ui::ImageView>("complete_reward1_icon");
    m_pCompleteReward2Icon = panel.find<ve::ui::ImageView>("complete_reward2_icon");
    m_pBtnComplete = panel.find<ve::ui::Widget>("complete_botton");
    if (!layout.ok() || !row.ok() || !panel.ok() || !m_pCompletePanel)
        return false;
    uiLayer->getRootWidget()->setName(SCREEN_NAME);

    m_pTabMain->setTouchEnabled(true);
    m_pTabMain->addTouchEventListener(this, toucheventselector(TaskLayer::menuEventTab));
    m_pTabMain->setTag(TAG_TAB_MAIN);
    m_pTabDaily->setTouchEnabled(true);
    m_pTabDaily->addTouchEventListener(this, toucheventselector(TaskLayer::menuEventTab));
    m_pTabDaily->setTag(TAG_TAB_DAILY);
    // The row root becomes the template that appendItemFromModel and insertItemFromModel copy.
    m_pListView->setItemModel(row.root());
    m_emptyNote.build(m_pListView, EMPTY_KEY);
    initTaskListView();
    m_pBtnClose->addTouchEventListener(this, toucheventselector(TaskLayer::menuEventBtn));

    addChild(m_pCompleteLayer);
    m_pCompletePanel->setEnabled(false);
    m_pCompletePanel->setVisible(false);
    m_pBtnComplete->addTouchEventListener(this, toucheventselector(TaskLayer::menuEventBtn));

    showCurrentGuideStep();
    TaskModule::instance().setUpdateFlag(false);
    return true;
}

void TaskLayer::onEnter()
{
    UIBaseGuideLayer::onEnter();
    schedule(schedule_selector(TaskLayer::updateTask), UPDATE_INTERVAL);
}

void TaskLayer::onExit()
{
    unschedule(schedule_selector(TaskLayer::updateTask));
    UIBaseGuideLayer::onExit();
}

// The list is filled straight from the doing-list, without m_vMainTask.
void TaskLayer::initTaskListView()
{
    for (const PBDoingTaskWraper& record : LogicPlayer::instance().getTaskDoingList()) {
        if (record.getStatus() == STATUS_UNLISTED)
            continue;
        TaskDate task;
        task.row = TaskTable::instance()->getTaskElement(record.getTaskID());
        if (!task.row.isValidate() || task.row.TaskType != TYPE_MAIN)
            continue;
        task.status = record.getStatus();
        task.value = record.getValue();
        int index = 0;
        // Each finished task is inserted at the top, so finished tasks end up first but in reverse
        // list order among themselves, unlike tasksOfType. Other tasks are appended. Each row is
        // filled right after it is placed, at index 0 or at the last index.
        if (task.status == STATUS_FINISHED) {
            m_pListView->insertItemFromModel(0);
        } else {
            m_pListView->appendItemFromModel();
            index = static_cast<int>(m_pListView->getItems()->count()) - 1;
        }
        if (ve::ui::Widget* item = m_pListView->getItem(index))
            setTaskListViewValue(item, index, task);
    }
    showEmptyNote();
}

void TaskLayer::showEmptyNote() { m_emptyNote.show(m_pListView->getItems()->count() == 0); }

void TaskLayer::refreshTaskData()
{
    m_vMainTask = tasksOfType(TYPE_MAIN);
    m_vDailyTask = tasksOfType(TYPE_DAILY);
}

// Both tabs first return to the unchosen z-order and texture before the chosen one is raised.
void TaskLayer::selectTab(ve::ui::Widget* tab)
{
    for (ve::ui::Widget* each : {m_pTabMain, m_pTabDaily}) {
        each->setZOrder(Z_TAB);
        if (auto* image = dynamic_cast<ve::ui::ImageView*>(each))
            image->loadTexture("gameui/label_1_1.png");
    }
    tab->setZOrder(Z_TAB_CHOSEN);
    if (auto* image = dynamic_cast<ve::ui::ImageView*>(tab))
        image->loadTexture("gameui/label_1_2.png");
    // The list is refilled from the cached vectors, so callers run refreshTaskData first. The
    // tab's tag decides main or daily.
    updateOneTask(m_pListView, tab->getTag() == TAG_TAB_MAIN ? m_vMainTask : m_vDailyTask);
    m_pListView->jumpToPercentVertical(0);
}

// An empty task vector clears the list; otherwise the existing rows are reused.
void TaskLayer::updateOneTask(ve::ui::ListView* list, const std::vector<TaskDate>& tasks)
{
    if (tasks.empty())
        list->removeAllItems();
    else
        updateListView(tasks);
    showEmptyNote();
}

// Rows are reused by position and appended only while the list is shorter. Example: 5 rows shown
// and 3 tasks: rows 0..2 are refilled and the loop below removes the last two.
void TaskLayer::updateListView(const std::vector<TaskDate>& tasks)
{
    for (size_t i = 0; i < tasks.size(); ++i) {
        const int index = static_cast<int>(i);
        ve::ui::Widget* item = m_pListView->getItem(index);
        if (!item) {
            m_pListView->appendItemFromModel();
            item = m_pListView->getItem(index);
        }
        if (item)
            setTaskListViewValue(item, index, tasks[i]);
    }
    while (m_pListView->getItems()->count() > tasks.size())
        m_pListView->removeLastItem();
}

// Both rewards are tried even after one fails. The result is false if either has no picture, and
// both callers ignore it.
bool TaskLayer::showRewards(const TaskElement& row, ve::ui::Widget* icon1, ve::ui::Widget* count1,
                            ve::ui::Widget* icon2, ve::ui::Widget* count2)
{
    setText(count1, std::to_string(row.NUM1));
    // For a hero NUM2 holds the hero id, so the count shown is 1.
    setText(count2, row.REWARD2 == REWARD_HERO ? std::string("1") : std::to_string(row.NUM2));
    bool shown = true;
    const int rewards[2] = {row.REWARD1, row.REWARD2};
    const int counts[2] = {row.NUM1, row.NUM2};
    ve::ui::Widget* icons[2] = {icon1, icon2};
    for (int k = 0; k < 2; ++k) {
        const std::string picture = rewardPicture(rewards[k], counts[k]);
        auto* image = dynamic_cast<ve::ui::ImageView*>(icons[k]);
        if (picture.empty()) {
            GAME_LOG("task %d: reward %d has no picture in the tables", row.ID, rewards[k]);
            shown = false;
        } else if (image) {
            image->loadTexture(picture.c_str());
        }
    }
    return shown;
}

// The complete button is disabled and the go button set on every call, so a reused row drops the
// previous task's state. Each button's tag carries the task id that the handlers read back.
void TaskLayer::setTaskListViewValue(ve::ui::Widget* row, int, const TaskDate& task)
{
    setText(rowChild<ve::ui::Widget>(row, "lab_name"), task.row.TASKNAME);
    setText(rowChild<ve::ui::Widget>(row, "lab_task_discribe"), task.row.TASKDESCRIPITION);
    // A reward without a picture keeps the layout's; the row is still filled, so that a reused
    // row never keeps another task's buttons.
    showRewards(task.row, rowChild<ve::ui::Widget>(row, "reward1_icon"), rowChild<ve::ui::Widget>(row, "lab_reward1_num"),
                rowChild<ve::ui::Widget>(row, "reward2_icon"), rowChild<ve::ui::Widget>(row, "lab_reward2_num"));
    setTaskProgress(row, progressMode(task.row.CONDITIONTYPE, task.row.TASKPARA1), task);

    auto* complete = rowChild<ve::ui::Widget>(row, "btn_task_complete");
    auto* go = rowChild<ve::ui::Widget>(row, "btn_task_go");
    if (!complete || !go)
        return;
    complete->setEnabled(false);
    // TARGET "0" marks a task without a go screen.
    if (task.row.TARGET == "0") {
        go->setEnabled(false);
    } else {
        go->setEnabled(true);
        go->setTag(task.row.ID);
        go->addTouchEventListener(this, toucheventselector(TaskLayer::menuEventGo));
    }
    if (task.status == STATUS_FINISHED) {
        complete->setEnabled(true);
        complete->setTag(task.row.ID);
        complete->addTouchEventListener(this, toucheventselector(TaskLayer::menuEventBtnFinish));
    }
}

// For mode 1..3 the total is targets[mode - 1]; mode 2 shows TASKPARA2 as the total and the
// record's value as the current progress. Mode 0 leaves both labels as they were.
void TaskLayer::setTaskProgress(ve::ui::Widget* row, int mode, const TaskDate& task)
{
    if (mode >= 1 && mode <= 3) {
        const int targets[3] = {task.row.TASKPARA1, task.row.TASKPARA2, task.row.TASKPARA3};
        setText(rowChild<ve::ui::Widget>(row, "lab_total"), std::to_string(targets[mode - 1]));
        setNumberLabel(rowChild<ve::ui::Label>(row, "lab_current"), task.value, "task: progress");
    }
    auto* icon = rowChild<ve::ui::Widget>(row, "task_icon");
    if (!icon)
        return;
    // An ICON beginning with "nil" hides the icon. A shorter string simply does not match.
    if (task.row.ICON.compare(0, 3, "nil") == 0) {
        icon->setVisible(false);
        return;
    }
    icon->setVisible(true);
    if (auto* image = rowChild<ve::ui::ImageView>(icon, "task_icon0"))
        image->loadTexture(task.row.ICON.c_str());
}

// Each call pops one task event.
void TaskLayer::updateTask(float)
{
    // The reward request answered: the complete buttons work again even when nothing changed.
    if (m_nRewardSeq != 0 && !WaitRequestLayer::isRequestInProcess(m_nRewardSeq)) {
        m_nRewardSeq = 0;
        m_bLockFinsh = false;
    }
    PBBattlePrizeWraper prize;
    const int event = TaskModule::instance().popTaskEvent(prize);
    // Any list change also unlocks the complete buttons.
    if (event == TaskModule::EVENT_LIST_CHANGED) {
        refreshTaskData();
        m_bLockFinsh = false;
        // nTabLayer follows the type of the last task whose complete button was pressed (main from
        // init), so the refresh shows that tab.
        if (nTabLayer == TYPE_MAIN)
            selectTab(m_pTabMain);
        else if (nTabLayer == TYPE_DAILY)
            selectTab(m_pTabDaily);
    } else if (event == TaskModule::EVENT_PRIZE) {
        showPrize(prize);
    }
}

// A prize with no notice text shows nothing.
void TaskLayer::showPrize(const PBBattlePrizeWraper& prize)
{
    const std::string text = taskprize::noticeText(prize);
    if (!text.empty())
        showNotice(text);
}

// Used for prize notices and for the feature-lock messages of openGoTarget. The tip lies at
// Z_PRIZE_TIP above the screen.
void TaskLayer::showNotice(const std::string& text)
{
    if (UITipLayer* tip = UITipLayer::createTip(UITipLayer::BUTTONS_CONFIRM, text,
                                                CallbackListener(this, &TaskLayer::onNoticeClosed)))
        addChild(tip, Z_PRIZE_TIP);
}

void TaskLayer::onNoticeClosed(ve::VeObject*) {}

// Refresh comes first because selectTab reads the cached vectors. The sender is one of the two
// tabs, the only widgets bound here.
void TaskLayer::menuEventTab(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    refreshTaskData();
    selectTab(static_cast<ve::ui::Widget*>(sender));
}

void TaskLayer::menuEventBtn(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    if (sender == m_pBtnClose) {
        // The screen goes while its own touch group is still dispatching: keep it to the frame's end.
        retain();
        removeFromParent();
        autorelease();
    } else if (sender == m_pBtnComplete) {
        // The panel button's tag holds the task id set by menuEventBtnFinish. A sent request keeps
        // the lock until updateTask finds it no longer in process. An unsent one unlocks at once.
        m_pCompletePanel->setEnabled(false);
        m_pCompletePanel->setVisible(false);
        const SendResult sent = TaskModule::instance().requestTaskReward(m_pBtnComplete->getTag());
        if (sent.sent)
            m_nRewardSeq = sent.seq;
        else
            m_bLockFinsh = false;
    }
}

// A press while a panel is open or a reward request is pending is ignored.
void TaskLayer::menuEventBtnFinish(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    if (m_bLockFinsh || type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    // The lock is set before the panel opens, and only a panel-button press, an answered request
    // or a list change clears it.
    m_bLockFinsh = true;
    m_pCompletePanel->setEnabled(true);
    m_pCompletePanel->setVisible(true);
    // The task id moves from the row's button tag to the panel button's.
    const int taskId = static_cast<ve::ui::Widget*>(sender)->getTag();
    m_pBtnComplete->setTag(taskId);
    const TaskElement row = TaskTable::instance()->getTaskElement(taskId);
    showRewards(row, m_pCompleteReward1Icon, m_pLabCompleteReward1, m_pCompleteReward2Icon, m_pLabCompleteReward2);
    nTabLayer = row.TaskType;
}

// The go button's tag holds the task id set in setTaskListViewValue.
void TaskLayer::menuEventGo(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    openGoTarget(goTarget(TaskTable::instance()->getTaskElement(static_cast<ve::ui::Widget*>(sender)->getTag())));
}

// A locked feature shows its lock text as a notice and opens nothing. A target of None returns
// without switching.
void TaskLayer::openGoTarget(const GoTarget& target)
{
    // The screens the player's level opens stay locked here as they are on the main map.
    if (const std::optional<featurelock::Feature> feature = lockedBy(target.screen)) {
        const featurelock::Lock lock = featurelock::lockOf(*feature, LogicPlayer::instance().getBaseLevel());
        if (lock.locked) {
            showNotice(lock.text);
            return;
        }
    }
    ve::VeLayer* screen = nullptr;
    switch (target.screen) {
    case GoScreen::None: return;
    case GoScreen::Campaign: {
        int chapter = target.a;
        if (chapter == 0) {
            // The draw uses the function given to setRandomSource if one was set, else std::rand.
            const std::function<int()>& source = randomSource();
            chapter = drawChapter(lastOpenChapter(), source ? source() : std::rand());
        }
        screen = screens::SelGuankaDetailLayer.create(chapter, target.b, target.c);
        break;
    }
    case GoScreen::RandomCheckPoint: screen = screens::RandomCheckPointLayer.create(); break;
    case GoScreen::Tower: screen = screens::TrialSelTowerLayerNewWithTowerId.create(target.a); break;
    case GoScreen::ServantUpLevel: screen = screens::ServantUpLevelUILayer.create(); break;
    case GoScreen::Summon: screen = screens::YingLingDianTypeLayerNew.create(target.a); break;
    case GoScreen::Arena: screen = screens::PrepareArenaLayerNew.create(); break;
    case GoScreen::SkillTrain: screen = screens::HeroSkillTrain.create(); break;
    case GoScreen::ForgetSkill: screen = screens::ForgetSkillUILayer.create(); break;
    case GoScreen::RunePromotion: screen = screens::RunePromotionUILayer.create(); break;
    case GoScreen::RuneCompound: screen = screens::RuneCompoundUILayer.create(); break;
    case GoScreen::TeamSel: screen = screens::TeamSelLayer.create(); break;
    case GoScreen::Friends: screen = screens::FriendListUILayer.create(); break;
    case GoScreen::Corps:
        // The member screen opens when the player belongs to a corps, else the corps background
        // screen.
        screen = LogicPlayer::instance().getCorpsId() != INVALID_ID ? screens::CorpMemberUI.create()
                                                                    : screens::CorpsBgUI.create();
        break;
    }
    // The switch releases this screen with the main map: nothing of it is touched afterwards.
    GameMainScene::switchActiveLayer(screen, true);
}
