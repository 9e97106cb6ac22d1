/*
 * Shows and edits one battle array, made of six starter and four alternate hero entries, four rune
 * entries and a captain. init reads the active array and the level's limits, and buildScreen loads
 * the layout, binds its buttons and draws the array from the player's data. The handlers change
 * the local copies m_vBattleChar, m_vBattleRune and m_nCaptainIndex, and sendArray sends them to
 * the server. The image vectors and the shown-id caches let showHero and showRune skip a slot that
 * already shows the same thing. A slot touch replaces this screen with a picker for the same
 * array.
 */
#include "Classes/heroes/TeamSelLayer.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/common/ScreenTables.h"
#include "Classes/common/UITipLayer.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/LogicServant.h"
#include "Classes/core/Screens.h"
#include "Classes/heroes/AutoFormation.h"
#include "Classes/heroes/BattleArrayEntries.h"
#include "Classes/heroes/HeroImageView.h"
#include "Classes/heroes/HeroScreens.h"
#include "Classes/heroes/ServantSlots.h"
#include "Classes/heroes/StoneImageView.h"
#include "Classes/modules/PlayerModule.h"
#include "cscommon/table/MasterTable.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/TouchGroup.h"

#include <string>

namespace {

// These slot counts come from autoformation, so the screen's slots and the automatic formation
// always agree on sizes.
constexpr int kStarters = autoformation::kStarterSlots;
constexpr int kAlternates = autoformation::kAlternateSlots;
constexpr int kRunes = autoformation::kRuneSlots;

std::string text(const char* key) { return UITextTableUtil::instance()->getText(key); }

// The file name is the table's SIGN value; sign 12 gives "battle/ui/12.png".
std::string runeImage(int sign) { return "battle/ui/" + std::to_string(sign) + ".png"; }

// The table row of the rune in a rune slot, read in place; null when the table has none.
const RuneElement* runeRowAt(int runePackIndex)
{
    return RuneTable::instance()->findElement(LogicPlayer::instance().getRunePack(runePackIndex).getId());
}

// Every handler acts only on the end of a touch and ignores the other touch phases.
bool isEnded(ve::ui::TouchEventType type) { return type == ve::ui::TOUCH_EVENT_ENDED; }

} // namespace

TeamSelLayer* TeamSelLayer::create() { return createNode<TeamSelLayer>(); }

bool TeamSelLayer::init()
{
    if (!VeLayer::init())
        return false;
    // The TouchGroup must exist before buildScreen, which adds the loaded tree to it.
    uiLayer = ve::ui::TouchGroup::create();
    if (!uiLayer)
        return false;
    addChild(uiLayer);
    LogicPlayer& player = LogicPlayer::instance();
    m_nArrayIndex = player.getBattleArrayActive();
    if (m_nArrayIndex < 0 || m_nArrayIndex >= ARRAY_COUNT) {
        GAME_LOG("active battle array %d out of range; showing array 0", m_nArrayIndex);
        m_nArrayIndex = 0;
    }
    // The limits come from the row of the player's base level. They are read here only for the
    // automatic formation in menuAutoEvent.
    const MasterElement master = MasterTable::instance()->getMasterElement(player.getBaseLevel());
    m_nMaxStarter = master.DEP;
    m_nMaxAlter = master.ALT;
    m_nMaxRune = master.SKILL;
    // The front and back counts stay 0 until an automatic formation sets them.
    m_nFrontNum = 0;
    m_nBackNum = 0;
    if (!buildScreen(m_nArrayIndex))
        return false;
    // The guide step is shown after the tree exists, because its steps point at widgets of that
    // tree.
    showCurrentGuideStep();
    return true;
}

void TeamSelLayer::onEnter() { UIBaseGuideLayer::onEnter(); }

void TeamSelLayer::onExit() { UIBaseGuideLayer::onExit(); }

void TeamSelLayer::setArrayIndex(int index)
{
    // An index out of range keeps both the array and the screen as they are.
    if (index < 0 || index >= ARRAY_COUNT) {
        GAME_LOG("battle array %d out of range; kept %d", index, m_nArrayIndex);
        return;
    }
    rebuild(index);
}

