/*
 * Builds the chapter map and keeps its daily prize current. init loads the layout and makes one
 * chapter button per town row, up to the twelve map places. For each chapter it asks chapterrules
 * for a state built from that chapter's checkpoints and the cleared and open predicates below. It
 * greys locked chapters and adds every chapter's earned stars to the star total and the prize
 * coin. While the layer is on stage, updatePrize runs every PRIZE_INTERVAL and shows the prize
 * only while daily fetches are left. A chapter touch opens the detail list, and fetch opens a coin
 * tip whose callback asks for the prize.
 */
#include "Classes/campaign/SelGuankaLayer.h"

#include "Classes/campaign/ChapterRules.h"
#include "Classes/campaign/GuanKaWidget.h"
#include "Classes/common/RewardTipLayer.h"
#include "Classes/common/ScreenLayout.h"
#include "Classes/common/TableTextFormat.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/Screens.h"
#include "Classes/core/TextCut.h"
#include "Classes/modules/PlayerModule.h"
#include "cscommon/table/TableUtil.h"
#include "cscommon/table/TownTable.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TouchGroup.h"

#include <cstdint>

namespace {

// Chapter button positions in the map's coordinates; the map has room for these twelve.
const ve::VePoint kChapterPositions[] = {
    {-657, -44}, {-648, 137}, {-486, 47}, {-166, -44}, {-303, 123}, {-83, 122},
    {159, 82},   {155, -81},  {373, 55},  {569, 129},  {537, -50},  {748, 6},
};
// Derived from the array, so it is twelve here; init drops any town rows beyond it.
constexpr int kChapterPlaces = static_cast<int>(sizeof(kChapterPositions) / sizeof(kChapterPositions[0]));

// Passed to chapterrules as the cleared test; chapter and section are narrowed to short for
// LogicPlayer.
bool cleared(int chapter, int section, int star)
{
    return LogicPlayer::instance().isMainTaskFinish(static_cast<short>(chapter), static_cast<short>(section), star);
}

// Passed to chapterrules as the open test, both for chapter state and for the opening difficulty.
bool open(int chapter, int section, int star)
{
    return PlayerModule::instance().canChanllengeMainTask(static_cast<short>(chapter), static_cast<short>(section),
                                                          star);
}

} // namespace

// Fills the nickname into the table format first, then cuts the result, so a long or multi-byte
// name cannot leave half a character.
std::string congratulationText(const std::string& format, const std::string& nickname, size_t limit)
{
    return cutAtCharacter(formatTableName(format, nickname), limit);
}

SelGuankaLayer* SelGuankaLayer::create() { return createNode<SelGuankaLayer>(); }

bool SelGuankaLayer::init()
{
    if (!VeLayer::init())
        return false;
    uiLayer = ve::ui::TouchGroup::create();
    if (!uiLayer)
        return false;
    addChild(uiLayer);
    ScreenLayout layout;
    if (!layout.loadInto(uiLayer, LAYOUT_FILE))
        return false;
    // Any of these finds may miss; ok() is checked once after all of them, so no pointer below is
    // used unless every widget was found.
    m_pMap = layout.find<ve::ui::Widget>("map");
    ve::ui::ScrollView* scroll = layout.find<ve::ui::ScrollView>("ScrollView_18");
    m_pPrizeLabel = layout.find<ve::ui::Label>("Label_2");
    ve::ui::Label* totalLabel = layout.find<ve::ui::Label>("Label_1");
    ve::ui::Button* close = layout.find<ve::ui::Button>("Button_close");
    m_pFetchButton = layout.find<ve::ui::Button>("Button_fetch");
    if (!layout.ok())
        return false;
    uiLayer->getRootWidget()->setName(ROOT_NAME);
    // Sizing the inner container to the map lets the whole map scroll.
    scroll->setInnerContainerSize(m_pMap->getSize());

    const std::vector<TownElement>& towns = TownTable::instance()->getAllTownElement();
    int chapters = static_cast<int>(towns.size());
    // For example, fourteen town rows are logged, and only buttons for chapters one to twelve are
    // made.
    if (chapters > kChapterPlaces) {
        GAME_LOG("town table has %d chapters; the map shows the first %d", chapters, kChapterPlaces);
        chapters = kChapterPlaces;
    }
    m_vGuanka.assign(static_cast<size_t>(chapters), Guanka());
    for (int i = 0; i < chapters; ++i) {
        // Town ids start at 1, so slot i holds town i + 1.
        const TownElement town = TownTable::instance()->getTownElement(i + 1);
        m_vGuanka[static_cast<size_t>(i)] = {town.PICTUREOPEN, town.PICTURECLOSED, town.TEXT};
    }

    m_nPrizeCoin = 0;
    int totalStars = 0;
    // The option value is coin per earned star; with a value of 5 and 12 stars earned, the prize
    // is 60.
    const int starCoin = TableUtil::instance()->getOptionalValue(PRIZE_OPTION);
    for (int c = 1; c <= chapters; ++c) {
        const Guanka& record = m_vGuanka[static_cast<size_t>(c - 1)];
        GuanKaWidget* button = GuanKaWidget::create(c);
        if (!button)
            return false;
        // An empty image path leaves the button's default texture in place.
        if (!record.openImage.empty())
            button->loadTextureNormal(record.openImage.c_str());
        if (!record.closedImage.empty())
            button->loadTextureDisabled(record.closedImage.c_str());
        button->setNameText(record.name);
        button->setFinished(0);
        // The chapter number rides in the user data as a pointer-sized integer, and
        // menuGuankaEvent reads it back.
        button->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(c)));
        button->setTag(c);
        button->setPosition(kChapterPositions[c - 1]);
        button->setTouchEnabled(true);
        button->addTouchEventListener(this, toucheventselector(SelGuankaLayer::menuGuankaEvent));
        m_pMap->addChild(button);
        m_vButtons.push_back(button);

        const chapterrules::ChapterState state =
            chapterrules::chapterState(TableUtil::instance()->getChapterCheckpoints(c), cleared, open);
        // Stars are added before the lock check, so a locked chapter's earned stars still count
        // toward both totals.
        m_nPrizeCoin += state.earned * starCoin;
        totalStars += state.earned;
        if (state.locked) {
            button->setBright(false);
            button->setTouchEnabled(false);
        } else {
            // Only unlocked chapters replace the finished flag of 0 set above.
            button->setFinished(state.finished ? 1 : 0);
        }
        button->setStarText(chapterrules::starText(state));
    }
    m_pPrizeLabel->setText("x" + std::to_string(m_nPrizeCoin));
    totalLabel->setText("x" + std::to_string(totalStars));

    close->setTouchEnabled(true);
    close->addTouchEventListener(this, toucheventselector(SelGuankaLayer::menuCloseEvent));
    m_pFetchButton->setTouchEnabled(true);
    m_pFetchButton->addTouchEventListener(this, toucheventselector(SelGuankaLayer::menuFetchEvent));
    // Runs once now so the label and the fetch button are right before the first scheduled tick,
    // which only starts in onEnter.
    updatePrize(0);
    showCurrentGuideStep();
    return true;
}

