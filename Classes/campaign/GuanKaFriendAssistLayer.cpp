/*
 * Builds the pre-battle assistance screen and tracks how heroes are arranged on its six field
 * slots. init loads the layout and shows the fight power of the active team. It places each slot's
 * head from the active battle array, then adds cards for the given friends and for drawn
 * strangers, keyed by player id in m_mapFriendWidget. Tapping a card (menuFriendEvent, then
 * chooseCard) selects it and puts its captain on the slot checkpointrules picks, and the touch
 * handlers drag heads between slots by swapping whole ServantPos entries. menuBattleEvent checks
 * and saves the arrangement and sets GO_TO_BATTLE, menuCloseEvent sets CLOSED, and the owner then
 * reads the state and the getters.
 */
#include "Classes/campaign/GuanKaFriendAssistLayer.h"

#include "Classes/battle/BattleTeam.h"
#include "Classes/battle/PrizeId.h"
#include "Classes/campaign/CheckpointRules.h"
#include "Classes/campaign/FriendAssistWidget.h"
#include "Classes/common/ScreenLayout.h"
#include "Classes/common/UITipLayer.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/modules/FriendAssistModule.h"
#include "Classes/modules/PlayerModule.h"
#include "cscommon/table/FightTableUtil.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/actions/VeActionMove.h"
#include "engine/input/VeTouch.h"
#include "engine/render/VeSprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TouchGroup.h"

#include <cstdint>

namespace {

// Slot i sits at entry i. init copies these into m_vPos, and the head placement and drag code
// index m_vPos by slot number up to kSlots, so this table needs at least kSlots entries.
const ve::VePoint kSlotPositions[] = {{575, 348}, {575, 257}, {575, 166}, {465, 348}, {465, 257}, {465, 166}};
constexpr int kSlots = checkpointrules::FIELD_SLOTS;
// A battle array holds ten characters: the kSlots field slots first, then the backups, which
// getBattleServants reads from the saved array.
constexpr int kTeam = 10;

// Any pack index outside the pack, including -1 for an unused array entry, yields a
// default-constructed servant instead of a read past the pack.
PBPlayerServantCoreWraper packServant(int slot)
{
    if (slot < 0 || slot >= LogicPlayer::sizeServantPack())
        return PBPlayerServantCoreWraper();
    return LogicPlayer::instance().getServantPack(slot);
}

// dataKey undoes keyData. menuFriendEvent relies on this pair to turn a tapped card's user data
// back into its m_mapFriendWidget key.
void* keyData(int64_t key) { return reinterpret_cast<void*>(static_cast<intptr_t>(key)); }

int64_t dataKey(void* data) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(data)); }

} // namespace

// Takes the summaries by value and moves them on to init.
GuanKaFriendAssistLayer* GuanKaFriendAssistLayer::create(std::map<int64_t, PBPlayerSummaryInfoWraper> friends)
{
    return createNode<GuanKaFriendAssistLayer>(std::move(friends));
}

