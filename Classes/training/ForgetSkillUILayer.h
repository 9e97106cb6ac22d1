#pragma once
// The forget-skill tab of the training hall: the pack as hero cards, the chosen hero's figure,
// and two ways to forget one of its skills at positions 2 to 5: one the server picks (priced in
// coins) or one the player picks (priced in diamonds), asked in ForgetSkillTipLayer.
#include "Classes/core/LogicServant.h"
#include "Classes/training/HeroCardRows.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TouchGroup.h"

#include <vector>

class HeroServantWidget;

namespace ve {
class VeParticleSystemQuad;
}
namespace ve::extension {
class VeArmature;
}
namespace ve::ui {
class ImageView;
class Label;
class ListView;
} // namespace ve::ui

class ForgetSkillUILayer : public ve::ui::TouchGroup {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/xunlianjineng_3.json";
    static constexpr float WARNING_TIME = 2.0f;

    static ForgetSkillUILayer* create();
    bool init() override;

    // Grade descending; equal grades keep pack order.
    static bool compareServant(const LogicServant& a, const LogicServant& b);

    void listViewEvent(ve::VeObject* sender, ve::ui::ScrollviewEventType type);
    void menuEventServant(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventRandom(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventFix(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventClose(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventTrain(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventUpLevel(ve::VeObject* sender, ve::ui::TouchEventType type);
    void hideNode(ve::VeNode* node);

    // The cards built so far, in list order; the tip redraws the forgetting hero's card.
    const std::vector<HeroServantWidget*>& getCards() const { return m_cardList.cards(); }
    int getSelectedServant() const { return m_nSelectedServant; }

private:
    void initServantList();
    void openTip(int kind);

    ve::ui::ListView* m_pListView = nullptr;
    int m_nSelectedServant = -1;
    ve::extension::VeArmature* m_pHeroArmature = nullptr;
    ve::ui::Label* m_pWarnLabel = nullptr;
    ve::ui::Label* m_pNameLabel = nullptr;
    ve::ui::ImageView* m_pGlow = nullptr;
    ve::VeParticleSystemQuad* m_pParticle = nullptr;
    training::HeroCardList m_cardList;
};
