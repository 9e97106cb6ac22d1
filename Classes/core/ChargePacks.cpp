#include "Classes/core/ChargePacks.h"

#include "cscommon/table/ChargeTable.h"

namespace chargepacks {

bool isMonthCard(int chargeId)
{
    const ChargeElement row = ChargeTable::instance()->getChargeElement(chargeId);
    return row.isValidate() && row.TYPE == MONTH_CARD_TYPE;
}

} // namespace chargepacks