bool GuanKaFriendAssistLayer::init(std::map<int64_t, PBPlayerSummaryInfoWraper> friends)
{
    // Every widget is looked up before layout.ok() is checked, so a single missing name fails init
    // as a whole rather than leaving a null member behind.
    if (!VeLayer::init())
        return false;
    uiLayer = ve::ui::TouchGroup::create();
    if (!uiLayer)
        return false;
    addChild(uiLayer);
    ScreenLayout layout;
    if (!layout.loadInto(uiLayer, LAYOUT_FILE))
        return false;
    m_pListView = layout.find<ve::ui::ListView>("ListView_3");
    ve::ui::Widget* frame = layout.find<ve::ui::Widget>("frame_1");
    ve::ui::Label* power = layout.find<ve::ui::Label>("Label_variable_1");
    ve::ui::Button* battle = layout.find<ve::ui::Button>("Button_783");
    ve::ui::Button* close = layout.find<ve::ui::Button>("Button_528");
    if (!layout.ok())
        return false;
    uiLayer->getRootWidget()->setName(ROOT_NAME);
    m_pListView->setItemMargin(10);
    frame->setVisible(false);

    const LogicPlayer& player = LogicPlayer::instance();
    // An out-of-range active array index falls back to array 0, so every later lookup by
    // m_nActiveArray stays inside the array group.
    m_nActiveArray = player.getBattleArrayActive();
    if (m_nActiveArray < 0 || m_nActiveArray >= LogicPlayer::sizeBattleArrayGroup())
        m_nActiveArray = 0;
    m_BattleArray = player.getBattleArrayGroup(m_nActiveArray);

    // Fight power comes from the saved active array, not from this screen's arrangement. Each
    // array entry becomes its pack hero (a default servant when out of range), and only rune
    // indices inside the rune pack add their rune id.
    std::vector<PBPlayerServantCoreWraper> team;
    for (int slot : player.getBattleArray(m_nActiveArray))
        team.push_back(packServant(slot));
    std::vector<int> runes;
    for (int rune : player.getBattleRune(m_nActiveArray)) {
        if (rune >= 0 && rune < LogicPlayer::sizeRunePack())
            runes.push_back(player.getRunePack(rune).getId());
    }
    power->setText(std::to_string(FightTableUtil::instance()->calcFightPower(player.getBaseLevel(), team, runes)));

    battle->setTouchEnabled(true);
    battle->addTouchEventListener(this, toucheventselector(GuanKaFriendAssistLayer::menuBattleEvent));
    close->setTouchEnabled(true);
    close->addTouchEventListener(this, toucheventselector(GuanKaFriendAssistLayer::menuCloseEvent));

    // A slot whose background sprite fails to load still records its position, so m_vPos keeps one
    // entry per table entry.
    for (const ve::VePoint& p : kSlotPositions) {
        m_vPos.push_back(p);
        if (ve::VeSprite* back = ve::VeSprite::create(SLOT_IMAGE)) {
            back->setPosition(p);
            addChild(back);
        }
    }

    // The captain is remembered as a pack index, not a slot. It is the hero at the array's captain
    // slot, or -1 when that slot lies outside the field, so menuBattleEvent can find the hero
    // wherever it was dragged.
    const int captainIndex = m_BattleArray.getCaptainIndex();
    m_nCaptain = captainIndex >= 0 && captainIndex < kSlots ? m_BattleArray.getBattleChar(captainIndex) : -1;
    m_vBattleChar.clear();
    // m_vBattleChar starts as all ten of the array's pack indices. Only the first kSlots are
    // replaced when battle is accepted.
    for (int i = 0; i < kTeam; ++i)
        m_vBattleChar.push_back(m_BattleArray.getBattleChar(i));

    // A slot holds the pack hero at its array index. A head is added only for a non-empty servant
    // whose type has a picture, so a filled slot can still have a null image.
    m_vServantPos.assign(kSlots, ServantPos());
    for (int i = 0; i < kSlots; ++i) {
        ServantPos& slot = m_vServantPos[static_cast<size_t>(i)];
        const int packIndex = m_vBattleChar[static_cast<size_t>(i)];
        if (packIndex != -1) {
            slot.servant = packServant(packIndex);
            slot.packIndex = packIndex;
        }
        if (slot.servant.getIdType() != -1) {
            slot.image = addHead(slot.servant, m_vPos[static_cast<size_t>(i)]);
            if (slot.image)
                slot.image->setZOrder(Z_HEAD);
        }
    }

    // Friends come first, in map order, which means ascending player id. A card that cannot be
    // built stays out of the map as well.
    for (const auto& entry : friends) {
        if (FriendAssistWidget* card = addCard(entry.second, true))
            m_mapFriendWidget[entry.first] = card;
    }
    FriendAssistModule& assist = FriendAssistModule::instance();
    // Candidates are built once before the draws. A draw is skipped when it has no player, no
    // captain, is already a friend or already has a card, so fewer than STRANGER_DRAWS strangers
    // may appear.
    assist.buildAssistCandidates();
    for (int draw = 0; draw < STRANGER_DRAWS; ++draw) {
        const PBPlayerSummaryInfoWraper drawn = assist.requestAssistFriend();
        const int64_t id = drawn.getPlayerId();
        if (id == -1 || drawn.getCaptain().getIdType() == -1 || isMyFriend(id) || m_mapFriendWidget.count(id))
            continue;
        if (FriendAssistWidget* card = addCard(drawn, false))
            m_mapFriendWidget[id] = card;
    }

    // Nothing is chosen yet. getAssistFriendInfo and isFriendAssist report no choice until a
    // chooseCard call places a captain.
    m_nState = CHOOSING;
    m_nSelFriend = -1;
    m_bHasSelection = false;
    showCurrentGuideStep();
    return true;
}

