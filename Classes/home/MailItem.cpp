/*
 * Builds one mailbox row from its layout and sets its texts and read mark. init finds every widget
 * before adding the layout root, and the row takes its background's size, which sets the space
 * each row fills in the list.
 */
#include "Classes/home/MailItem.h"

#include "Classes/common/FittedText.h"
#include "Classes/common/ScreenLayout.h"
#include "Classes/core/CreateNode.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"

MailItem* MailItem::create() { return createNode<MailItem>(); }

bool MailItem::init()
{
    if (!Layout::init())
        return false;
    ScreenLayout layout;
    if (!layout.load(LAYOUT_FILE))
        return false;
    m_pBackground = layout.find<ve::ui::ImageView>("Image_1_0");
    m_pSenderLabel = layout.find<ve::ui::Label>("Label_9");
    m_pDateLabel = layout.find<ve::ui::Label>("Label_7");
    m_pSubjectLabel = layout.find<ve::ui::Label>("Label_8");
    m_pReadImage = layout.find<ve::ui::ImageView>("Image_4");
    m_pUnreadImage = layout.find<ve::ui::ImageView>("Image_3");
    if (!layout.ok())
        return false;
    addChild(layout.root());
    setSize(m_pBackground->getSize());
    return true;
}

void MailItem::setSender(const std::string& text) { setFittedText(m_pSenderLabel, text); }

void MailItem::setDate(const std::string& text) { m_pDateLabel->setText(text); }

void MailItem::setSubject(const std::string& text) { setFittedText(m_pSubjectLabel, text); }

void MailItem::setUnread(int unread)
{
    // Any other value returns before either mark changes.
    if (unread != LOOK_READ && unread != LOOK_UNREAD)
        return;
    m_pUnreadImage->setVisible(unread == LOOK_UNREAD);
    m_pReadImage->setVisible(unread == LOOK_READ);
}

// True only when the unread mark is visible and the read mark hidden.
bool MailItem::isUnreadLook() const { return m_pUnreadImage->isVisible() && !m_pReadImage->isVisible(); }
