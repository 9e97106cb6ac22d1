/*
 * Resolves summoned heroes from the player's servant pack and fills the widgets that summon
 * screens share. loadSummonedHero turns a server-named slot into its servant, hero row and model
 * row, and takes the model from the monster table when the hero table lacks the id.
 * summonedHeroSlots filters a result down to the slots that resolve, and createHeroFigure builds
 * the armature from the resolved model. SummonEggTabs and SummonHeroDetails look up their widgets
 * once in find, which must run before their other methods because those dereference the found
 * pointers.
 */
#include "Classes/summons/SummonHero.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/common/ScreenTables.h"
#include "Classes/common/SysTipLayer.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/modules/EggModule.h"
#include "Classes/summons/SummonRules.h"
#include "Classes/summons/YingLingDianTypeLayerNew.h"
#include "cscommon/table/MonsterTable.h"
#include "cscommon/table/SkillTable.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/armature/VeArmature.h"
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/armature/VeArmatureDataManager.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"

using namespace summonrules;

bool loadSummonedHero(unsigned int packIndex, SummonedHero& out)
{
    // Comparing as unsigned rejects any index at or past the pack size before the int cast; with a
    // pack of 5, only slots 0 to 4 pass.
    if (packIndex >= static_cast<unsigned int>(LogicPlayer::sizeServantPack())) {
        GAME_LOG("summon result names servant slot %u, outside the pack", packIndex);
        return false;
    }
    const int index = static_cast<int>(packIndex);
    // Resetting clears fields left by an earlier call, since summonedHeroSlots reuses one
    // SummonedHero for every slot; on a failure below, out still holds the slot and servant set so
    // far.
    out = SummonedHero();
    out.packIndex = index;
    out.servant = LogicPlayer::instance().getLogicServant(index);
    out.heroId = LogicPlayer::instance().getServantPack(index).getIdType();
    // Both 0 and -1 are read as an empty slot.
    if (out.heroId == 0 || out.heroId == -1) {
        GAME_LOG("summon result names servant slot %u, which holds no hero", packIndex);
        return false;
    }
    out.hero = HeroTable::instance()->getHeroElement(out.heroId);
    // This stays -1 when neither table knows the id; createHeroFigure checks the model's validity
    // before using it.
    int modelId = -1;
    if (out.hero.isValidate()) {
        modelId = out.hero.MODEL;
    } else {
        const MonsterElement monster = MonsterTable::instance()->getMonsterElement(out.heroId);
        if (monster.isValidate())
            modelId = monster.MODEL;
    }
    out.model = ModelTable::instance()->getModelElement(modelId);
    return true;
}

std::vector<unsigned int> summonedHeroSlots(const std::vector<unsigned int>& picked)
{
    std::vector<unsigned int> heroes;
    // Only slot numbers are returned, so a caller loads the hero again when it needs the details.
    SummonedHero hero;
    for (unsigned int slot : picked) {
        if (loadSummonedHero(slot, hero))
            heroes.push_back(slot);
    }
    return heroes;
}

void backWithNoHero(int eggType)
{
    GAME_LOG("the summon brought no hero; back to the summon entry");
    // The notice is the game's own tip; a text table without it gets the platform alert the
    // summon has always raised.
    if (!UITextTableUtil::instance()->getText(NO_HERO_KEY).empty())
        SysTipLayer::showTip(NO_HERO_KEY);
    else
        showGameMessage(NO_HERO_ALERT, NO_HERO_ALERT_TITLE);
    GameMainScene::switchActiveLayer(YingLingDianTypeLayerNew::create(eggType), true);
}

ve::extension::VeArmature* createHeroFigure(const SummonedHero& hero)
{
    if (!hero.model.isValidate() || hero.model.MODEL.empty()) {
        GAME_LOG("summoned servant %d has no model to show", hero.heroId);
        return nullptr;
    }
    auto* data = ve::extension::VeArmatureDataManager::instance();
    // The export is loaded before the lookup, so the check below catches a missing export or one
    // with no armature of that name, and null is returned instead of an empty figure.
    data->addArmatureFile(("char/" + hero.model.MODEL + ".ExportJson").c_str());
    if (!data->getArmatureData(hero.model.MODEL.c_str())) {
        GAME_LOG("summoned servant %d: armature %s not found", hero.heroId, hero.model.MODEL.c_str());
        return nullptr;
    }
    return ve::extension::VeArmature::create(hero.model.MODEL.c_str());
}

void sendSummonNotices(bool shown)
{
    EggModule& eggs = EggModule::instance();
    // The notices go out in this order: friend, coin, diamond.
    for (int type : {EGG_FRIEND, EGG_COIN, EGG_DIAMOND}) {
        if (shown)
            eggs.sendEggEnter(type);
        else
            eggs.sendEggLeave(type);
    }
}