FriendAssistWidget* GuanKaFriendAssistLayer::addCard(const PBPlayerSummaryInfoWraper& info, bool isFriend)
{
    // The card's background carries the player id as user data and sends taps to menuFriendEvent.
    // Cards join the list view in the order they are created.
    FriendAssistWidget* card = FriendAssistWidget::create(info);
    if (!card)
        return nullptr;
    card->setIsFriend(isFriend);
    ve::ui::ImageView* target = card->getTouchBg();
    target->setTouchEnabled(true);
    target->setUserData(keyData(info.getPlayerId()));
    target->addTouchEventListener(this, toucheventselector(GuanKaFriendAssistLayer::menuFriendEvent));
    m_pListView->appendItem(card);
    return card;
}

ve::ui::ImageView* GuanKaFriendAssistLayer::addHead(const PBPlayerServantCoreWraper& servant, const ve::VePoint& at)
{
    // A hero type with no picture gets no head at all, and touchBegan treats a slot without an
    // image as one that cannot be dragged. Heads are scaled to 0.7 and added to the layer itself,
    // so they can move freely when dragged.
    const std::string head = heroHeadPicture(servant.getIdType());
    if (head.empty())
        return nullptr;
    ve::ui::ImageView* image = ve::ui::ImageView::create();
    image->loadTexture(head.c_str());
    image->setScale(0.7f);
    image->setPosition(at);
    addChild(image);
    return image;
}

// A linear search of the friend pack. Entries with id -1 never match, so asking about -1 returns
// false.
bool GuanKaFriendAssistLayer::isMyFriend(int64_t playerId)
{
    const LogicPlayer& player = LogicPlayer::instance();
    for (int i = 0; i < LogicPlayer::sizeFriendPack(); ++i) {
        const int64_t id = player.getFriendPack(i).getId();
        if (id != -1 && id == playerId)
            return true;
    }
    return false;
}

// The six field entries come from this screen's arrangement, and the four backups from the saved
// active array as read now. If the saved array has only eight entries, the last two backups are
// default servants.
std::vector<PBPlayerServantCoreWraper> GuanKaFriendAssistLayer::getBattleServants() const
{
    std::vector<PBPlayerServantCoreWraper> servants;
    for (const ServantPos& slot : m_vServantPos)
        servants.push_back(slot.servant);
    const std::vector<int> now = LogicPlayer::instance().getBattleArray(m_nActiveArray);
    for (size_t i = kSlots; i < static_cast<size_t>(kTeam); ++i)
        servants.push_back(i < now.size() ? packServant(now[i]) : PBPlayerServantCoreWraper());
    return servants;
}

