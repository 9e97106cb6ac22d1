#pragma once
// What the player is told of a payment the server answered while no shop followed it (a receipt
// sent again after a login, or one a reset cut off): the pack it paid for, so that two payments
// answered together read as two. The month card is told by its product; a diamond pack names
// its diamonds from its charge-table row. Where the product, a pack's row or the text is unknown,
// the plain notice of how the payment ended.
#include <string>

namespace paymentnotice {

// "Payment complete: the %d diamonds pack!" with the pack's diamonds, and the month card's own.
constexpr const char* CREDITED_DIAMONDS_TIP = "chong_zhi_cheng_gong_zuan_shi";
constexpr const char* CREDITED_MONTH_CARD_TIP = "chong_zhi_cheng_gong_yue_ka";

// The charge-table id of a store product (MyObserver::PRODUCTS); -1 for any other.
int chargeIdOf(const std::string& productId);
// The notice's text for a server result (1: credited) of a payment for `productId` (empty when
// unknown); empty when the texts have none.
std::string answerText(int result, const std::string& productId);

} // namespace paymentnotice
