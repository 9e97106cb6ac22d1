#pragma once
// The daily sign-in panel: the rewards of five consecutive login days with marks for the days
// signed, today and the days to come, and one sign-in button. The server credits the day's
// coins (days 1 to 3) or diamonds (days 4 and 5) with the login, and the player's data holds
// them from then on, so every figure on screen (the money bar behind the panel too) shows them
// already. Signing in tells the amount and clears the pending flag; nothing is sent.
#include "engine/ui/TouchGroup.h"

#include <vector>

namespace ve::ui {
class ImageView;
class Label;
} // namespace ve::ui

class QianDaoUILayer : public ve::ui::TouchGroup {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/qiandao_1.json";
    static constexpr int DAYS = 5;
    // Optional-table rows 20..24 hold the amounts of days 1..5.
    static constexpr int FIRST_REWARD_ROW = 20;
    static constexpr int FIRST_DIAMOND_DAY = 4;
    static constexpr int Z_TIP = 5;

    struct Reward {
        ve::ui::Label* count = nullptr;
        ve::ui::ImageView* seal = nullptr;
        ve::ui::ImageView* finish = nullptr;
        ve::ui::ImageView* select = nullptr;
    };

    static QianDaoUILayer* create();

    using TouchGroup::init;
    bool init() override;

    // Days before nDay sealed, nDay selected, the days after it still to come.
    void showDayReward(int nDay);
    void menuEventQianDao(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onTipClosed(ve::VeObject* tip);

    // The login day the panel can show: the synchronised day within 1..5.
    static int panelDay(int continuousLoginDay);
    static int rewardValue(int day);

    int getDay() const { return m_nDay; }
    const std::vector<Reward>& getRewards() const { return m_vReward; }

private:
    std::vector<Reward> m_vReward;
    int m_nDay = 0;
    int m_nRewardValue = 0;
    bool m_bSigned = false;
};
