#pragma once
// The task screen: the player's current tasks on two tabs (main and daily), each row with its
// name, description, progress, two rewards, a go button to the screen where the task is done
// and a complete button once the server marks it finished. Completing opens a small reward
// panel whose button asks the server for the reward. The list follows the player data.
#include "Classes/common/EmptyListNote.h"
#include "Classes/common/UIBaseGuideLayer.h"
#include "cscommon/table/TaskTable.h"

#include <functional>
#include <string>
#include <vector>

namespace ve::ui {
class Layout;
class ListView;
class TouchGroup;
} // namespace ve::ui

class PBBattlePrizeWraper;

class TaskLayer : public UIBaseGuideLayer {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/task_1.json";
    static constexpr const char* PANEL_FILE = "gameui/task_2.json";
    static constexpr const char* ROW_FILE = "gameui/task_3.json";
    static constexpr const char* SCREEN_NAME = "task_1.json";
    static constexpr int TAG_TAB_MAIN = 10001;
    static constexpr int TAG_TAB_DAILY = 10002;
    static constexpr int TYPE_MAIN = 1;
    static constexpr int TYPE_DAILY = 2;
    static constexpr int STATUS_FINISHED = 2;
    static constexpr int STATUS_UNLISTED = -1;
    // A reward id that stands for a hero; its count column holds the hero id.
    static constexpr int REWARD_HERO = 1000005;
    static constexpr float UPDATE_INTERVAL = 0.2f;
    static constexpr int Z_TAB = 9;
    static constexpr int Z_TAB_CHOSEN = 11;
    // The prize and the lock notices.
    static constexpr int Z_PRIZE_TIP = 100;
    // What the list says while the tab has no task.
    static constexpr const char* EMPTY_KEY = "mei_you_ren_wu";

    // One task as shown: its table row and its record's status and progress.
    struct TaskDate {
        TaskElement row;
        int status = 0;
        int value = 0;
    };

    // Where a task's go button leads.
    enum class GoScreen {
        None,
        Campaign,          // a = chapter (0: drawn at random), b = type, c = section
        RandomCheckPoint,
        Tower,             // a = tower id
        ServantUpLevel,
        Summon,            // a = summon type
        Arena,
        SkillTrain,
        ForgetSkill,
        RunePromotion,
        RuneCompound,
        TeamSel,
        Friends,
        Corps,
    };
    struct GoTarget {
        GoScreen screen = GoScreen::None;
        int a = 0;
        int b = 0;
        int c = 0;
    };

    // Which progress fields a task shows (1 to 3: its target is TASKPARA1..3); 0 for none.
    static int progressMode(int conditionType, int para1);
    static GoTarget goTarget(const TaskElement& row);
    // The chapter drawn for a campaign task without one: uniformly among the open chapters
    // 1..last + 1, where last is the 0-based index of the highest open chapter (-1: none, then
    // chapter 1). `draw` is a value from 0 to RAND_MAX.
    static int drawChapter(int last, int draw);
    // The 0-based index of the highest chapter whose first section is open; -1 when none is.
    static int lastOpenChapter();
    // Where the random chapter is drawn from (values 0..RAND_MAX); empty: the C library's rand().
    static void setRandomSource(std::function<int()> source);
    // The player's tasks of one type as listed: finished ones first, each group in list order.
    static std::vector<TaskDate> tasksOfType(int taskType);

    static TaskLayer* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void initTaskListView();
    void refreshTaskData();
    void selectTab(ve::ui::Widget* tab);
    void updateOneTask(ve::ui::ListView* list, const std::vector<TaskDate>& tasks);
    void updateListView(const std::vector<TaskDate>& tasks);
    void setTaskListViewValue(ve::ui::Widget* row, int index, const TaskDate& task);
    void setTaskProgress(ve::ui::Widget* row, int mode, const TaskDate& task);
    void updateTask(float dt);

    void menuEventTab(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventBtn(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventGo(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventBtnFinish(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onNoticeClosed(ve::VeObject* tip);

    bool isFinishLocked() const { return m_bLockFinsh; }
    const std::vector<TaskDate>& getMainTasks() const { return m_vMainTask; }
    const std::vector<TaskDate>& getDailyTasks() const { return m_vDailyTask; }
    ve::ui::ListView* getListView() const { return m_pListView; }

private:
    // The reward icons and counts of a task into two image views and two labels; false (logged)
    // when a reward has no picture.
    bool showRewards(const TaskElement& row, ve::ui::Widget* icon1, ve::ui::Widget* count1, ve::ui::Widget* icon2,
                     ve::ui::Widget* count2);
    void showPrize(const PBBattlePrizeWraper& prize);
    void showNotice(const std::string& text);
    void openGoTarget(const GoTarget& target);
    void showEmptyNote();

    ve::ui::Widget* m_pTabMain = nullptr;
    ve::ui::Widget* m_pTabDaily = nullptr;
    ve::ui::Widget* m_pBtnClose = nullptr;
    ve::ui::ListView* m_pListView = nullptr;
    EmptyListNote m_emptyNote;
    ve::ui::Widget* m_pBtnComplete = nullptr;
    ve::ui::TouchGroup* m_pCompleteLayer = nullptr;
    ve::ui::Layout* m_pCompletePanel = nullptr;
    ve::ui::Widget* m_pLabCompleteReward1 = nullptr;
    ve::ui::Widget* m_pLabCompleteReward2 = nullptr;
    ve::ui::Widget* m_pCompleteReward1Icon = nullptr;
    ve::ui::Widget* m_pCompleteReward2Icon = nullptr;
    int nTabLayer = TYPE_MAIN;
    bool m_bLockFinsh = false;
    std::vector<TaskDate> m_vMainTask;
    std::vector<TaskDate> m_vDailyTask;
    // The reward request whose acknowledgement unlocks the complete buttons; 0 when none.
    unsigned short m_nRewardSeq = 0;
};
