/*
 * Tells the month card by its charge id alone, the product index checked against the id table when
 * compiling.
 */
#include "Classes/core/ChargePacks.h"

#include "Classes/core/MyObserver.h"

#include <iterator>

namespace chargepacks {

static_assert(MONTH_CARD_PRODUCT >= 0 && MONTH_CARD_PRODUCT < static_cast<int>(std::size(MyObserver::CHARGE_IDS)));

bool isMonthCard(int chargeId) { return chargeId == MyObserver::CHARGE_IDS[MONTH_CARD_PRODUCT]; }

} // namespace chargepacks
