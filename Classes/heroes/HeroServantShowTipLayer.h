#pragma once
// The pop-up that shows one hero of the pack in detail over the pickers: model, name in the
// grade's colour, grade and stone, job, level with the experience bar, attack, life, title and
// story, and up to five skills. A tap on a skill frame shows that skill; a tap elsewhere closes
// the pop-up. It is built from a copy of the servant record and reads nothing back.
#include "cscommon/msg/PlayerRecordWrapers.h"
#include "engine/ui/TouchGroup.h"

#include <vector>

namespace ve::ui {
class ImageView;
class Label;
} // namespace ve::ui

class HeroServantShowTipLayer : public ve::ui::TouchGroup {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/herotips.json";
    static constexpr int SKILL_PLACES = 5;
    // The pop-up's own z-order, which its callers add it with: above the money bar of the
    // screen it opens on, so its veil dims the bar and nothing of the bar shows on its panel.
    static constexpr int Z_ORDER = 100;

    struct SkillMsg {
        int skillId = -1;
        ve::ui::ImageView* frame = nullptr;
        ve::ui::ImageView* icon = nullptr;
        ve::ui::Label* level = nullptr;
    };

    // Null, logged, when the layout lacks a widget the pop-up fills.
    static HeroServantShowTipLayer* create(PBPlayerServantCoreWraper servant);
    using TouchGroup::init;
    bool init(const PBPlayerServantCoreWraper& servant);

    // The experience bar's percent: experience within the level over what the level needs, the
    // fraction dropped; a level that needs nothing shows a full bar.
    static int expPercent(int levelExp, int needed);

    void menuSkillEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuCloseEvent(ve::VeObject* sender, ve::ui::TouchEventType type);

    const std::vector<SkillMsg>& getSkills() const { return m_vSkills; }

private:
    void showSkill(int place);

    std::vector<SkillMsg> m_vSkills;
    PBPlayerServantCoreWraper m_servant;
    ve::ui::Label* m_pSkillDescript = nullptr;
    ve::ui::Label* m_pSkillName = nullptr;
    ve::ui::ImageView* m_pHighlight = nullptr;
};
