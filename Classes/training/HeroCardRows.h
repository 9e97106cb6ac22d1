#pragma once
// The hero-card lists of the training hall's pickers: the player's heroes in a picker's order,
// eight cards a page laid two to a row, one more page each time the list is pulled past its
// end. Every card's background takes the picker's touch, tagged with the card's place.
#include "Classes/common/RowPaging.h"
#include "Classes/core/LogicServant.h"
#include "engine/ui/Widget.h"

#include <vector>

namespace ve::ui {
class ListView;
}
class HeroServantWidget;

namespace training {

using ServantOrder = bool (*)(const LogicServant&, const LogicServant&);

// Every hero the player holds (empty pack slots left out), sorted by `order`.
std::vector<LogicServant> heldServants(ServantOrder order);

// Where the two cards of a row stand, and the row's width.
struct CardRowLook {
    float rowWidth;
    float firstX;
    float secondX;
};

class HeroCardList {
public:
    // `unselected`: each card's selection mark is cleared as it is built.
    void setUp(ve::ui::ListView* list, CardRowLook look, ve::VeObject* target, ve::ui::SEL_TouchEvent selector,
               bool unselected);
    // The held heroes in `order`, and their first page of cards.
    void fill(ServantOrder order);
    void loadNextPage();

    // The cards built so far, in list order.
    const std::vector<HeroServantWidget*>& cards() const { return m_vCards; }

private:
    void layoutPage(const PageRange& page);

    ve::ui::ListView* m_pList = nullptr;
    CardRowLook m_look{0, 0, 0};
    ve::VeObject* m_pTarget = nullptr;
    ve::ui::SEL_TouchEvent m_selector = nullptr;
    bool m_bUnselected = false;
    std::vector<LogicServant> m_vServants;
    std::vector<HeroServantWidget*> m_vCards;
    RowPaging m_paging;
};

} // namespace training
