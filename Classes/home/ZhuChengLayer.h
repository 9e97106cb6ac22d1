#pragma once
// The city lord: the player's portrait, name, level, experience and account, and the player's
// rank on the challenge ladder (dan) beside the next one, with the conditions for rising
// coloured by whether they are met, a rank-up button and the daily rank pay.
#include "Classes/common/UIBaseGuideLayer.h"
#include "cscommon/table/DanTable.h"

namespace ve::ui {
class ImageView;
class Label;
class LoadingBar;
} // namespace ve::ui

class ZhuChengLayer : public UIBaseGuideLayer {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/chengzhu_1.json";
    static constexpr const char* SCREEN_NAME = "chengzhu_1.json";
    static constexpr int MAX_DAN = 10;
    static constexpr int Z_TIP = 1000;
    static constexpr size_t MAX_NAME_TEXT = 99;

    // Whether each condition to rise from a rank holds; a value equal to its threshold holds.
    struct DanConditions {
        bool level = false;
        bool prestige = false;
        bool pass = false;
        bool coins = false;
        bool all() const { return level && prestige && coins && pass; }
    };
    static DanConditions danConditions(const DanElement& row, int level, int prestige, int coins, bool passCleared);
    // Whether the checkpoint the rank asks for is cleared (star 1); a row that names no
    // campaign checkpoint is not.
    static bool isPassCleared(int checkpointId);
    // The experience bar's percent: 0..100, full when the level needs nothing more.
    static int expPercent(int exp, int needed);

    static ZhuChengLayer* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    void showPlayerInfo();
    void showUpgradeCondition();
    void showDanInfo();

    void menuEventUpgrade(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventReward(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventClose(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onTipClosed(ve::VeObject* tip);
    void onRewardFetch(ve::VeObject* tip);

    int getDanLevel() const { return m_nDanLevel; }

private:
    struct DanSide {
        ve::ui::ImageView* icon = nullptr;
        ve::ui::Label* name = nullptr;
        ve::ui::Label* challenge = nullptr;
        ve::ui::Label* point = nullptr;
        ve::ui::Label* atk = nullptr;
        ve::ui::Label* life = nullptr;
    };
    void showDanSide(const DanSide& side, int danLevel);
    void showTip(const char* key);

    ve::ui::Label* m_pLabLevelNum = nullptr;
    ve::ui::Label* m_pLabPopNum = nullptr;
    ve::ui::Label* m_pLabCondition = nullptr;
    ve::ui::Label* m_pLabCoinNum = nullptr;
    ve::ui::ImageView* m_pRole = nullptr;
    ve::ui::LoadingBar* m_pExpBar = nullptr;
    ve::ui::Label* m_pLabPlayerName = nullptr;
    ve::ui::Label* m_pLabPlayerLevel = nullptr;
    ve::ui::Label* m_pLabPlayerAccount = nullptr;
    DanSide m_current;
    DanSide m_next;
    int m_nDanLevel = 0;
};
