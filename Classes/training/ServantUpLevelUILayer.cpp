/*
 * Runs the hero level-up screen: choose a hero and materials, preview the result, check the price
 * and limits, then send the request through TrainModule. The two pickers open as popups and call
 * back setChosenServant, setMaterials and setPickerOpen. Each change ends in showServantInfo,
 * which rebuilds the prediction from the player's data and then calls showLimit. A scheduled
 * updateState polls the player. A change in the chosen hero's level or experience is taken as a
 * finished level-up: it shows the tip and clears the materials. The same poll re-enables the
 * level-up button after BUTTON_PAUSE. The three warning labels share one slot, tracked by
 * m_pWarning.
 */
#include "Classes/training/ServantUpLevelUILayer.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/Screens.h"
#include "Classes/modules/TrainModule.h"
#include "Classes/training/SelectMaterialForUpLevelLayer.h"
#include "Classes/training/SelectServantUpLevelLayer.h"
#include "Classes/training/ServantUpLevelTipLayer.h"
#include "Classes/training/TrainingLook.h"
#include "cscommon/table/HeroTable.h"
#include "cscommon/table/HeroTrainTable.h"
#include "cscommon/table/ItemTable.h"
#include "cscommon/table/ModelTable.h"
#include "cscommon/table/ServantUtil.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/armature/VeArmature.h"
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/particles/VeParticleSystemQuad.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <set>

namespace {

bool isEnded(ve::ui::TouchEventType type) { return type == ve::ui::TOUCH_EVENT_ENDED; }

std::string text(const char* key) { return UITextTableUtil::instance()->getText(key); }

// Both 0 and -1 mark an empty pack slot, the same test the material picker uses.
bool isHero(int idType) { return idType != 0 && idType != -1; }

std::string itemName(int itemId)
{
    const ItemElement row = ItemTable::instance()->getItemElement(itemId);
    // An unknown or unnamed item is shown by its id number.
    return row.isValidate() && !row.NAME.empty() ? row.NAME : std::to_string(itemId);
}

ModelElement modelOf(const HeroElement& hero)
{
    return hero.isValidate() ? ModelTable::instance()->getModelElement(hero.MODEL) : ModelElement();
}

// The job whose level bands the hero's level-up passes.
int jobOf(const HeroElement& hero)
{
    const ModelElement model = modelOf(hero);
    return model.isValidate() ? model.JOB : 0;
}

} // namespace

ServantUpLevelUILayer* ServantUpLevelUILayer::create() { return createNode<ServantUpLevelUILayer>(); }