void TeamSelLayer::rebuild(int index)
{
    // The guide is shown again only when a new tree replaced the old one; after a failed build the
    // old widgets stay and so does the guide.
    if (buildScreen(index))
        reshowGuideStep();
}

bool TeamSelLayer::buildScreen(int index)
{
    // The new tree is read and checked first: a file that cannot be used leaves the shown tree,
    // and every pointer into it, as they were.
    ScreenLayout layout;
    if (!layout.load(LAYOUT_FILE))
        return false;
    auto* title = layout.find<ve::ui::Label>("Label_53");
    auto* kind = layout.find<ve::ui::Label>("Label_54");
    auto* clear = layout.find<ve::ui::Button>("qingchu_btn");
    // The image flag chooses whether the name is looked up as an ImageView or as a Button.
    struct Binding {
        const char* name;
        void (TeamSelLayer::*handler)(ve::VeObject*, ve::ui::TouchEventType);
        bool image;
    };
    const Binding bindings[] = {
        {"change_btn", &TeamSelLayer::menuChangeEvent, false},
        {"autobtn", &TeamSelLayer::menuAutoEvent, false},
        {"morenbiandui_btn", &TeamSelLayer::menuDefaultEvent, false},
        {"qingchu_btn", &TeamSelLayer::menuClearEvent, false},
        {"save_btn", &TeamSelLayer::menuSaveEvent, false},
        {"quit_btn", &TeamSelLayer::menuQuitEvent, false},
        {"starterimage", &TeamSelLayer::menuStarterEvent, true},
        {"Button_43", &TeamSelLayer::menuAlterEvent, false},
        {"Button_42", &TeamSelLayer::menuAlterEvent, false},
        {"alterimage", &TeamSelLayer::menuAlterEvent, true},
        {"Button_45", &TeamSelLayer::menuStoneEvent, false},
        {"Button_44", &TeamSelLayer::menuStoneEvent, false},
        {"skillimage", &TeamSelLayer::menuStoneEvent, true},
    };
    // The pairs are collected first, and listeners are attached only after the check below, so a
    // rejected file binds nothing.
    std::vector<std::pair<ve::ui::Widget*, const Binding*>> bound;
    for (const Binding& b : bindings) {
        ve::ui::Widget* w = b.image ? static_cast<ve::ui::Widget*>(layout.find<ve::ui::ImageView>(b.name))
                                    : static_cast<ve::ui::Widget*>(layout.find<ve::ui::Button>(b.name));
        bound.emplace_back(w, &b);
    }
    std::vector<ve::ui::Widget*> starterSlots;
    std::vector<ve::ui::Widget*> alterSlots;
    std::vector<ve::ui::Widget*> runeSlots;
    for (int n = 0; n < kStarters; ++n)
        starterSlots.push_back(layout.find<ve::ui::Button>(("starter" + std::to_string(n + 1)).c_str()));
    for (int n = 0; n < kAlternates; ++n)
        alterSlots.push_back(layout.find<ve::ui::Button>(("alter" + std::to_string(n + 1)).c_str()));
    for (int n = 0; n < kRunes; ++n)
        runeSlots.push_back(layout.find<ve::ui::Button>(("skill" + std::to_string(n + 1)).c_str()));
    // Nothing on the shown screen has changed before this check passes.
    if (!layout.ok())
        return false;

    if (m_pRootWidget) {
        // The next-array button belongs to this tree and is still handling its touch.
        m_pRootWidget->retain();
        m_pRootWidget->removeFromParentAndCleanup(true);
        m_pRootWidget->autorelease();
    }
    uiLayer->addWidget(layout.root());
    uiLayer->getRootWidget()->setName(ROOT_NAME);
    m_pRootWidget = layout.root();
    m_pTitle = title;
    m_pKind = kind;
    m_pClear = clear;
    m_vStarterSlots = std::move(starterSlots);
    m_vAlterSlots = std::move(alterSlots);
    m_vRuneSlots = std::move(runeSlots);
    // The old images belonged to the old tree and went with it. The pointers are reset and the
    // shown-id caches set to -1, so showHero and showRune draw every slot fresh.
    m_vStarterImages.assign(kStarters, nullptr);
    m_vAlterImages.assign(kAlternates, nullptr);
    m_vStoneImages.assign(kRunes, nullptr);
    m_vShownHeroTypes.assign(autoformation::kHeroSlots, -1);
    m_vShownRuneIds.assign(kRunes, -1);
    m_pCaptainImage = nullptr;
    m_nArrayIndex = index;

    LogicPlayer& player = LogicPlayer::instance();
    m_pTitle->setText(text("bian_dui") + std::to_string(m_nArrayIndex + 1));
    const bool active = m_nArrayIndex == player.getBattleArrayActive();
    m_pKind->setText(text(active ? "mo_ren_bian_dui" : "bei_yong_bian_dui"));
    // The button is hidden only on the active array. Each build brings a fresh tree, so nothing
    // has to make it visible again.
    if (active)
        m_pClear->setVisible(false);

    for (const auto& [widget, b] : bound) {
        widget->setTouchEnabled(true);
        widget->addTouchEventListener(this, static_cast<ve::ui::SEL_TouchEvent>(b->handler));
    }
    // Besides the named bindings, each numbered slot button opens the picker of its own group.
    for (ve::ui::Widget* slot : m_vStarterSlots)
        slot->addTouchEventListener(this, toucheventselector(TeamSelLayer::menuStarterEvent));
    for (ve::ui::Widget* slot : m_vAlterSlots)
        slot->addTouchEventListener(this, toucheventselector(TeamSelLayer::menuAlterEvent));
    for (ve::ui::Widget* slot : m_vRuneSlots)
        slot->addTouchEventListener(this, toucheventselector(TeamSelLayer::menuStoneEvent));

    // The server's arrays are data: anything but ten hero and four rune entries is padded or cut,
    // and an entry that names no hero (or a hero shown already) is shown, and saved, empty.
    m_vBattleChar = battlearray::heroEntries(player.getBattleArray(m_nArrayIndex), ROOT_NAME);
    // The runes are padded or cut to four, so each index below kRunes is valid.
    m_vBattleRune = player.getBattleRune(m_nArrayIndex);
    m_vBattleRune.resize(kRunes, -1);
    for (int n = 0; n < autoformation::kHeroSlots; ++n) {
        const int entry = m_vBattleChar[static_cast<size_t>(n)];
        if (entry != -1)
            showHero(n, player.getLogicServant(entry));
    }
    for (int n = 0; n < kRunes; ++n) {
        const int entry = m_vBattleRune[static_cast<size_t>(n)];
        // A rune entry outside the rune pack is set to -1, so it is shown empty and saved empty by
        // sendArray.
        if (entry < 0 || entry >= LogicPlayer::getMaxRuneNum()) {
            m_vBattleRune[static_cast<size_t>(n)] = -1;
            continue;
        }
        showRune(n, entry);
    }
    // This is the server's captain; showCaptain checks it against the portraits just drawn.
    m_nCaptainIndex = player.getBattleArrayCaptainIndex(m_nArrayIndex);
    showCaptain();
    return true;
}

