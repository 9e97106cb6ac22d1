/*
 * Builds the corps shop screen from its layout. init makes a touch group, and buildShop fills it:
 * each servant offer of the player record is copied into m_vOffers and gets a row widget with
 * glow, figure, name and price in the scroll view. Tab and close taps lead to the other corps
 * screens through CorpsTabs. The science and application tabs pass on the record given by
 * setCorpsData, so it must be set before those tabs carry real data.
 */
#include "Classes/social/CorpShopUI.h"

#include "Classes/common/NumberText.h"
#include "Classes/common/ScreenLayout.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/social/CorpsTabs.h"
#include "cscommon/table/HeroTable.h"
#include "cscommon/table/ModelTable.h"
#include "engine/armature/VeArmature.h"
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/armature/VeArmatureDataManager.h"
#include "engine/particles/VeParticleSystemQuad.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TouchGroup.h"

CorpShopUI* CorpShopUI::create() { return createNode<CorpShopUI>(); }

bool CorpShopUI::init()
{
    if (!VeLayer::init())
        return false;
    // The group must exist before buildShop, which loads the layout into it.
    m_pGroup = ve::ui::TouchGroup::create();
    addChild(m_pGroup);
    return buildShop();
}

bool CorpShopUI::buildShop()
{
    ScreenLayout layout;
    if (!layout.loadInto(m_pGroup, LAYOUT_FILE))
        return false;
    m_pRoot = layout.root();
    auto* scroll = layout.find<ve::ui::ScrollView>("myscrollview");
    auto* contribution = layout.find<ve::ui::Label>("contributelabel");
    auto* member = layout.find<ve::ui::ImageView>("memberbtn");
    auto* science = layout.find<ve::ui::ImageView>("sciencebtn");
    auto* apply = layout.find<ve::ui::ImageView>("applybtn");
    auto* close = layout.find<ve::ui::Button>("closebtn");
    // One check covers every find above: a widget the layout lacks makes init fail, so the locals
    // are used below without null checks.
    if (!layout.ok())
        return false;

    const LogicPlayer& player = LogicPlayer::instance();
    for (int i = 0; i < LogicPlayer::sizeCorpsShopServants(); ++i)
        m_vOffers.push_back(player.getCorpsShopServants(i));
    // The scrolled area's size is fixed and does not depend on the number of offers.
    scroll->setInnerContainerSize(ve::VeSize(1000, 471));
    for (size_t i = 0; i < m_vOffers.size(); ++i) {
        ScreenLayout item;
        // A missing item layout makes init fail part way through the rows.
        if (!item.load(ITEM_FILE))
            return false;
        auto* name = item.find<ve::ui::Label>("namelabel");
        auto* price = item.find<ve::ui::Label>("contributenum");
        auto* get = item.find<ve::ui::Button>("getbtn");
        if (!item.ok())
            return false;
        ve::ui::Widget* widget = item.root();
        scroll->addChild(widget);
        // Rows sit side by side at one pitch, so the third offer (i = 2) starts at x = 640.
        widget->setPositionX(static_cast<float>(i) * ITEM_PITCH);
        if (ve::VeParticleSystemQuad* glow = ve::VeParticleSystemQuad::create(GLOW_FILE)) {
            glow->setPosition(ve::VePoint(160, 160));   // about the figure
            // At z order 10002 the glow draws above the figure, which is added at 10000.
            widget->addNode(glow, 10002);
        }
        m_vItems.push_back(widget);

        const PBCorpsShopServantWraper& offer = m_vOffers[i];
        const HeroElement hero = HeroTable::instance()->getHeroElement(offer.getServantTypeId());
        const ModelElement model = ModelTable::instance()->getModelElement(hero.MODEL);
        // An offer the tables do not know shows its price without a figure or a name.
        if (model.isValidate() && !model.MODEL.empty()) {
            // The armature file is registered before its data is looked up. The lookup then guards
            // creation, so a model without armature data shows no figure.
            ve::extension::VeArmatureDataManager::instance()->addArmatureFile(("char/" + model.MODEL + ".ExportJson").c_str());
            if (ve::extension::VeArmatureDataManager::instance()->getArmatureData(model.MODEL.c_str())) {
                if (ve::extension::VeArmature* figure = ve::extension::VeArmature::create(model.MODEL.c_str())) {
                    figure->getAnimation()->playWithIndex(0);
                    figure->setPosition(ve::VePoint(160, 160));
                    figure->setScale(0.7f);
                    widget->addNode(figure, 10000);
                }
            }
        } else {
            GAME_LOG("CorpShopUI: offer %zu names servant %d without a hero or model row", i, offer.getServantTypeId());
        }
        // A servant the hero table does not know gets an empty name, not the layout's own text.
        name->setText(hero.isValidate() ? hero.NAME : std::string());
        setNumberLabel(price, offer.getPrice(), "corps shop: price");
        if (i == 0)
            get->addTouchEventListener(this, toucheventselector(CorpShopUI::onBuyTouched));
    }
    setNumberLabel(contribution, player.getCorpsContribute(), "corps shop: contribution");
    // The tabs are image views, which take no touches until enabled.
    for (ve::ui::ImageView* tab : {member, science, apply})
        tab->setTouchEnabled(true);
    member->addTouchEventListener(this, toucheventselector(CorpShopUI::onMemberTouched));
    science->addTouchEventListener(this, toucheventselector(CorpShopUI::onScienceTouched));
    apply->addTouchEventListener(this, toucheventselector(CorpShopUI::onApplyTouched));
    close->addTouchEventListener(this, toucheventselector(CorpShopUI::onCloseTouched));
    return true;
}

void CorpShopUI::onBuyTouched(ve::VeObject*, ve::ui::TouchEventType) {}

void CorpShopUI::onMemberTouched(ve::VeObject*, ve::ui::TouchEventType type)
{
    // Each handler acts only on TOUCH_EVENT_ENDED, so a press that begins, moves or is cancelled
    // does nothing.
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        openCorpsMembers();
}

void CorpShopUI::onScienceTouched(ve::VeObject*, ve::ui::TouchEventType type)
{
    // The member screen opens without the record, while science and applications receive
    // m_corpsData as it was set.
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        openCorpsScience(m_corpsData);
}

void CorpShopUI::onApplyTouched(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        openCorpsApplications(m_corpsData);
}

void CorpShopUI::onCloseTouched(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        closeCorpsScreen();
}