// Fails when any named widget is missing; every pointer kept here is used later without a null
// check.
bool ServantUpLevelUILayer::init()
{
    if (!TouchGroup::init())
        return false;
    ScreenLayout layout;
    if (!layout.loadInto(this, LAYOUT_FILE))
        return false;
    m_pInfoPanel = layout.find<ve::ui::Widget>("Panel_136");
    m_pLevelPanel = layout.find<ve::ui::Widget>("Panel_20");
    m_pExpPanel = layout.find<ve::ui::Widget>("Panel_25");
    m_pItemFrame = layout.find<ve::ui::ImageView>("Image_material_kuang");
    m_pItemIcon = layout.find<ve::ui::ImageView>("Image_material_icon");
    m_pItemCount = layout.find<ve::ui::Label>("Label_material_num");
    m_pExpLabel = layout.find<ve::ui::Label>("labelexp");
    m_pPickImage = layout.find<ve::ui::ImageView>("Image_23_0_1");
    m_pServantButton = layout.find<ve::ui::Button>("Button_86");
    m_vMaterialIcons.clear();
    for (int i = 1; i <= training::kMaxMaterials; ++i)
        m_vMaterialIcons.push_back(layout.find<ve::ui::ImageView>(("icon_" + std::to_string(i)).c_str()));
    m_pUpLevelButton = layout.find<ve::ui::Button>("Button_90");
    m_pLevel[0] = layout.find<ve::ui::Label>("ig_level1");
    m_pLevel[1] = layout.find<ve::ui::Label>("ig_level2");
    m_pAtk[0] = layout.find<ve::ui::Label>("ig_attack1");
    m_pAtk[1] = layout.find<ve::ui::Label>("ig_attack2");
    m_pLife[0] = layout.find<ve::ui::Label>("ig_life1");
    m_pLife[1] = layout.find<ve::ui::Label>("ig_life2");
    m_pExpBar = layout.find<ve::ui::LoadingBar>("ProgressBar_exp");
    m_pNameLabel = layout.find<ve::ui::Label>("Label_servant_name");
    m_pNoServant = layout.find<ve::ui::Label>("Label_noservant");
    m_pNoMaterial = layout.find<ve::ui::Label>("Label_nomaterial");
    m_pNoBeyond = layout.find<ve::ui::Label>("Label_nobeyond");
    m_pCoinLabel = layout.find<ve::ui::Label>("gold_num");
    m_pCoinBack = layout.find<ve::ui::ImageView>("bottom_gold");
    auto* autoButton = layout.find<ve::ui::Button>("Button_87");
    auto* materialButton = layout.find<ve::ui::Button>("Button_88");
    auto* close = layout.find<ve::ui::Button>("bt_close");
    auto* train = layout.find<ve::ui::ImageView>("Image_xunlian");
    auto* forget = layout.find<ve::ui::ImageView>("Image_forget");
    layout.find<ve::ui::ImageView>("Image_shengji");
    if (!layout.ok())
        return false;
    // The texts and colours authored in the layout are captured before anything changes them. This
    // keeps the default no-material text, and the plain, after and warning colours used by
    // showLimit, available later.
    m_strNoMaterialText = m_pNoMaterial->getStringValue();
    m_strNoBeyondText = m_pNoBeyond->getStringValue();
    m_afterColour = m_pLevel[1]->getColor();
    m_plainColour = m_pLevel[0]->getColor();
    m_warningColour = m_pNoBeyond->getColor();
    m_pWarning = nullptr;
    m_itemChips.bind(m_pItemFrame, m_pItemIcon, m_pItemCount);
    // Everything that depends on a hero, a warning or a material starts hidden.
    for (ve::ui::Widget* w : {static_cast<ve::ui::Widget*>(m_pInfoPanel), static_cast<ve::ui::Widget*>(m_pNoServant),
                              static_cast<ve::ui::Widget*>(m_pNoMaterial), static_cast<ve::ui::Widget*>(m_pNoBeyond),
                              static_cast<ve::ui::Widget*>(m_pItemFrame), static_cast<ve::ui::Widget*>(m_pCoinBack)})
        w->setVisible(false);
    for (ve::ui::ImageView* icon : m_vMaterialIcons)
        icon->setVisible(false);
    m_pServantButton->addTouchEventListener(this, toucheventselector(ServantUpLevelUILayer::menuEventSelectServant));
    autoButton->addTouchEventListener(this, toucheventselector(ServantUpLevelUILayer::menuEventAutoMaterial));
    materialButton->addTouchEventListener(this, toucheventselector(ServantUpLevelUILayer::menuEventSelectMaterial));
    m_pUpLevelButton->addTouchEventListener(this, toucheventselector(ServantUpLevelUILayer::menuEventUpLevel));
    close->addTouchEventListener(this, toucheventselector(ServantUpLevelUILayer::menuEventClose));
    train->setTouchEnabled(true);
    forget->setTouchEnabled(true);
    train->addTouchEventListener(this, toucheventselector(ServantUpLevelUILayer::menuEventTrain));
    forget->addTouchEventListener(this, toucheventselector(ServantUpLevelUILayer::menuEventForget));
    m_nChosenServant = -1;
    // Leaving the displayed hero at -1 makes the first poll that sees a hero draw its figure and
    // take its level and experience as the baseline, with no tip.
    m_nDisplayedServant = -1;
    m_nLastLevel = -1;
    m_nLastExp = -1;
    // Starting from the current player level keeps the first poll from treating it as a change.
    m_nLastPlayerLevel = LogicPlayer::instance().getBaseLevel();
    // Starting the timer at the pause leaves the level-up button enabled on the first poll.
    m_fButtonTimer = BUTTON_PAUSE;
    return true;
}

void ServantUpLevelUILayer::onEnter()
{
    TouchGroup::onEnter();
    schedule(schedule_selector(ServantUpLevelUILayer::updateState), STATE_INTERVAL);
}

void ServantUpLevelUILayer::onExit()
{
    unschedule(schedule_selector(ServantUpLevelUILayer::updateState));
    TouchGroup::onExit();
}

// --- choices ------------------------------------------------------------------------------------