// --- tabs

void SummonEggTabs::find(ScreenLayout& layout)
{
    m_pTabCoin = layout.find<ve::ui::ImageView>("tab_coin");
    m_pTabDiamond = layout.find<ve::ui::ImageView>("tab_diamond");
    m_pTabFriend = layout.find<ve::ui::ImageView>("tab_friend");
    m_pFreshDes = layout.find<ve::ui::Widget>("bottom_fresh_des");
    // The labels are named lab_servant1 to lab_servant5, one-based, while the array is zero-based.
    for (int i = 0; i < 5; ++i)
        m_pLabServant[i] = layout.find<ve::ui::Label>(("lab_servant" + std::to_string(i + 1)).c_str());
}

ve::ui::ImageView* SummonEggTabs::tab(int eggType) const
{
    switch (eggType) {
    case EGG_COIN: return m_pTabCoin;
    case EGG_DIAMOND: return m_pTabDiamond;
    case EGG_FRIEND: return m_pTabFriend;
    default: return nullptr;
    }
}

void SummonEggTabs::showEggType(int eggType)
{
    // The loop passes only the three known types, so tab() never answers null here; the chosen tab
    // gets label_1_2 and the others label_1_1.
    for (int type : {EGG_COIN, EGG_DIAMOND, EGG_FRIEND})
        tab(type)->loadTexture(type == eggType ? "gameui/label_1_2.png" : "gameui/label_1_1.png");
    m_pFreshDes->setVisible(eggType != EGG_COIN);
}

void SummonEggTabs::showCounts(int eggType)
{
    const std::vector<int> left = EggModule::instance().getEggLeft(eggType);
    // The loop stops at five labels or at the counts given, whichever is fewer. Extra counts are
    // ignored, and labels past a short list keep their old text.
    for (size_t i = 0; i < left.size() && i < 5; ++i)
        m_pLabServant[i]->setText(std::to_string(left[i]));
}

int SummonEggTabs::eggTypeOfTab(ve::VeObject* sender) const
{
    for (int type : {EGG_COIN, EGG_DIAMOND, EGG_FRIEND}) {
        // Checking sender first keeps a null sender from matching a tab that find did not locate.
        if (sender && sender == tab(type))
            return type;
    }
    return 0;
}

// --- details

void SummonHeroDetails::find(ScreenLayout& layout)
{
    m_pImgTone = layout.find<ve::ui::ImageView>("img_tone");
    m_pImgJewer = layout.find<ve::ui::ImageView>("img_jewer");
    m_pImgSkill = layout.find<ve::ui::ImageView>("img_skill");
    m_pLabName = layout.find<ve::ui::Label>("lab_name");
    m_pLabJob = layout.find<ve::ui::Label>("lab_Job");
    m_pLabAtk = layout.find<ve::ui::Label>("lab_atk");
    m_pLabHp = layout.find<ve::ui::Label>("lab_hp");
    m_pLabSkill = layout.find<ve::ui::Label>("lab_skill");
    m_pLabCaptainSkill = layout.find<ve::ui::Label>("lab_captain_skill");
}

void SummonHeroDetails::show(const SummonedHero& hero, bool modelName)
{
    const SkillElement skill = SkillTable::instance()->getSkillElement(hero.hero.SKILL);
    m_pLabSkill->setText(skill.TEXT);
    if (!skill.ICON.empty())
        m_pImgSkill->loadTexture(skill.ICON.c_str());
    m_pLabCaptainSkill->setText(SkillTable::instance()->getSkillElement(hero.hero.CAPTAIN1).TEXT);
    // Without a text key the job label keeps whatever it showed before.
    if (!jobNameKey(hero.model.JOB).empty())
        m_pLabJob->setText(jobName(hero.model.JOB));
    m_pLabName->setText(modelName ? hero.model.NAME : hero.hero.NAME);
    m_pLabAtk->setText(std::to_string(hero.servant.getAtk()));
    m_pLabHp->setText(std::to_string(hero.servant.getLife()));
    unsigned char rgb[3];
    // When gradeColour answers false, rgb is not read, and the tone icon and name colour keep what
    // they showed before.
    if (gradeColour(hero.servant.getGrade(), rgb)) {
        m_pImgTone->loadTexture(gradeIcon(hero.servant.getGrade()).c_str());
        m_pLabName->setColor(ve::VeColor3B{rgb[0], rgb[1], rgb[2]});
    }
    // An empty jewel leaves the previous jewel texture in place.
    const std::string jewel = stoneJewel(hero.servant.getStone());
    if (!jewel.empty())
        m_pImgJewer->loadTexture(jewel.c_str());
}
