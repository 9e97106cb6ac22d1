/*
 * One rune picker cell. Setters store the rune's values, and showContents and showPicture then
 * push them into the loaded layout and wire the touches. A touch on the touch area asks the owning
 * picker to take or release the cell's pack slot. The selection flag belongs to the cell;
 * updateSelectMark turns it into the mark image. Until setOwner is called, touches do nothing.
 */
#include "Classes/heroes/StoneBagElement.h"
#include "Classes/heroes/SelectMark.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/core/CreateNode.h"
#include "Classes/heroes/HeroPictures.h"
#include "Classes/heroes/StoneSelLayer.h"
#include "engine/ui/Label.h"

StoneBagElement* StoneBagElement::create(const char* layoutFile) { return createWithLayout<StoneBagElement>(layoutFile); }

bool StoneBagElement::initWithLayout(const char* layoutFile)
{
    if (!ImageView::init())
        return false;
    ScreenLayout layout;
    if (!layout.load(layoutFile))
        return false;
    m_pTouchArea = layout.find<ve::ui::ImageView>("Image_11");
    m_pJewel = layout.find<ve::ui::ImageView>("stoneimage");
    m_pNumber = layout.find<ve::ui::Label>("numberlabel");
    m_pLevelLabel = layout.find<ve::ui::Label>("levellabel");
    m_pNameLabel = layout.find<ve::ui::Label>("discriplabel");
    m_pPicture = layout.find<ve::ui::ImageView>("skillimage");
    if (!layout.ok())
        return false;
    m_pLayout = layout.root();
    // Offsets the layout root from the cell's origin; the picker places the cells themselves along
    // each row.
    m_pLayout->setPosition(ve::VePoint(-125, -55));
    addChild(m_pLayout);
    return true;
}

void StoneBagElement::showContents()
{
    // Touch is wired here rather than in init, so a cell takes touches only once its contents are
    // shown.
    m_pTouchArea->addTouchEventListener(this, toucheventselector(StoneBagElement::menuCellEvent));
    m_pTouchArea->setTouchEnabled(true);
    const std::string jewel = stoneJewelImage(m_nConsumeType);
    // Consume types above 3, and types without a jewel image, show jewel_4 instead.
    m_pJewel->loadTexture(jewel.empty() || m_nConsumeType > 3 ? "gameui/icon/jewel_4.png" : jewel.c_str());
    m_pNumber->setText("X" + std::to_string(m_nConsumeNum));
    m_pLevelLabel->setText(std::to_string(m_nLevel));
    m_pNameLabel->setText(m_strName);
}

void StoneBagElement::showPicture()
{
    // Forgets any tracked mark without removing it, so the following updateSelectMark adds a new
    // one for a selected cell.
    m_pSelectMark = nullptr;
    m_pPicture->loadTexture(m_strImage.c_str());
    m_pPicture->setScale(0.8f);
    m_pPicture->addTouchEventListener(this, toucheventselector(StoneBagElement::menuPictureEvent));
    m_pPicture->setTouchEnabled(true);
}

void StoneBagElement::updateSelectMark() { heroes::showSelectMark(this, m_pSelectMark, m_bSelected); }

void StoneBagElement::menuCellEvent(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED || !m_pOwner)
        return;
    // A selected cell is always released. The limit is checked only when adding, and an add that
    // finds no free slot leaves the cell unmarked.
    if (m_bSelected) {
        m_pOwner->removeRune(m_nPackIndex);
        m_bSelected = false;
    } else if (!m_pOwner->canAddRune()) {
        return;
    } else if (m_pOwner->addRune(m_nPackIndex)) {
        // Marked only once a slot holds the rune, so the mark never shows a rune left out.
        m_bSelected = true;
    }
    // Runs after a release, a successful add or a failed one, so the mark always matches the flag.
    updateSelectMark();
}

void StoneBagElement::menuPictureEvent(ve::VeObject*, ve::ui::TouchEventType) {}
