#pragma once
// What a pack of the charge table is. The month card is told by the row's TYPE, as the server
// tells it when it credits a payment (days of the card, not diamonds): the diamond shop (a card
// still running is not sold again) and the payment notice (the card's own text) ask this one
// rule. A pack's charge id only says which store product sells it.
namespace chargepacks {

// The charge table's TYPE of the month card.
constexpr int MONTH_CARD_TYPE = 2;

// Whether the charge-table row of `chargeId` is the month card; false for an id without a row.
bool isMonthCard(int chargeId);

} // namespace chargepacks