void ServantUpLevelUILayer::setChosenServant(int packIndex)
{
    // An index outside the pack becomes -1, no hero; for example getMaxServantNum() itself is
    // rejected.
    m_nChosenServant = packIndex >= 0 && packIndex < LogicPlayer::getMaxServantNum() ? packIndex : -1;
    // A warning asking for a hero is answered once one is chosen.
    if (m_nChosenServant >= 0 && m_pWarning == m_pNoServant)
        clearWarning();
    // A hero raised with itself as material would be consumed by its own level-up.
    const std::vector<int> kept = training::cleanMaterials(m_vMaterials, m_nChosenServant);
    // setMaterials ends in showServantInfo, so the preview is redrawn exactly once on either path.
    if (kept != m_vMaterials)
        setMaterials(kept);
    else
        showServantInfo();
}

void ServantUpLevelUILayer::setMaterials(const std::vector<int>& materials)
{
    std::vector<int> kept;
    for (int index : training::cleanMaterials(materials, m_nChosenServant)) {
        if (index < LogicPlayer::getMaxServantNum())
            kept.push_back(index);
    }
    m_vMaterials = kept;
    for (ve::ui::ImageView* icon : m_vMaterialIcons)
        icon->setVisible(false);
    if (m_vMaterials.empty()) {
        m_pCoinBack->setVisible(false);
        m_pCoinLabel->setText("");
    } else {
        int coins = 0;
        const LogicPlayer& player = LogicPlayer::instance();
        // Icon i shows material i, so the list can hold at most as many entries as the
        // training::kMaxMaterials icons found in init.
        for (size_t i = 0; i < m_vMaterials.size(); ++i) {
            const HeroElement hero =
                HeroTable::instance()->getHeroElement(player.getServantPack(m_vMaterials[i]).getIdType());
            coins += hero.isValidate() ? hero.MONEY : 0;
            const ModelElement model = modelOf(hero);
            if (model.isValidate() && !model.HEAD.empty())
                m_vMaterialIcons[i]->loadTexture(model.HEAD.c_str());
            m_vMaterialIcons[i]->setVisible(true);
        }
        m_pCoinBack->setVisible(true);
        // The price is the sum of each material's MONEY: materials worth 100 and 250 show "X350".
        // A material without a valid row adds nothing.
        m_pCoinLabel->setText("X" + std::to_string(coins));
    }
    showServantInfo();
}

void ServantUpLevelUILayer::setPickerOpen(bool open)
{
    // While a picker is open, neither the pick image nor the hero button can open another; the
    // pickers call this with false when they close.
    m_pPickImage->setEnabled(!open);
    m_pServantButton->setEnabled(!open);
}

// --- prediction ---------------------------------------------------------------------------------

void ServantUpLevelUILayer::showNow(int level, int atk, int life)
{
    m_pLevel[0]->setText(std::to_string(level));
    m_pAtk[0]->setText(std::to_string(atk));
    m_pLife[0]->setText(std::to_string(life));
}

void ServantUpLevelUILayer::showServantInfo()
{
    // Every derived value is recomputed from the chosen hero and the materials as they are now.
    m_prediction = training::LevelUpPrediction();
    m_vItems.clear();
    if (m_nChosenServant < 0) {
        m_pInfoPanel->setVisible(false);
        showLimit();
        return;
    }
    m_pInfoPanel->setVisible(true);
    const HeroElement hero =
        HeroTable::instance()->getHeroElement(LogicPlayer::instance().getServantPack(m_nChosenServant).getIdType());
    const training::LevelUpInput in = predictionInput(m_vMaterials);
    m_prediction = training::predictLevelUp(in);
    // Item chips are hidden first and come back only when a level is gained with materials.
    m_itemChips.show(0);
    if (!m_prediction.levelGained) {
        // With no level gained, both level labels show the current level and the panel shows only
        // the experience gained.
        m_pExpPanel->setVisible(true);
        m_pLevelPanel->setVisible(false);
        m_pExpLabel->setText(std::to_string(m_prediction.gainedExp));
        m_pLevel[0]->setText(std::to_string(in.level));
        m_pLevel[1]->setText(std::to_string(in.level));
        m_pExpBar->setPercent(m_prediction.barPercent);
        showLimit();
        return;
    }
    m_pExpPanel->setVisible(false);
    m_pLevelPanel->setVisible(true);
    showNow(in.level, in.atk, in.life);
    m_pExpBar->setPercent(m_prediction.barPercent);
    m_pLevel[1]->setText(std::to_string(m_prediction.reached));
    m_pAtk[1]->setText(std::to_string(m_prediction.atkAfter));
    m_pLife[1]->setText(std::to_string(m_prediction.lifeAfter));
    showLimit();
    // The preview before any material takes nothing: no item is shown.
    if (in.materials.empty())
        return;
    // The items come from the training bands of the hero's job between its current level and the
    // level reached.
    m_vItems = itemNeed(jobOf(hero), in.level, m_prediction.reached);
    showItemNeed();
}

