/*
 * Builds one row of the friends screen from another player's information, loading its widgets from
 * a layout file and filling in the name, level and, when the captain index is valid, the captain's
 * model, frame, jewel and attack. The owning screen reads the stamina marks and the check box
 * through the getters and sets them after resetActions. The check box itself cannot be touched; a
 * tap on the row's background toggles it.
 */
#include "Classes/social/FriendWidget.h"

#include "Classes/common/NumberText.h"
#include "Classes/common/ScreenLayout.h"
#include "Classes/common/ScreenTables.h"
#include "Classes/core/CreateNode.h"
#include "cscommon/table/HeroTable.h"
#include "cscommon/table/ModelTable.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"

#include <iterator>

FriendWidget* FriendWidget::create(const SCPlayerInfoWraper& info) { return createNode<FriendWidget>(info); }

bool FriendWidget::init(const SCPlayerInfoWraper& info)
{
    if (!Layout::init())
        return false;
    // The row keeps its own copy of the player information and caches the id, which the screen
    // uses as its key and passes with fetch requests.
    m_info = info;
    m_nPlayerId = info.getPlayerID();
    setSize(ve::VeSize(820, 160));

    ScreenLayout layout;
    if (!layout.load(LAYOUT_FILE))
        return false;
    addChild(layout.root());
    auto* background = layout.find<ve::ui::ImageView>("Image_bg");
    auto* name = layout.find<ve::ui::Label>("Label_17");
    auto* level = layout.find<ve::ui::Label>("Label_17_0");
    auto* modelName = layout.find<ve::ui::Label>("Label_17_1");
    auto* head = layout.find<ve::ui::ImageView>("Image_13");
    auto* frame = layout.find<ve::ui::ImageView>("Image_12");
    auto* jewel = layout.find<ve::ui::ImageView>("Image_15");
    auto* attack = layout.find<ve::ui::Label>("Label_17_2");
    m_pCheckBox = layout.find<ve::ui::CheckBox>("CheckBox_33");
    m_pFetchLabel = layout.find<ve::ui::Label>("Label_fetch");
    m_pFetchedImage = layout.find<ve::ui::ImageView>("Image_fetch");
    m_pFetchBtn = layout.find<ve::ui::Button>("Button_26");
    m_pNoGiveLabel = layout.find<ve::ui::Label>("Label_no_give");
    m_pGivenLabel = layout.find<ve::ui::Label>("Label_yes_give");
    // If any widget is missing, init fails and create returns no row; addRow then skips that
    // player.
    if (!layout.ok())
        return false;

    background->setTouchEnabled(true);
    background->addTouchEventListener(this, toucheventselector(FriendWidget::onBackgroundTouched));
    name->setText(info.getNickName());
    setNumberLabel(level, info.getPlayerLevel(), "friend: level");

    // The captain comes from another player's data: an index outside the servants shows none.
    const int captain = info.getCaptainIndex();
    if (captain >= 0 && captain < info.sizeServant()) {
        const PBPlayerServantCoreWraper servant = info.getServant(captain);
        const HeroElement hero = HeroTable::instance()->getHeroElement(servant.getIdType());
        const ModelElement model = ModelTable::instance()->getModelElement(hero.MODEL);
        static const ve::VeColor3B kToneColours[] = {
            {255, 255, 255}, {78, 212, 12}, {87, 178, 255}, {240, 110, 247}, {249, 238, 54}};
        if (model.isValidate()) {
            modelName->setText(model.NAME);
            if (!model.HEAD.empty())
                head->loadTexture(model.HEAD.c_str());
            // TONE indexes both the name colour and the quality frame. For example, TONE 2 picks
            // the third colour and frame tone 2. A tone outside 0 to 4 keeps the layout's own
            // colour and frame.
            if (model.TONE >= 0 && model.TONE < static_cast<int>(std::size(kToneColours))) {
                modelName->setColor(kToneColours[model.TONE]);
                frame->loadTexture(qualityFrameImage(model.TONE, 1).c_str());
            }
        }
        static const char* const kJewels[] = {"gameui/icon/jewel_2.png", "gameui/icon/jewel_1.png",
                                              "gameui/icon/jewel_3.png", "gameui/icon/jewel_4.png"};
        const int stone = servant.getStone();
        // Stone 1 to 4 selects kJewels[stone - 1], so stone 1 shows the first entry of the table.
        // Any other value keeps the layout's jewel image.
        if (stone >= 1 && stone <= 4)
            jewel->loadTexture(kJewels[stone - 1]);
        setNumberLabel(attack, servant.getAtk(), "friend: captain's attack");
    }
    // Touch on the check box is turned off, so only onBackgroundTouched changes the tick and a tap
    // lands in one place.
    m_pCheckBox->setTouchEnabled(false);
    return true;
}

void FriendWidget::onBackgroundTouched(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        m_pCheckBox->setSelectedState(!m_pCheckBox->getSelectedState());
}

bool FriendWidget::isChecked() const { return m_pCheckBox->getSelectedState(); }

// Hides every stamina mark and disables fetching until refreshFriendButtons redraws them, and
// unticks the row so a new tab starts with nothing selected.
void FriendWidget::resetActions()
{
    m_pFetchLabel->setVisible(false);
    m_pFetchedImage->setVisible(false);
    m_pGivenLabel->setVisible(false);
    m_pNoGiveLabel->setVisible(false);
    m_pFetchBtn->setEnabled(false);
    m_pCheckBox->setSelectedState(false);
}
