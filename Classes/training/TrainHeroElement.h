#pragma once
// One hero of the training picker's list: portrait in its grade's frames, name in its grade's
// colour, level, job, jewel and skill icons, and a transparent button over the cell that
// selects the hero (a mark on the cell, then the picker shows the hero).
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"

#include <string>
#include <vector>

class SelSkillHero;

class TrainHeroElement : public ve::ui::ImageView {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/herobagelement_1.json";

    // The cell with the layout `path` loaded into it; null, logged, when the layout lacks a
    // widget the cell needs.
    static TrainHeroElement* create(const std::string& path);

    void setPackIndex(int index) { m_nPackIndex = index; }
    void setListIndex(int index) { m_nListIndex = index; }
    void setLevel(int level) { m_nLevel = level; }
    void setGrade(int grade) { m_nGrade = grade; }
    void setStone(int stone) { m_nStone = stone; }
    void setJob(int job) { m_nJob = job; }
    void setName(const std::string& name) { m_strName = name; }
    void setSkills(const std::vector<int>& skills) { m_nVecSkills = skills; }
    void setParentLayer(SelSkillHero* owner) { m_pOwner = owner; }

    int getPackIndex() const { return m_nPackIndex; }
    int getListIndex() const { return m_nListIndex; }
    std::string getName() const { return m_strName; }
    std::vector<int> getSkills() const { return m_nVecSkills; }
    bool hasSelectMark() const { return m_pSelectMark != nullptr; }

    void initTipBtn();
    void showHero();
    void showSelectMark();
    void hideSelectMark();
    void menuEventTip(ve::VeObject* sender, ve::ui::TouchEventType type);

private:
    bool initWithLayout(const std::string& path);

    int m_nPackIndex = -1;
    int m_nListIndex = -1;
    int m_nLevel = 0;
    int m_nGrade = 0;
    int m_nStone = 0;
    int m_nJob = 0;
    std::string m_strName;
    std::vector<int> m_nVecSkills;
    ve::ui::ImageView* m_pTipBtn = nullptr;
    ve::ui::Widget* m_pRootWidget = nullptr;
    SelSkillHero* m_pOwner = nullptr;
    ve::ui::ImageView* m_pSelectMark = nullptr;

    ve::ui::ImageView* m_pBack = nullptr;
    ve::ui::ImageView* m_pFrame = nullptr;
    ve::ui::ImageView* m_pListBack = nullptr;
    ve::ui::ImageView* m_pJewelFrame = nullptr;
    ve::ui::ImageView* m_pJewel = nullptr;
    ve::ui::Label* m_pNameLabel = nullptr;
    ve::ui::Label* m_pLevelWord = nullptr;
    ve::ui::Label* m_pLevelLabel = nullptr;
    ve::ui::Label* m_pJobLabel = nullptr;
    std::vector<ve::ui::ImageView*> m_vSkillIcons;
};