std::string ServantUpLevelUILayer::beyondText() const
{
    // The limit named: the player's own level, which no hero may pass.
    const std::string level = text("deng_ji");
    // With base level 30 this reads "<no-beyond text> (<level word> 30)"; if the level text is
    // empty, "<no-beyond text> (30)".
    return m_strNoBeyondText + " (" + (level.empty() ? std::string() : level + " ") +
           std::to_string(LogicPlayer::instance().getBaseLevel()) + ")";
}

void ServantUpLevelUILayer::showLimit()
{
    // A level past the player's own is marked, the preview's next level too: no level-up may
    // take the hero there. Figures after that are no higher level (experience only) stay plain.
    const bool beyond = m_nChosenServant >= 0 && m_prediction.levelGained &&
                        m_prediction.reached > LogicPlayer::instance().getBaseLevel();
    const ve::VeColor3B colour = beyond ? m_warningColour : m_prediction.levelGained ? m_afterColour : m_plainColour;
    for (ve::ui::Label* after : {m_pLevel[1], m_pAtk[1], m_pLife[1]})
        after->setColor(colour);
    // While a warning holds the slot, the no-beyond label is left alone so it does not cover that
    // warning.
    if (m_pWarning)
        return;
    m_pNoBeyond->setVisible(beyond);
    if (beyond)
        m_pNoBeyond->setText(beyondText());
}

training::LevelUpInput ServantUpLevelUILayer::predictionInput(const std::vector<int>& materials) const
{
    const LogicPlayer& player = LogicPlayer::instance();
    const PBPlayerServantCoreWraper core = player.getServantPack(m_nChosenServant);
    const int heroId = core.getIdType();
    const HeroElement hero = HeroTable::instance()->getHeroElement(heroId);
    training::LevelUpInput in;
    in.level = core.getLevel();
    in.exp = core.getCurLevelExp();
    in.atk = core.getAtk();
    in.life = core.getLife();
    in.atkPerLevel = hero.isValidate() ? hero.LVATK2 : 0;
    in.lifePerLevel = hero.isValidate() ? hero.LVHP2 : 0;
    in.playerLevel = player.getBaseLevel();
    // The per-level need captures the hero id by value, so it stays valid after this call returns.
    in.need = [heroId](int level) { return getServantLevelExp(heroId, level); };
    for (int index : materials) {
        const PBPlayerServantCoreWraper material = player.getServantPack(index);
        // Only -1 slots are skipped here; other ids are valued as they are.
        if (material.getIdType() == -1)
            continue;
        const HeroElement row = HeroTable::instance()->getHeroElement(material.getIdType());
        training::MaterialWorth worth;
        // A material is worth all experience up to its level, plus its table EXP, plus what it
        // holds within its level: 500 + 100 + 40 gives 640.
        worth.exp = getServantTotalExp(material.getIdType(), material.getLevel()) + (row.isValidate() ? row.EXP : 0) +
                    material.getCurLevelExp();
        worth.coins = row.isValidate() ? row.MONEY : 0;
        in.materials.push_back(worth);
    }
    return in;
}

