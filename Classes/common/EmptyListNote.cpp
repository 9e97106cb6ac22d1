/*
 * Builds one label beside a list and switches its visibility. Until build succeeds, show does
 * nothing and isShown reports false.
 */
#include "Classes/common/EmptyListNote.h"

#include "Classes/core/GameLogLayer.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"

bool EmptyListNote::build(ve::ui::Widget* list, const char* key)
{
    // A null list and a list without a parent both end at the log below, since the note must live
    // in the parent.
    ve::ui::Widget* parent = list ? list->getParentWidget() : nullptr;
    m_pLabel = parent ? ve::ui::Label::create() : nullptr;
    if (!m_pLabel) {
        GAME_LOG("empty-list note %s: %s", key, parent ? "the label could not be made" : "the list has no parent");
        return false;
    }
    m_pLabel->setText(UITextTableUtil::instance()->getText(key));
    m_pLabel->setFontSize(FONT_SIZE);
    m_pLabel->setColor(ve::VeColor3B{176, 186, 206});
    m_pLabel->setAnchorPoint(ve::VePoint(0.5f, 0.5f));
    // The middle of the list's box, whatever its anchor.
    const ve::VeSize& size = list->getSize();
    const ve::VePoint& anchor = list->getAnchorPoint();
    // Example: a list at x 100, 400 wide, with anchor x 0 gives 100 + 400 × 0.5 = 300; with anchor
    // 0.5 it gives 100.
    m_pLabel->setPosition(ve::VePoint(list->getPositionX() + size.width * (0.5f - anchor.x),
                                      list->getPositionY() + size.height * (0.5f - anchor.y)));
    m_pLabel->setVisible(false);
    // The note goes one z-order above the list and stays hidden until show(true).
    parent->addChild(m_pLabel, list->getZOrder() + 1);
    return true;
}

void EmptyListNote::show(bool empty)
{
    if (m_pLabel)
        m_pLabel->setVisible(empty);
}

bool EmptyListNote::isShown() const { return m_pLabel && m_pLabel->isVisible(); }
