/*
 * Builds purchase requests; the item type decides whether para1 goes into the request.
 */
#include "Classes/modules/TradeModule.h"

namespace {
TradeModule g_module;
} // namespace

TradeModule& TradeModule::instance() { return g_module; }

SendResult TradeModule::buyItem(short itemType, int para1)
{
    CSBuyItemWraper request;
    switch (itemType) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 8: request.setItemType(itemType); break;
    case 1:
    case 9:
    case 10:
        request.setItemType(itemType);
        request.setPara1(para1);
        break;
    // After the assertion, an unknown type returns a default SendResult without sending anything.
    default: VE_ASSERT(false, "unknown item type"); return SendResult{};
    }
    return LogicPlayer::sendGameMsg(request, true);
}