// Every item the level-up takes gets its chip: the icon and "held/needed", green when enough is
// held (exactly the need is enough), red when not.
void ServantUpLevelUILayer::showItemNeed()
{
    std::vector<training::BandItem> items;
    // Only ids that training::isBandItem accepts get a chip; the chip count is that filtered
    // count.
    for (const training::BandItem& item : m_vItems)
        if (training::isBandItem(item.itemId))
            items.push_back(item);
    m_itemChips.show(static_cast<int>(items.size()));
    const LogicPlayer& player = LogicPlayer::instance();
    for (int i = 0; i < m_itemChips.shown(); ++i) {
        const training::BandItem& item = items[static_cast<size_t>(i)];
        training::ItemChip& chip = m_itemChips.at(i);
        const int held = getItemCount(player.getItemPack(), item.itemId);
        const ItemElement row = ItemTable::instance()->getItemElement(item.itemId);
        if (row.isValidate() && !row.RESOURCES.empty())
            chip.icon->loadTexture(row.RESOURCES.c_str());
        chip.count->setColor(held >= item.count ? ve::VeColor3B{0, 255, 0} : ve::VeColor3B{255, 0, 0});
        chip.count->setText(std::to_string(held) + "/" + std::to_string(item.count));
    }
    m_itemChips.arrange();
}

std::vector<training::BandRow> ServantUpLevelUILayer::bandRows()
{
    std::vector<training::BandRow> rows;
    for (const HeroTrainElement& row : HeroTrainTable::instance()->getAllHeroTrainElement())
        rows.push_back({row.JOB, row.LEVEL, row.ITEMID, row.COUNT, row.NUMBER});
    // The sort is stable, so rows with equal numbers keep the table's order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const training::BandRow& a, const training::BandRow& b) { return a.number < b.number; });
    return rows;
}

std::vector<training::BandItem> ServantUpLevelUILayer::itemNeed(int job, int from, int to)
{
    return training::bandItems(bandRows(), job, from, to);
}

training::LevelUpCheck ServantUpLevelUILayer::checkMaterials(const std::vector<int>& materials,
                                                             const std::vector<training::BandRow>& rows) const
{
    const LogicPlayer& player = LogicPlayer::instance();
    const HeroElement hero = HeroTable::instance()->getHeroElement(player.getServantPack(m_nChosenServant).getIdType());
    // The item count lambda reads the player's current item pack on each call, so it always sees
    // the latest sync.
    return training::checkMaterialSet(predictionInput(materials), rows, jobOf(hero), player.getMoneyCoin(),
                                      [&player](int itemId) { return getItemCount(player.getItemPack(), itemId); });
}

// --- actions ------------------------------------------------------------------------------------

void ServantUpLevelUILayer::warn(ve::ui::Label* label)
{
    // The three warnings share one place: only the newest is shown.
    for (ve::ui::Label* other : {m_pNoServant, m_pNoMaterial, m_pNoBeyond})
        other->setVisible(false);
    label->setVisible(true);
    // Recording the label is what makes showLimit leave the no-beyond label alone.
    m_pWarning = label;
}

void ServantUpLevelUILayer::clearWarning()
{
    for (ve::ui::Label* other : {m_pNoServant, m_pNoMaterial, m_pNoBeyond})
        other->setVisible(false);
    m_pWarning = nullptr;
    // showLimit runs after the slot is freed, so a preview that is still beyond the limit shows
    // its warning again.
    showLimit();
}

void ServantUpLevelUILayer::menuEventSelectServant(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (!isEnded(type))
        return;
    clearWarning();
    // Forgetting the displayed hero makes the next poll treat the chosen one as new: it redraws
    // the figure and resets the level and experience baseline, so re-choosing a hero never raises
    // a tip.
    m_nDisplayedServant = -1;
    if (SelectServantUpLevelLayer* picker = SelectServantUpLevelLayer::create(this)) {
        // The picker sits above the screen at Z_POPUP, and the hero button stays disabled until
        // the picker closes.
        addChild(picker, Z_POPUP);
        setPickerOpen(true);
    }
}

void ServantUpLevelUILayer::menuEventSelectMaterial(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (!isEnded(type))
        return;
    clearWarning();
    // The material picker needs a hero, since it leaves that hero out of the list.
    if (m_nChosenServant < 0) {
        warn(m_pNoServant);
        return;
    }
    if (SelectMaterialForUpLevelLayer* picker = SelectMaterialForUpLevelLayer::create(this)) {
        addChild(picker, Z_POPUP);
        setPickerOpen(true);
    }
}