PBPlayerSummaryInfoWraper GuanKaFriendAssistLayer::getAssistFriendInfo() const
{
    // m_bHasSelection is set only when chooseCard has placed a captain. Without it, this getter
    // returns a default summary and isFriendAssist returns false.
    auto it = m_bHasSelection ? m_mapFriendWidget.find(m_nSelFriend) : m_mapFriendWidget.end();
    return it == m_mapFriendWidget.end() ? PBPlayerSummaryInfoWraper() : it->second->getSummaryInfo();
}

bool GuanKaFriendAssistLayer::isFriendAssist() const
{
    auto it = m_bHasSelection ? m_mapFriendWidget.find(m_nSelFriend) : m_mapFriendWidget.end();
    // True only when the chosen card was added as a friend card in init, not as a drawn stranger.
    return it != m_mapFriendWidget.end() && it->second->isFriend();
}

void GuanKaFriendAssistLayer::menuFriendEvent(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    // Only a finished tap selects a card. The sender is the card's touch background, whose user
    // data holds the key.
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    auto* widget = dynamic_cast<ve::ui::Widget*>(sender);
    if (widget)
        chooseCard(dataKey(widget->getUserData()));
}

void GuanKaFriendAssistLayer::chooseCard(int64_t key)
{
    // An unknown key changes nothing. Otherwise every card is deselected and this one marked,
    // before it is known whether a slot can take the captain.
    auto card = m_mapFriendWidget.find(key);
    if (card == m_mapFriendWidget.end())
        return;
    for (auto& entry : m_mapFriendWidget)
        entry.second->setSelected(false);
    card->second->setSelected(true);

    // The rules see each slot only as occupied or not, plus whether it holds the assisting
    // captain. A negative target leaves the field and the recorded choice as they were.
    std::vector<checkpointrules::Slot> slots;
    for (const ServantPos& slot : m_vServantPos)
        slots.push_back({slot.servant.getIdType() != -1, slot.isFriend});
    const int target = checkpointrules::assistTargetSlot(slots);
    if (target < 0)
        return;
    ServantPos& slot = m_vServantPos[static_cast<size_t>(target)];
    // Whatever stood on the target slot is replaced and its head removed. packIndex -1 marks the
    // captain as not the player's own hero, and menuBattleEvent writes that -1 into the saved
    // array.
    if (slot.image) {
        slot.image->removeFromParent();
        slot.image = nullptr;
    }
    slot.servant = card->second->getCaptain();
    slot.packIndex = -1;
    slot.image = addHead(slot.servant, m_vPos[static_cast<size_t>(target)]);
    slot.isFriend = true;
    m_nSelFriend = key;
    m_bHasSelection = true;
}

bool GuanKaFriendAssistLayer::touchBegan(ve::VeTouch* touch, ve::VeEvent* event)
{
    // The guide layer sees every touch first. A drag starts only near a slot that has both a hero
    // and a head; slotNear returns -1 when no such slot is near.
    UIBaseGuideLayer::touchBegan(touch, event);
    std::vector<checkpointrules::Slot> slots;
    for (const ServantPos& slot : m_vServantPos)
        slots.push_back({slot.servant.getIdType() != -1 && slot.image != nullptr, slot.isFriend});
    m_nDragIndex = checkpointrules::slotNear(m_vPos, touch->getLocation(), &slots);
    return true;
}

void GuanKaFriendAssistLayer::touchMoved(ve::VeTouch* touch, ve::VeEvent* event)
{
    UIBaseGuideLayer::touchMoved(touch, event);
    if (m_nDragIndex < 0)
        return;
    // The dragged head follows the finger and is raised above the other heads.
    ve::ui::ImageView* image = m_vServantPos[static_cast<size_t>(m_nDragIndex)].image;
    if (image) {
        image->setPosition(touch->getLocation());
        image->setZOrder(Z_DRAGGED);
    }
}

