/*
 * Turns a server's answer to a payment into notice text. The product's position in MyObserver's
 * product list gives its charge id, and that id selects the month-card text, a diamond-count text
 * from the charge row, or the plain credited or not-credited text.
 */
#include "Classes/core/PaymentNotice.h"

#include "Classes/core/ChargePacks.h"
#include "Classes/core/MyObserver.h"
#include "Classes/core/Purchase.h"
#include "cscommon/table/ChargeTable.h"
#include "cscommon/table/UITextTableUtil.h"

#include <iterator>

namespace paymentnotice {

int chargeIdOf(const std::string& productId)
{
    // The index found in PRODUCTS is used to read CHARGE_IDS, so the lookup relies on the two
    // arrays matching entry by entry.
    for (size_t i = 0; i < std::size(MyObserver::PRODUCTS); ++i) {
        if (productId == MyObserver::PRODUCTS[i])
            return MyObserver::CHARGE_IDS[i];
    }
    return -1;
}

std::string answerText(int result, const std::string& productId)
{
    UITextTableUtil* texts = UITextTableUtil::instance();
    if (result != 1)
        return texts->getText(Purchase::NOT_CREDITED_TIP);
    const int chargeId = chargeIdOf(productId);
    if (chargepacks::isMonthCard(chargeId)) {
        std::string text = texts->getText(CREDITED_MONTH_CARD_TIP);
        if (!text.empty())
            return text;
    } else if (chargeId >= 0) {
        const ChargeElement row = ChargeTable::instance()->getChargeElement(chargeId);
        // An invalid row, a row with no diamonds, or a missing diamond text falls through to the
        // plain credited text.
        if (row.isValidate() && row.DIAMOND > 0 && !texts->getText(CREDITED_DIAMONDS_TIP).empty())
            return texts->formatText(CREDITED_DIAMONDS_TIP, row.DIAMOND);
    }
    return texts->getText(Purchase::CREDITED_TIP);
}

} // namespace paymentnotice