void ServantUpLevelUILayer::menuEventAutoMaterial(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (!isEnded(type))
        return;
    clearWarning();
    if (m_nChosenServant < 0) {
        warn(m_pNoServant);
        return;
    }
    const LogicPlayer& player = LogicPlayer::instance();
    const std::set<int> busy = player.getBusyServantIndexes();
    std::vector<training::Candidate> pack;
    for (int i = 0; i < LogicPlayer::getMaxServantNum(); ++i) {
        const LogicServant servant = player.getLogicServant(i);
        if (isHero(servant.getIdType()))
            pack.push_back({i, servant.getIdType(), servant.getGrade(), busy.count(i) > 0});
    }
    // Only what the level-up can take: no material set it would refuse for coins, for a level
    // above the player's or for an item short.
    const std::vector<training::BandRow> rows = bandRows();
    // Each set autoFill tries is checked with the same rules as a real level-up, reusing the band
    // rows loaded once above.
    const training::AutoFill fill = training::autoFill(pack, m_nChosenServant, [this, &rows](const std::vector<int>& materials) {
        return checkMaterials(materials, rows);
    });
    // Applied even when nothing is taken, so earlier materials are cleared.
    setMaterials(fill.taken);
    if (!fill.taken.empty())
        return;
    // Nothing taken: say why, what limits the first hero that could serve or none being there.
    if (fill.candidates) {
        warnRefusal(fill.limit);
        return;
    }
    const std::string none = text("zi_dong_mei_you_cai_liao");
    // Falls back to the layout's own text when the text table gives nothing.
    m_pNoMaterial->setText(none.empty() ? m_strNoMaterialText : none);
    warn(m_pNoMaterial);
}

void ServantUpLevelUILayer::warnRefusal(const training::LevelUpCheck& check)
{
    switch (check.refusal) {
    // No refusal means no warning.
    case training::LevelUpCheck::None: return;
    case training::LevelUpCheck::Coins:
        m_pNoMaterial->setText(text("jin_bi_bu_zu_wu_fa_sheng_ji"));
        warn(m_pNoMaterial);
        return;
    case training::LevelUpCheck::Beyond:
        m_pNoBeyond->setText(beyondText());
        warn(m_pNoBeyond);
        return;
    case training::LevelUpCheck::Item:
        // The item short is named with what is held and needed.
        m_pNoMaterial->setText(text("sheng_ji_cai_liao_bu_zu") + " " + itemName(check.item.itemId) + " " +
                               std::to_string(check.held) + "/" + std::to_string(check.item.count));
        warn(m_pNoMaterial);
        return;
    }
}

void ServantUpLevelUILayer::menuEventUpLevel(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (!isEnded(type))
        return;
    clearWarning();
    // Coins can fall short only for a chosen hero with materials: asking for those first still
    // puts the coin warning ahead of every other that applies.
    if (m_nChosenServant < 0) {
        warn(m_pNoServant);
        return;
    }
    if (m_vMaterials.empty()) {
        m_pNoMaterial->setText(m_strNoMaterialText);
        warn(m_pNoMaterial);
        return;
    }
    // Every item the level-up takes is checked, not only the first band's: the first one short
    // is named. Holding exactly the need is enough, as with every other price and material
    // check of the game. The check reads the player as the last sync left it, and the
    // prediction shown is brought up to date with it.
    showServantInfo();
    const training::LevelUpCheck check = checkMaterials(m_vMaterials, bandRows());
    if (check.refusal != training::LevelUpCheck::None) {
        warnRefusal(check);
        return;
    }
    // After the request the button is locked; updateState re-enables it once BUTTON_PAUSE seconds
    // have passed.
    TrainModule::instance().upServant(m_nChosenServant, training::cleanMaterials(m_vMaterials, m_nChosenServant));
    m_fButtonTimer = 0;
    m_pUpLevelButton->setTouchEnabled(false);
}