void SelGuankaLayer::onEnter()
{
    UIBaseGuideLayer::onEnter();
    schedule(schedule_selector(SelGuankaLayer::updatePrize), PRIZE_INTERVAL);
}

void SelGuankaLayer::onExit()
{
    // Unscheduled before the base onExit, pairing with onEnter, so the timer never runs off stage.
    unschedule(schedule_selector(SelGuankaLayer::updatePrize));
    UIBaseGuideLayer::onExit();
}

GuanKaWidget* SelGuankaLayer::getChapterButton(int chapter) const
{
    // Chapters are 1-based; 0 or anything past the buttons made gives null.
    if (chapter < 1 || chapter > static_cast<int>(m_vButtons.size()))
        return nullptr;
    return m_vButtons[static_cast<size_t>(chapter - 1)];
}

void SelGuankaLayer::updatePrize(float)
{
    const int left = LogicPlayer::instance().getDayLimitMainTaskPrizeLeftTimes();
    // A zero or negative count of fetches left shows x0 and keeps the fetch button disabled, even
    // when stars have been earned.
    m_pPrizeLabel->setText("x" + std::to_string(left < 1 ? 0 : m_nPrizeCoin));
    m_pFetchButton->setEnabled(m_nPrizeCoin > 0 && left > 0);
}

void SelGuankaLayer::menuGuankaEvent(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    // Senders that are not chapter buttons are ignored.
    auto* button = dynamic_cast<GuanKaWidget*>(sender);
    if (!button)
        return;
    onGuideWidgetTouched();
    const int chapter = static_cast<int>(reinterpret_cast<intptr_t>(button->getUserData()));
    // The list opens at the difficulty chapterrules picks from the open test, at section 0.
    const int difficulty =
        chapterrules::openingDifficulty(TableUtil::instance()->getChapterCheckpoints(chapter), open);
    GameMainScene::switchActiveLayer(screens::SelGuankaDetailLayer.create(chapter, difficulty, 0), true);
}

void SelGuankaLayer::menuCloseEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    onGuideWidgetTouched();
    GameMainScene::switchActiveLayer(screens::MainMapLayer.create(), true);
}

void SelGuankaLayer::menuFetchEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    onGuideWidgetTouched();
    // If the tip cannot be made, the touch does nothing and no request is sent.
    RewardTipLayer* tip =
        RewardTipLayer::create(RewardTipLayer::KIND_COIN, CallbackListener(this, &SelGuankaLayer::onFetchPrizeCallback));
    if (!tip)
        return;
    tip->setNameText(congratulationText(UITextTableUtil::instance()->getText("gong_xin_nin_huo_de"),
                                        LogicPlayer::instance().getBaseNickName(), MAX_NAME_TEXT));
    // The coin shown comes from the local total, not from a server reply.
    tip->setCoinText("x" + std::to_string(m_nPrizeCoin));
    addChild(tip, Z_REWARD_TIP);
}

// Only sends the fetch request; the label and button catch up on the next updatePrize tick from
// the daily count.
void SelGuankaLayer::onFetchPrizeCallback(ve::VeObject*) { PlayerModule::instance().requestFetchMainTaskPrize(); }
