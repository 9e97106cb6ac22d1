#pragma once
// The card of one hero of the pack: portrait in its grade's frame, name in its grade's colour,
// level, job, jewel, up to five skill icons and a selection mark. The forget-skill list and the
// level-up hero picker list their heroes as these cards.
#include "Classes/core/LogicServant.h"
#include "engine/ui/Layout.h"

#include <vector>

namespace ve::ui {
class ImageView;
}

class HeroServantWidget : public ve::ui::Layout {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/FriendAssistWidget.json";

    // Null, logged, when the layout lacks a widget the card needs.
    static HeroServantWidget* create(LogicServant servant);
    bool init(const LogicServant& servant);

    void setSelected(bool selected);
    bool isSelected() const;
    // Redraws the skill icons from six ids; a list of any other length changes nothing.
    void showSkills(const std::vector<int>& skills);
    int getPackIndex() const { return m_nPackIndex; }
    int getGrade() const { return m_nGrade; }
    ve::ui::ImageView* getBackground() const { return m_pBackground; }
    // How many skill icons are shown, for the tests.
    int shownSkillCount() const;

private:
    using Layout::init;

    ve::ui::ImageView* m_pBackground = nullptr;
    ve::ui::Widget* m_pRootWidget = nullptr;
    ve::ui::ImageView* m_pPortrait = nullptr;
    std::vector<int> m_vSkillIds;
    std::vector<ve::ui::ImageView*> m_vSkillIcons;
    int m_nPackIndex = -1;
    ve::ui::ImageView* m_pSelectMark = nullptr;
    LogicServant m_servant;
    int m_nGrade = 0;
};