void GuanKaFriendAssistLayer::touchEnded(ve::VeTouch* touch, ve::VeEvent* event)
{
    // The drag ends here whatever happens, so m_nDragIndex is reset before any early return. The
    // drop is tested against every position without the occupancy filter, so a hero can move onto
    // an empty slot.
    UIBaseGuideLayer::touchEnded(touch, event);
    if (m_nDragIndex < 0)
        return;
    const size_t from = static_cast<size_t>(m_nDragIndex);
    m_nDragIndex = -1;
    const int drop = checkpointrules::slotNear(m_vPos, touch->getLocation());
    // A drop away from every slot, or back on its own slot, slides the head home over MOVE_BACK
    // seconds.
    if (drop < 0 || static_cast<size_t>(drop) == from) {
        if (ve::ui::ImageView* image = m_vServantPos[from].image) {
            image->setZOrder(Z_HEAD);
            image->runAction(ve::VeMoveTo::create(MOVE_BACK, m_vPos[from]));
        }
        return;
    }
    const size_t to = static_cast<size_t>(drop);
    // Swapping whole ServantPos entries moves the hero, pack index, friend flag and head together.
    // For example, dragging slot 0 onto an empty slot 4 leaves slot 0 empty and slides the head to
    // {465, 257}.
    std::swap(m_vServantPos[from], m_vServantPos[to]);
    for (size_t i : {from, to}) {
        if (ve::ui::ImageView* image = m_vServantPos[i].image) {
            image->setZOrder(Z_HEAD);
            image->runAction(ve::VeMoveTo::create(MOVE_BACK, m_vPos[i]));
        }
    }
}

void GuanKaFriendAssistLayer::showText(const std::string& text)
{
    // The tip is drawn above the screen at z 1000. onTipCallback does nothing with the answer.
    UITipLayer* tip = UITipLayer::createTip(UITipLayer::BUTTONS_CONFIRM_CANCEL, text,
                                            CallbackListener(this, &GuanKaFriendAssistLayer::onTipCallback));
    if (tip)
        addChild(tip, 1000);
}

void GuanKaFriendAssistLayer::menuBattleEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    // Only acts while choosing. Once GO_TO_BATTLE or CLOSED is set, further taps are ignored until
    // the owner removes the layer.
    if (type != ve::ui::TOUCH_EVENT_ENDED || m_nState != CHOOSING)
        return;
    onGuideWidgetTouched();
    // The saved array as the tower and ladder maps judge it, then the field as arranged here
    // (the assisting captain is not the player's own).
    const char* refusal = battleteam::refusal(LogicPlayer::instance().getBattleArray(m_nActiveArray));
    // The candidate array is the saved ten with the field entries overwritten by this screen's
    // pack indices. For example, the friend's captain on slot 0 and own heroes p1 and p2 on slots
    // 1 and 2 give chars starting -1, p1, p2.
    std::vector<int> chars = m_vBattleChar;
    for (int i = 0; i < kSlots; ++i)
        chars[static_cast<size_t>(i)] = m_vServantPos[static_cast<size_t>(i)].packIndex;
    if (!refusal && !battleteam::hasOwnFighter(chars))
        refusal = battleteam::NO_FIELD_FIGHTER;
    if (refusal) {
        showText(battleteam::refusalText(refusal));
        return;
    }
    // The arrangement is kept and saved only after it is accepted; a refusal leaves m_vBattleChar
    // and the state unchanged.
    m_vBattleChar = chars;
    m_nState = GO_TO_BATTLE;
    // The captain keeps its pack index wherever it was dragged; without one on the field the
    // array is saved without a captain.
    const int captain = checkpointrules::captainPosition(m_vBattleChar, m_nCaptain);
    PlayerModule::instance().setBattleArray(m_nActiveArray, captain, m_vBattleChar);
}

void GuanKaFriendAssistLayer::menuCloseEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    // Leaving is not what a step asks for: the step stays, and the finger is back next time.
    m_nState = CLOSED;
}

// The tip's answer is not used.
void GuanKaFriendAssistLayer::onTipCallback(ve::VeObject*) {}
