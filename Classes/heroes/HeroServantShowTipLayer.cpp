/*
 * Builds the hero detail pop-up from its own copy of the servant record. init loads the layout and
 * looks up every widget it fills, and it refuses to build if any widget is missing. It then fills
 * the labels and pictures from the hero and model tables, and lays the servant's skills into the
 * five places. Each skill frame carries its place index as user data, so a tap goes through
 * menuSkillEvent to showSkill, which rewrites the skill name and text and moves the highlight onto
 * that frame. The model animation and a glow particle are added above the layout, and a tap on the
 * layout root closes the pop-up.
 */
#include "Classes/heroes/HeroServantShowTipLayer.h"

#include "Classes/common/NumberText.h"
#include "Classes/common/ScreenLayout.h"
#include "Classes/common/ScreenTables.h"
#include "Classes/core/CreateNode.h"
#include "Classes/heroes/HeroPictures.h"
#include "cscommon/table/HeroTable.h"
#include "cscommon/table/ModelTable.h"
#include "cscommon/table/ServantUtil.h"
#include "cscommon/table/SkillTable.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/armature/VeArmature.h"
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/armature/VeArmatureDataManager.h"
#include "engine/particles/VeParticleSystemQuad.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/LoadingBar.h"

#include <cstdint>

namespace {
// Z-orders above the layout; the glow sits two above the model, so it draws over it.
constexpr int kZModel = 10000;
constexpr int kZGlow = 10002;
} // namespace

HeroServantShowTipLayer* HeroServantShowTipLayer::create(PBPlayerServantCoreWraper servant)
{
    return createNode<HeroServantShowTipLayer>(servant);
}

int HeroServantShowTipLayer::expPercent(int levelExp, int needed)
{
    if (needed <= 0)
        return 100;
    // Example: 30 experience of 120 needed gives 0.25 * 100 = 25. The cast then drops any
    // fraction.
    return static_cast<int>(static_cast<float>(levelExp) / static_cast<float>(needed) * 100.0f);
}

