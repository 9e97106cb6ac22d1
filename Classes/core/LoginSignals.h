#pragma once
// The signals a login raises on the signal bus (Signal): the login module raises them; the
// login screens and the store's purchase flow, which sends kept receipts once the player is
// logged in, hear them.
namespace login_signal {
constexpr unsigned short SUCCESS = 1;
constexpr unsigned short FAILED = 2;
} // namespace login_signal
