#pragma once
// What a pack of the charge table is. The month card is told by its charge id, the row the
// store's card product sells (MyObserver::PRODUCTS / CHARGE_IDS), whatever the row's other
// columns hold: the diamond shop (a card still running is not sold again) and the payment
// notice (the card's own text) ask this one rule.
namespace chargepacks {

// The store product index of the month card.
constexpr int MONTH_CARD_PRODUCT = 6;

// Whether `chargeId` is the month card's row.
bool isMonthCard(int chargeId);

} // namespace chargepacks