// This is used by the clear button: every portrait and rune picture is removed.
void TeamSelLayer::clearSlotImages()
{
    for (int n = 0; n < autoformation::kHeroSlots; ++n)
        removeHero(n);
    for (int n = 0; n < kRunes; ++n)
        removeRune(n);
    // removeHero already drops a mark that stood on a removed portrait; this reset also covers a
    // mark left on no portrait.
    m_pCaptainImage = nullptr;
}

// Slots 0 to 5 map to the starter images and 6 to 9 to the alternate images, so slot 7 gives
// m_vAlterImages[1]. Any other slot gives null, and callers then do nothing.
HeroImageView** TeamSelLayer::heroImageAt(int slot)
{
    if (slot >= 0 && slot < kStarters)
        return &m_vStarterImages[static_cast<size_t>(slot)];
    if (slot >= kStarters && slot < autoformation::kHeroSlots)
        return &m_vAlterImages[static_cast<size_t>(slot - kStarters)];
    return nullptr;
}

void TeamSelLayer::removeHero(int slot)
{
    HeroImageView** place = heroImageAt(slot);
    if (!place || !*place)
        return;
    // The captain's mark goes down with the portrait it stands on.
    if (m_pCaptainImage && m_pCaptainImage->getParent() == *place)
        m_pCaptainImage = nullptr;
    (*place)->removeFromParentAndCleanup(true);
    *place = nullptr;
    // Clearing the cached type makes the next showHero on this slot draw anew.
    m_vShownHeroTypes[static_cast<size_t>(slot)] = -1;
}

