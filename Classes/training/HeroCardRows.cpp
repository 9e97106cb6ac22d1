/*
 * Builds the hero cards of a picker's list one page at a time. setUp must run before fill, because
 * layoutPage uses the list, row look, target and selector that setUp stores. fill takes the held
 * heroes in the picker's order and resets both the cards and the paging. Each page range from
 * RowPaging then becomes cards, two-card rows and touch hookups in layoutPage.
 */
#include "Classes/training/HeroCardRows.h"

#include "Classes/core/LogicPlayer.h"
#include "Classes/training/HeroServantWidget.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

#include <algorithm>

namespace training {

std::vector<LogicServant> heldServants(ServantOrder order)
{
    std::vector<LogicServant> servants;
    const LogicPlayer& player = LogicPlayer::instance();
    for (int i = 0; i < LogicPlayer::getMaxServantNum(); ++i) {
        const LogicServant servant = player.getLogicServant(i);
        // Pack slots whose id type is 0 or -1 hold no hero and are left out.
        if (servant.getIdType() != 0 && servant.getIdType() != -1)
            servants.push_back(servant);
    }
    std::sort(servants.begin(), servants.end(), order);
    return servants;
}

void HeroCardList::setUp(ve::ui::ListView* list, CardRowLook look, ve::VeObject* target,
                         ve::ui::SEL_TouchEvent selector, bool unselected)
{
    m_pList = list;
    m_look = look;
    m_pTarget = target;
    m_selector = selector;
    m_bUnselected = unselected;
}

void HeroCardList::fill(ServantOrder order)
{
    m_vServants = heldServants(order);
    // Cards from an earlier fill are dropped before the first page is laid out, so tags restart at
    // 0.
    m_vCards.clear();
    m_paging.reset(static_cast<int>(m_vServants.size()));
    PageRange page;
    if (m_paging.takeFirstPage(page))
        layoutPage(page);
}

void HeroCardList::loadNextPage()
{
    PageRange page;
    if (m_paging.takeNextPage(page))
        layoutPage(page);
}

void HeroCardList::layoutPage(const PageRange& page)
{
    std::vector<HeroServantWidget*> built;
    for (int i = page.first; i < page.first + page.count; ++i) {
        // A card that fails to build is skipped, so m_vCards can hold fewer cards than the page
        // range.
        if (HeroServantWidget* card = HeroServantWidget::create(m_vServants[static_cast<size_t>(i)])) {
            if (m_bUnselected)
                card->setSelected(false);
            m_vCards.push_back(card);
            built.push_back(card);
        }
    }
    // Every card built so far is retagged on each page, so a tag always equals the card's index in
    // m_vCards, which is the index the picker reads back.
    for (size_t n = 0; n < m_vCards.size(); ++n) {
        ve::ui::ImageView* back = m_vCards[n]->getBackground();
        back->setTouchEnabled(true);
        back->setTag(static_cast<int>(n));
        back->addTouchEventListener(m_pTarget, m_selector);
    }
    // Only this page's cards are put into new rows. Example: five new cards give rows starting at
    // 0, 2 and 4, and the last row holds one card at firstX.
    for (size_t first = 0; first < built.size(); first += 2) {
        ve::ui::Layout* row = ve::ui::Layout::create();
        if (!row)
            break;
        row->setSize(ve::VeSize(m_look.rowWidth, 130));
        for (size_t j = 0; j < 2 && first + j < built.size(); ++j) {
            built[first + j]->setPosition(ve::VePoint(j == 0 ? m_look.firstX : m_look.secondX, 0));
            row->addChild(built[first + j]);
        }
        m_pList->appendItem(row);
    }
}

} // namespace training
