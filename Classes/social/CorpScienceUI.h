#pragma once
// The corps' ten science branches as rows; the selected branch's level, effects and progress in
// a header; donations of 10 coins or 20 diamonds to it within the day's limit.
#include "cscommon/msg/CorpsRecordWrapers.h"
#include "engine/layers/VeLayer.h"
#include "engine/ui/Widget.h"

#include <vector>

namespace ve::ui {
class Button;
class Label;
class LoadingBar;
class ScrollView;
class TouchGroup;
} // namespace ve::ui

class ScienceItemUI;

class CorpScienceUI : public ve::VeLayer {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/juntuan_keji .json";
    static constexpr int BRANCHES = 10;
    static constexpr int FIRST_ROWS = 3;
    static constexpr float ROW_PITCH = 154;
    static constexpr int COIN_DONATION = 10;
    static constexpr int DIAMOND_DONATION = 20;

    static CorpScienceUI* create();
    bool init() override;
    bool initUI();
    void setCorpsData(const PBCorpsDataWraper& data) { m_corpsData = data; }

    void onCoinDonateTouched(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onDiamondDonateTouched(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onCloseTouched(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onShopTouched(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onMemberTouched(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onApplyTouched(ve::VeObject* sender, ve::ui::TouchEventType type);
    void selectBranch(int index);
    void addRemainingRows(float dt);
    void waitDonation(float dt);

    const std::vector<ScienceItemUI*>& getRows() const { return m_vRows; }
    int getSelected() const { return m_nSelected; }

private:
    void addRow();
    void fillBranchRow(int branch);
    // A donation of a kind when the player can pay and the day's limit allows; otherwise a tip.
    void donate(int kind, bool canPay, const char* payTip, int doneToday);
    // What the answered donation took, in a tip, and the branches and the day's count as the
    // answer left them.
    void showDonationResult();
    void showTodayTimes();

    ve::ui::TouchGroup* m_pGroup = nullptr;
    ve::ui::Widget* m_pRoot = nullptr;
    std::vector<int> m_vBranchIds;
    std::vector<ScienceItemUI*> m_vRows;
    ve::ui::ScrollView* m_pScrollView = nullptr;
    int m_nNextRowY = 0;
    int m_nPrevious = 0;
    int m_nSelected = 0;
    ve::ui::Label* m_pCurrentState = nullptr;
    ve::ui::Label* m_pNextState = nullptr;
    ve::ui::Label* m_pLevelNum = nullptr;
    ve::ui::Label* m_pSkillName = nullptr;
    ve::ui::Label* m_pTodayTimes = nullptr;
    ve::ui::LoadingBar* m_pProgress = nullptr;
    ve::ui::Button* m_pCoinBtn = nullptr;
    ve::ui::Button* m_pDiamondBtn = nullptr;
    unsigned short m_nDonationSeq = 0;
    int m_nDonationKind = 0;
    int m_nMoneyBeforeDonation = 0;   // the coins or diamonds held when the donation went out
    PBCorpsDataWraper m_corpsData;
};
