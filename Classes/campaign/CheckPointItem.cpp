/*
 * Builds one checkpoint row from its layout file and the checkpoint's table entry, with a grey
 * copy of the picture laid over it. setOpen and setSelected then switch between the grey and
 * coloured picture, the pulsing frame and the two buttons. setOpen hides the frame, so callers
 * apply setSelected after it.
 */
#include "Classes/campaign/CheckPointItem.h"

#include "Classes/common/GraySprite.h"
#include "Classes/common/ScreenLayout.h"
#include "Classes/core/CreateNode.h"
#include "cscommon/table/CheckpointTable.h"
#include "engine/actions/VeActionInterval.h"
#include "engine/actions/VeActionProperty.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"

CheckPointItem* CheckPointItem::create(int checkpointId)
{
    return createNode<CheckPointItem>(checkpointId);
}

bool CheckPointItem::init(int checkpointId)
{
    if (!Layout::init())
        return false;
    ScreenLayout layout;
    // A layout that fails to load, or lacks any of the widgets looked up below, makes init fail
    // and create answer null.
    if (!layout.load(LAYOUT_FILE))
        return false;
    ve::ui::Widget* root = layout.root();
    m_pPicture = layout.find<ve::ui::ImageView>("Image_icon");
    m_pBtnChallenge = layout.find<ve::ui::Button>("Button_tiaozhan");
    m_pBtnSweep = layout.find<ve::ui::Button>("Button_saodang");
    m_pSelectedImage = layout.find<ve::ui::ImageView>("Image_selected");
    ve::ui::ImageView* nameBack = layout.find<ve::ui::ImageView>("sence_name_bottom_0");
    ve::ui::Label* name = layout.find<ve::ui::Label>("sence_name");
    if (!layout.ok())
        return false;
    // Anchored at the top left and placed at HEIGHT, the root fills the row downward from its top
    // edge.
    root->setAnchorPoint(ve::VePoint(0, 1));
    root->setPosition(ve::VePoint(0, HEIGHT));
    addChild(root);
    // The buttons stay off until the list's frame enables everything under it.
    m_pBtnChallenge->setEnabled(false);
    m_pBtnSweep->setEnabled(false);
    m_pSelectedImage->setZOrder(1000);

    const CheckpointElement e = CheckpointTable::instance()->getCheckpointElement(checkpointId);
    // With no picture name the row keeps the layout's image and gets no grey copy; setOpen then
    // only toggles the coloured drawing.
    if (!e.LITTLESCENCE.empty()) {
        m_pPicture->loadTexture(e.LITTLESCENCE.c_str());
        m_pGrayPicture = GraySprite::create(e.LITTLESCENCE.c_str());
    }
    if (m_pGrayPicture) {
        m_pGrayPicture->setAnchorPoint(ve::VePoint(0.5f, 0.5f));
        m_pGrayPicture->setPosition(m_pPicture->getPosition());
        // The grey copy sits at the picture's position at z 10, above it, while the name's back
        // and text at 100 and 101 stay above both.
        root->addNode(m_pGrayPicture, 10);
    }
    nameBack->setZOrder(100);
    name->setText(e.NAME);
    name->setZOrder(101);
    setSize(ve::VeSize(WIDTH, HEIGHT));
    m_bOpen = false;
    return true;
}

void CheckPointItem::setOpen(bool open)
{
    // Hiding the selection here means a row that was selected must be selected again after its
    // lock changes.
    m_bOpen = open;
    if (m_pGrayPicture)
        m_pGrayPicture->setVisible(!open);
    // Only the coloured drawing goes; the row, not the picture, takes the touches.
    if (ve::VeNode* drawing = m_pPicture->getRenderer())
        drawing->setVisible(open);
    m_pSelectedImage->setVisible(false);
}

void CheckPointItem::setSelected(bool selected)
{
    m_bSelected = selected;
    // The previous pulse is stopped and opacity restored, so a reselect never starts from a
    // half-faded frame.
    m_pSelectedImage->stopAllActions();
    m_pSelectedImage->setOpacity(255);
    m_pSelectedImage->setVisible(selected);
    for (ve::ui::Button* button : {m_pBtnChallenge, m_pBtnSweep}) {
        button->setTouchEnabled(false);
        button->setVisible(false);
    }
    if (selected) {
        // The frame fades out and back in, one cycle taking twice PULSE (1.5 s), repeating until
        // the next setSelected.
        ve::VeFadeOut* fade = ve::VeFadeOut::create(PULSE);
        m_pSelectedImage->runAction(
            ve::VeRepeatForever::create(ve::VeSequence::createWithTwoActions(fade, fade->reverse())));
    }
    // Locked rows keep both buttons hidden and untouchable even while selected.
    if (m_bOpen) {
        for (ve::ui::Button* button : {m_pBtnChallenge, m_pBtnSweep}) {
            button->setTouchEnabled(selected);
            button->setVisible(selected);
        }
    }
}