bool HeroServantShowTipLayer::init(const PBPlayerServantCoreWraper& servant)
{
    if (!TouchGroup::init())
        return false;
    // The pop-up sets its own Z_ORDER too, so it keeps the same order as when a caller adds it
    // with that value.
    setZOrder(Z_ORDER);
    m_servant = servant;
    ScreenLayout layout;
    if (!layout.loadInto(this, LAYOUT_FILE))
        return false;
    auto* name = layout.find<ve::ui::Label>("Label_name");
    auto* job = layout.find<ve::ui::Label>("Label_job");
    auto* tone = layout.find<ve::ui::ImageView>("Image_tone");
    auto* grade = layout.find<ve::ui::ImageView>("Image_class");
    auto* level = layout.find<ve::ui::Label>("Label_level");
    auto* exp = layout.find<ve::ui::LoadingBar>("ProgressBar_Exp");
    auto* story = layout.find<ve::ui::Label>("Label_hero_descript");
    auto* atk = layout.find<ve::ui::Label>("Label_atk");
    auto* life = layout.find<ve::ui::Label>("Label_life");
    auto* title = layout.find<ve::ui::Label>("Label_chenghao");
    m_pHighlight = layout.find<ve::ui::ImageView>("Image_74");
    m_pSkillDescript = layout.find<ve::ui::Label>("Label_skill_descript");
    m_pSkillName = layout.find<ve::ui::Label>("Label_skill_name");
    // Every place starts as a default SkillMsg with skillId -1. showSkill reads -1 as an empty
    // place and shows the "no skill" texts.
    m_vSkills.assign(SKILL_PLACES, SkillMsg());
    for (int k = 0; k < SKILL_PLACES; ++k) {
        const std::string n = std::to_string(k + 1);
        // Widget names are numbered from 1, so place k looks up skillkuang_(k+1), Image_skill(k+1)
        // and skill_level_(k+1).
        m_vSkills[static_cast<size_t>(k)].frame = layout.find<ve::ui::ImageView>(("skillkuang_" + n).c_str());
        m_vSkills[static_cast<size_t>(k)].icon = layout.find<ve::ui::ImageView>(("Image_skill" + n).c_str());
        m_vSkills[static_cast<size_t>(k)].level = layout.find<ve::ui::Label>(("skill_level_" + n).c_str());
    }
    // A single check after all the lookups covers every find. The code below uses the widgets
    // without null checks.
    if (!layout.ok())
        return false;
    // Only the root closes the pop-up. The skill frames get their own listener below.
    layout.root()->addTouchEventListener(this, toucheventselector(HeroServantShowTipLayer::menuCloseEvent));

    const HeroElement hero = HeroTable::instance()->getHeroElement(m_servant.getIdType());
    const ModelElement model = ModelTable::instance()->getModelElement(hero.MODEL);
    name->setText(model.NAME);
    job->setText(jobName(model.JOB));
    const std::string jewel = stoneJewelImage(m_servant.getStone());
    // An empty answer, for a stone outside the table, keeps the layout's own picture.
    if (!jewel.empty())
        tone->loadTexture(jewel.c_str());
    ve::VeColor3B colour{255, 255, 255};
    // The grade icon and name colour change only for a TONE in 0..4. For any other grade the name
    // stays in the layout's colour.
    if (gradeNameColour(model.TONE, colour)) {
        grade->loadTexture(gradeIconImage(model.TONE).c_str());
        name->setColor(colour);
    }
    setNumberLabel(level, m_servant.getLevel(), "hero page: level");
    // The bar divides the experience within the current level by the total that level needs, as
    // given by getServantLevelExp.
    exp->setPercent(expPercent(m_servant.getCurLevelExp(), getServantLevelExp(hero.ID, m_servant.getLevel())));
    story->setText(hero.TEXT);
    setNumberLabel(atk, m_servant.getAtk(), "hero page: attack");
    setNumberLabel(life, m_servant.getLife(), "hero page: life");
    title->setText(hero.TITLE);

    for (int k = 0; k < SKILL_PLACES; ++k) {
        SkillMsg& skill = m_vSkills[static_cast<size_t>(k)];
        // All icons start disabled and only filled places enable theirs. Frames stay touchable
        // even when empty, so a tap on one shows the "no skill" texts.
        skill.icon->setEnabled(false);
        skill.frame->setTouchEnabled(true);
        skill.frame->addTouchEventListener(this, toucheventselector(HeroServantShowTipLayer::menuSkillEvent));
        // The place index travels as a pointer-sized integer in the frame's user data.
        // menuSkillEvent turns it back into a place.
        skill.frame->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(k)));
    }
    // Position 0 is the basic attack; the others, empty ones left out, fill the places in order.
    const std::vector<int32_t>& ids = m_servant.getSkillId();
    size_t place = 0;
    // Example: ids {basic, 0, 12, -1, 15} puts 12 in place 0 and 15 in place 1, and places 2 to 4
    // keep skillId -1. The loop also stops once all five places are filled.
    for (size_t i = 1; i < ids.size() && place < m_vSkills.size(); ++i) {
        if (ids[i] == -1 || ids[i] == 0)
            continue;
        const SkillElement row = SkillTable::instance()->getSkillElement(ids[i]);
        SkillMsg& skill = m_vSkills[place];
        skill.skillId = ids[i];
        skill.icon->setEnabled(true);
        skill.icon->loadTexture(row.ICON.c_str());
        skill.level->setText(std::to_string(row.LV));
        // The first filled place is shown at once. If no skill fills a place, showSkill is never
        // called here and the skill labels keep the layout's text.
        if (place == 0)
            showSkill(0);
        ++place;
    }

    // The export file is registered first so that create can find the armature by the model's
    // name. If create still returns null, the pop-up simply shows no figure.
    ve::extension::VeArmatureDataManager::instance()->addArmatureFile(("char/" + model.MODEL + ".ExportJson").c_str());
    if (ve::extension::VeArmature* figure = ve::extension::VeArmature::create(model.MODEL.c_str())) {
        figure->getAnimation()->playWithIndex(0, -1, -1, -1, 10000);
        figure->setPosition(ve::VePoint(361, 237));
        figure->setScale(0.7f);
        addChild(figure, kZModel);
    }
    if (ve::VeParticleSystemQuad* glow = ve::VeParticleSystemQuad::create("gameui/yingling.plist")) {
        glow->setPosition(ve::VePoint(361, 270));
        addChild(glow, kZGlow);
    }
    return true;
}

// place must be in 0..SKILL_PLACES-1. menuSkillEvent checks this range, and init only passes 0.
void HeroServantShowTipLayer::showSkill(int place)
{
    const SkillMsg& skill = m_vSkills[static_cast<size_t>(place)];
    if (skill.skillId == -1) {
        m_pSkillName->setText(UITextTableUtil::instance()->getText("wu_ji_neng"));
        m_pSkillDescript->setText(UITextTableUtil::instance()->getText("xun_lian_you_ji_hui_huo_de"));
    } else {
        const SkillElement row = SkillTable::instance()->getSkillElement(skill.skillId);
        m_pSkillName->setText(row.NAME);
        m_pSkillDescript->setText(row.TEXT);
    }
    m_pHighlight->setPosition(skill.frame->getPosition());
}

void HeroServantShowTipLayer::menuSkillEvent(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    auto* frame = dynamic_cast<ve::ui::Widget*>(sender);
    if (!frame)
        return;
    // Any value outside the five places is ignored, so a widget without a stored place does
    // nothing.
    const auto place = static_cast<int>(reinterpret_cast<intptr_t>(frame->getUserData()));
    if (place >= 0 && place < SKILL_PLACES)
        showSkill(place);
}

void HeroServantShowTipLayer::menuCloseEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    // Kept alive until the frame ends: the touch that closes the pop-up is still being handled.
    retain();
    // Without a parent nothing is removed, and autorelease still balances the retain above.
    if (ve::VeNode* parent = getParent())
        parent->removeChild(this, true);
    autorelease();
}