void TeamSelLayer::showHero(int slot, const LogicServant& servant)
{
    HeroImageView** place = heroImageAt(slot);
    if (!place)
        return;
    // Grade, head and frames follow from the hero id; the rest is what the portrait carries.
    const HeroImageView* shown = *place;
    // When the id type, pack slot, level, attack and state all match, nothing is redrawn.
    // Redrawing would also remove a captain mark standing on this portrait.
    if (shown && m_vShownHeroTypes[static_cast<size_t>(slot)] == servant.getIdType() &&
        shown->getPackIndex() == servant.getPackIndex() && shown->getLevel() == servant.getLevel() &&
        shown->getAtk() == servant.getAtk() && shown->getStateFlag() == servant.getStateFlag())
        return;
    removeHero(slot);
    ve::ui::Widget* parent = slot < kStarters ? m_vStarterSlots[static_cast<size_t>(slot)]
                                              : m_vAlterSlots[static_cast<size_t>(slot - kStarters)];
    // The base picture and the border both come from qualityFrameImage with the hero's grade. When
    // the border's name is empty, the head and the border are left off and only the base picture
    // shows.
    HeroImageView* portrait = HeroImageView::create(qualityFrameImage(servant.getGrade(), 2));
    if (!portrait)
        return;
    portrait->setPackIndex(servant.getPackIndex());
    portrait->setLevel(servant.getLevel());
    portrait->setAtk(servant.getAtk());
    portrait->setStateFlag(servant.getStateFlag());
    const std::string frame = qualityFrameImage(servant.getGrade(), 1);
    if (!frame.empty()) {
        if (ve::ui::ImageView* head = ve::ui::ImageView::create()) {
            head->loadTexture(servant.getHead().c_str());
            // The head is at z-order 1 and the border at 2, below the captain mark added at 3 in
            // showCaptain.
            portrait->addChild(head, 1);
        }
        if (ve::ui::ImageView* border = ve::ui::ImageView::create()) {
            border->loadTexture(frame.c_str());
            portrait->addChild(border, 2);
        }
    }
    portrait->setScale(SLOT_SCALE);
    parent->addChild(portrait);
    *place = portrait;
    m_vShownHeroTypes[static_cast<size_t>(slot)] = servant.getIdType();
}

void TeamSelLayer::removeRune(int slot)
{
    StoneImageView*& image = m_vStoneImages[static_cast<size_t>(slot)];
    if (!image)
        return;
    image->removeFromParentAndCleanup(true);
    image = nullptr;
    m_vShownRuneIds[static_cast<size_t>(slot)] = -1;
}

void TeamSelLayer::showRune(int slot, int runePackIndex)
{
    const RuneElement* rune = runeRowAt(runePackIndex);
    // A rune without a table row gets id -1.
    const int id = rune ? rune->ID : -1;
    // Picture and level follow from the rune id.
    const StoneImageView* shown = m_vStoneImages[static_cast<size_t>(slot)];
    // The same pack slot with the same rune id keeps the picture that is already there.
    if (shown && shown->getPackIndex() == runePackIndex && m_vShownRuneIds[static_cast<size_t>(slot)] == id)
        return;
    removeRune(slot);
    // An id of 0 or -1 leaves the slot empty. This also returns before rune is read when it is
    // null.
    if (id == 0 || id == -1)
        return;
    StoneImageView* image = StoneImageView::create(runeImage(rune->SIGN));
    if (!image)
        return;
    image->setPackIndex(runePackIndex);
    image->setLevel(rune->Level);
    image->setScale(SLOT_SCALE);
    m_vRuneSlots[static_cast<size_t>(slot)]->addChild(image);
    m_vStoneImages[static_cast<size_t>(slot)] = image;
    m_vShownRuneIds[static_cast<size_t>(slot)] = id;
}