void ServantUpLevelUILayer::updateState(float dt)
{
    // The player's level moves the limit: the prediction follows it.
    const int playerLevel = LogicPlayer::instance().getBaseLevel();
    if (playerLevel != m_nLastPlayerLevel) {
        m_nLastPlayerLevel = playerLevel;
        // A refusal for the old limit no longer holds.
        if (m_pWarning == m_pNoBeyond)
            m_pWarning = nullptr;
        // The prediction and the limit colours are recomputed for the new limit.
        showServantInfo();
    }
    if (m_nChosenServant < 0) {
        // With no hero this runs on every poll and keeps the figure cleared and the name prompt
        // shown.
        showServantModel();
    } else {
        const PBPlayerServantCoreWraper core = LogicPlayer::instance().getServantPack(m_nChosenServant);
        const int level = core.getLevel();
        const int exp = core.getCurLevelExp();
        // A newly chosen hero sets the baseline and draws the figure without a tip.
        if (m_nChosenServant != m_nDisplayedServant) {
            m_nLastLevel = level;
            m_nLastExp = exp;
            m_nDisplayedServant = m_nChosenServant;
            showServantModel();
        } else if (level != m_nLastLevel) {
            // A level change shows the level tip; its gains are measured against the figures
            // recorded on earlier polls.
            if (ServantUpLevelTipLayer* tip =
                    ServantUpLevelTipLayer::create(m_nChosenServant, ServantUpLevelTipLayer::KIND_LEVEL, this))
                addChild(tip, Z_POPUP);
            // The materials were used by the level-up, so they are dropped and the preview is
            // redrawn.
            m_vMaterials.clear();
            setMaterials({});
            m_nLastLevel = level;
            m_nLastExp = exp;
        } else {
            if (exp != m_nLastExp) {
                // Experience gained without a level shows the experience tip and also drops the
                // used materials.
                if (ServantUpLevelTipLayer* tip =
                        ServantUpLevelTipLayer::create(m_nChosenServant, ServantUpLevelTipLayer::KIND_EXP, this))
                    addChild(tip, Z_POPUP);
                m_vMaterials.clear();
                setMaterials({});
                m_nLastExp = exp;
            }
            // Recorded only while the level is unchanged, so on the poll where the level moves
            // these still hold the figures from before it.
            m_nAtkBefore = core.getAtk();
            m_nLifeBefore = core.getLife();
        }
    }
    // The timer keeps adding time; the button is enabled once it reaches BUTTON_PAUSE after a
    // request.
    m_fButtonTimer += dt;
    if (m_fButtonTimer >= BUTTON_PAUSE)
        m_pUpLevelButton->setTouchEnabled(true);
}

void ServantUpLevelUILayer::showServantModel()
{
    // The old figure and particle are removed first, so repeated calls never stack them.
    if (m_pHeroArmature) {
        m_pHeroArmature->removeFromParentAndCleanup(true);
        m_pHeroArmature = nullptr;
    }
    if (m_pParticle) {
        m_pParticle->removeFromParentAndCleanup(true);
        m_pParticle = nullptr;
    }
    if (m_nChosenServant < 0) {
        m_pNameLabel->setColor(ve::VeColor3B{255, 255, 255});
        m_pNameLabel->setText(text("qing_xuan_ze_sheng_ji_ying_ling"));
        return;
    }
    const PBPlayerServantCoreWraper core = LogicPlayer::instance().getServantPack(m_nChosenServant);
    const ModelElement model = modelOf(HeroTable::instance()->getHeroElement(core.getIdType()));
    m_pHeroArmature = training::createFigure(model.isValidate() ? model.MODEL : std::string());
    // The figure may be missing; the name and the particle are still shown.
    if (m_pHeroArmature) {
        m_pHeroArmature->setPosition(ve::VePoint(190, 145));
        m_pHeroArmature->setScale(0.7f);
        addChild(m_pHeroArmature, Z_FIGURE);
    }
    m_pNameLabel->setText(model.isValidate() ? model.NAME : std::string());
    ve::VeColor3B colour;
    // When the grade has no colour, the name keeps whatever colour it had.
    if (training::gradeColour(model.isValidate() ? model.TONE : -1, colour))
        m_pNameLabel->setColor(colour);
    m_pParticle = ve::VeParticleSystemQuad::create("gameui/yingling.plist");
    if (m_pParticle) {
        m_pParticle->setPosition(ve::VePoint(170, 150));
        addChild(m_pParticle, Z_PARTICLE);
    }
}

// --- navigation ---------------------------------------------------------------------------------

void ServantUpLevelUILayer::menuEventClose(ve::VeObject*, ve::ui::TouchEventType type)
{
    // Leaving replaces this screen as the game's active layer, as do the train and forget buttons
    // below.
    if (isEnded(type))
        GameMainScene::switchActiveLayer(screens::MainMapLayer.create(), true);
}

void ServantUpLevelUILayer::menuEventTrain(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (isEnded(type))
        GameMainScene::switchActiveLayer(screens::HeroSkillTrain.create(), true);
}

void ServantUpLevelUILayer::menuEventForget(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (isEnded(type))
        GameMainScene::switchActiveLayer(screens::ForgetSkillUILayer.create(), true);
}
