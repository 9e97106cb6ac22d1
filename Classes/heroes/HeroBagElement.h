#pragma once
// One cell of a hero picker's list: a hero of the servant pack in its grade's frame with name,
// level, job, stone and skills, and the mark while the hero is in the group the picker edits.
// The transparent button over the cell adds the hero to that group or takes it out again,
// asking the picker for room first.
#include "engine/ui/ImageView.h"

#include <string>
#include <vector>

namespace ve::ui {
class Label;
}

class HeroGroupSelLayer;
class StarterSelLayer;
class AlterSelLayer;

class HeroBagElement : public ve::ui::ImageView {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/herobagelement_1.json";
    static constexpr int MODE_STARTER = 0;
    static constexpr int MODE_ALTERNATE = 1;

    static HeroBagElement* create();

    void setPackIndex(int index) { m_nPackIndex = index; }
    int getPackIndex() const { return m_nPackIndex; }
    void setSelected(bool selected) { m_bSelected = selected; }
    bool isSelected() const { return m_bSelected; }
    void setLevel(int level) { m_nLevel = level; }
    void setGrade(int grade) { m_nGrade = grade; }
    void setStone(int stone) { m_nStone = stone; }
    void setJob(int job) { m_nJob = job; }
    void setName(const std::string& name) { m_strName = name; }
    void setSkills(const std::vector<int>& skills) { m_nVecSkills = skills; }
    void setMode(int mode) { m_nMode = mode; }
    int getMode() const { return m_nMode; }
    void setStarterLayer(StarterSelLayer* owner);
    void setAlterLayer(AlterSelLayer* owner);

    // Loads the cell's layout as its child; false, logged, when the file lacks a widget the cell
    // fills (the picker then leaves the cell out).
    bool loadLayout(const std::string& file);
    // Texts, jewel, skill icons, and the tip button's handler by the mode.
    void initTipBtn();
    // Grade frames and portrait.
    void showHero();
    void updateSelectMark();

    void menuStarterTipEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuAlterTipEvent(ve::VeObject* sender, ve::ui::TouchEventType type);

    ve::ui::Widget* getTipButton() const;
    bool hasSelectMark() const { return m_pSelectMark != nullptr; }

private:
    void toggle();

    int m_nPackIndex = 0;
    bool m_bSelected = false;
    int m_nLevel = 0;
    int m_nGrade = 0;
    int m_nStone = 0;
    int m_nJob = 0;
    std::string m_strName;
    std::vector<int> m_nVecSkills;
    HeroGroupSelLayer* m_pOwner = nullptr;   // not retained: the picker holds the cell's list
    ve::ui::ImageView* m_pSelectMark = nullptr;
    ve::ui::ImageView* m_pTipBtn = nullptr;
    int m_nMode = MODE_STARTER;
    ve::ui::Widget* m_pRootWidget = nullptr;

    ve::ui::ImageView* m_pDiban = nullptr;
    ve::ui::ImageView* m_pHeroKuang = nullptr;
    ve::ui::ImageView* m_pImage5 = nullptr;
    ve::ui::ImageView* m_pJewerKuang = nullptr;
    ve::ui::ImageView* m_pJewer = nullptr;
    ve::ui::Label* m_pName = nullptr;
    ve::ui::Label* m_pLevelWord = nullptr;
    ve::ui::Label* m_pLevel = nullptr;
    ve::ui::Label* m_pJob = nullptr;
    std::vector<ve::ui::ImageView*> m_vSkillIcons;
};