void TeamSelLayer::showCaptain()
{
    // A captain must stand on a filled starter slot (the server refuses any other); an index
    // that names no portrait, from the server or kept through an automatic formation, is taken
    // as no captain, and the first filled starter slot takes the mark.
    if (m_nCaptainIndex < 0 || m_nCaptainIndex >= kStarters || !m_vStarterImages[static_cast<size_t>(m_nCaptainIndex)])
        m_nCaptainIndex = -1;
    // For example, with captain 4 on an empty slot and only starters 1 and 3 filled, the index
    // becomes -1 and then 1.
    if (m_nCaptainIndex == -1) {
        for (int n = 0; n < kStarters; ++n) {
            if (m_vStarterImages[static_cast<size_t>(n)]) {
                m_nCaptainIndex = n;
                break;
            }
        }
    }
    HeroImageView* holder = m_nCaptainIndex == -1 ? nullptr : m_vStarterImages[static_cast<size_t>(m_nCaptainIndex)];
    if (m_pCaptainImage && holder && m_pCaptainImage->getParent() == holder)
        return;   // the mark stands there already
    // A mark on some other portrait is removed before a new one is made for the holder.
    if (m_pCaptainImage) {
        m_pCaptainImage->removeFromParentAndCleanup(true);
        m_pCaptainImage = nullptr;
    }
    // With no filled starter, the captain index stays -1 and no mark is shown.
    if (!holder)
        return;
    ve::ui::ImageView* mark = ve::ui::ImageView::create();
    if (!mark)
        return;
    mark->loadTexture(CAPTAIN_IMAGE);
    mark->setPosition(ve::VePoint(-30, 30));
    holder->addChild(mark, 3);
    m_pCaptainImage = mark;
}

// Runes count too, so an array holding only runes is not empty.
bool TeamSelLayer::isArrayEmpty() const
{
    for (int entry : m_vBattleChar)
        if (entry != -1)
            return false;
    for (int entry : m_vBattleRune)
        if (entry != -1)
            return false;
    return true;
}

// This returns true when it refused and showed the tip; callers then stop.
bool TeamSelLayer::refuseEmptyActive()
{
    if (!isArrayEmpty())
        return false;
    showRefusal();
    return true;
}

void TeamSelLayer::showRefusal()
{
    if (UITipLayer* tip = UITipLayer::createTip(UITipLayer::BUTTONS_CONFIRM_CANCEL,
                                                text("kong_bian_dui_bu_ke_she_zhi_wei_mo_ren_bian_dui"),
                                                CallbackListener(this, &TeamSelLayer::onRefusalTip)))
        addChild(tip, 100);
}

// The tip only informs, so its callback does nothing.
void TeamSelLayer::onRefusalTip(ve::VeObject*) {}

// Heroes with the captain and the runes are sent as two separate requests. After showCaptain, the
// captain is -1 or a filled starter slot.
void TeamSelLayer::sendArray()
{
    PlayerModule::instance().setBattleArray(m_nArrayIndex, m_nCaptainIndex, m_vBattleChar);
    PlayerModule::instance().setBattleRune(m_nArrayIndex, m_vBattleRune);
}

// This moves to the next array and wraps from the last back to 0. rebuild reads that array afresh
// from the player.
void TeamSelLayer::menuChangeEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (!isEnded(type))
        return;
    onGuideWidgetTouched();
    rebuild((m_nArrayIndex + 1) % ARRAY_COUNT);
}

void TeamSelLayer::menuDefaultEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (!isEnded(type))
        return;
    onGuideWidgetTouched();
    // An empty array is never made the default. On success only the labels change, and the clear
    // button is hidden as on any active array.
    if (refuseEmptyActive())
        return;
    LogicPlayer::instance().changeBattleArrayActive(m_nArrayIndex);
    m_pKind->setText(text("mo_ren_bian_dui"));
    m_pClear->setVisible(false);
}

void TeamSelLayer::menuClearEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (!isEnded(type))
        return;
    onGuideWidgetTouched();
    // The pictures, the local copies and the captain are all emptied, and the result is sent at
    // once.
    clearSlotImages();
    m_vBattleChar.assign(autoformation::kHeroSlots, -1);
    m_vBattleRune.assign(kRunes, -1);
    m_nCaptainIndex = -1;
    sendArray();
}

void TeamSelLayer::menuSaveEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (!isEnded(type))
        return;
    onGuideWidgetTouched();
    // Only the active array has to be non-empty to be saved; any other array is saved as it
    // stands.
    if (m_nArrayIndex == LogicPlayer::instance().getBattleArrayActive() && refuseEmptyActive())
        return;
    sendArray();
}

void TeamSelLayer::menuQuitEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (!isEnded(type))
        return;
    onGuideWidgetTouched();
    // There are three cases: a non-empty or non-active array is saved and the screen left; an
    // empty active array keeps a hero owner here with the refusal; otherwise the screen is left
    // without saving.
    const bool emptyActive = m_nArrayIndex == LogicPlayer::instance().getBattleArrayActive() && isArrayEmpty();
    if (!emptyActive) {
        sendArray();
    } else if (ownsAnyHero()) {
        showRefusal();
        return;
    } else {
        // Refusing would shut in a player who owns no hero to fill the team: leave unsaved.
        GAME_LOG("the active team is empty and no hero could fill it; left without saving");
    }
    // Every path that gets here returns to the main map.
    GameMainScene::switchActiveLayer(screens::MainMapLayer.create(), true);
}

void TeamSelLayer::menuAutoEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (!isEnded(type))
        return;
    onGuideWidgetTouched();
    LogicPlayer& player = LogicPlayer::instance();

    // The candidates come straight from the records and the rune rows in place; a servant view
    // is built only for a hero placed. The state word of every view is 0 (no record carries
    // one), so it is 0 here too.
    std::vector<autoformation::HeroCandidate> heroes;
    heroes.reserve(LogicPlayer::getMaxServantNum());
    for (int i = 0; i < LogicPlayer::getMaxServantNum(); ++i) {
        const PBPlayerServantCoreWraper& servant = player.getServantPack(i);
        // An id type of 0 or -1 is an empty pack slot and gets no candidate.
        if (servant.getIdType() == 0 || servant.getIdType() == -1)
            continue;
        heroes.push_back({i, 0, servant.getAtk(), servant.getLevel(), false});
    }
    // There is one row pointer per rune pack slot, and it is null where the table has no row.
    std::vector<const RuneElement*> runes(LogicPlayer::getMaxRuneNum());
    for (int j = 0; j < LogicPlayer::getMaxRuneNum(); ++j)
        runes[static_cast<size_t>(j)] = runeRowAt(j);
    // The split of the starter maximum is stored on the screen; placeHeroes gets only the
    // maximums.
    const autoformation::StarterSplit split = autoformation::splitStarters(m_nMaxStarter);
    m_nFrontNum = split.front;
    m_nBackNum = split.back;
    m_vBattleChar = autoformation::placeHeroes(std::move(heroes), m_nMaxStarter, m_nMaxAlter);
    m_vBattleRune = autoformation::placeRunes(autoformation::runeCandidates(runes), m_nMaxRune);
    // Every slot is redrawn or cleared, because the new formation may leave empty a slot that was
    // filled before.
    for (int n = 0; n < autoformation::kHeroSlots; ++n) {
        const int entry = m_vBattleChar[static_cast<size_t>(n)];
        if (entry != -1)
            showHero(n, player.getLogicServant(entry));
        else
            removeHero(n);
    }
    for (int n = 0; n < kRunes; ++n) {
        const int entry = m_vBattleRune[static_cast<size_t>(n)];
        if (entry != -1)
            showRune(n, entry);
        else
            removeRune(n);
    }
    // The old captain index is kept; if its slot is now empty, showCaptain moves the captain to
    // the first filled starter.
    showCaptain();
    // The automatic formation is sent at once, without a separate save.
    sendArray();
}

void TeamSelLayer::openPicker(int which)
{
    onGuideWidgetTouched();
    // 0 opens the starters' picker, 1 the alternates' picker and anything else the rune picker.
    // Each one gets the array shown here and replaces this screen.
    ve::VeLayer* picker = which == 0   ? screens::StarterSelLayer.create(m_nArrayIndex)
                          : which == 1 ? screens::AlterSelLayer.create(m_nArrayIndex)
                                       : screens::StoneSelLayer.create(m_nArrayIndex);
    GameMainScene::switchActiveLayer(picker, true);
}

void TeamSelLayer::menuStarterEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (isEnded(type))
        openPicker(0);
}

void TeamSelLayer::menuAlterEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (isEnded(type))
        openPicker(1);
}

void TeamSelLayer::menuStoneEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (isEnded(type))
        openPicker(2);
}
