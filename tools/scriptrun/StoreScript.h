#pragma once
// The local store of a scripted run: the game's purchase flow is attached to it the first time
// a script sets it up, and the script decides what it sells and how each payment ends.
#include "Classes/core/Store.h"

#include <string>
#include <vector>

namespace scriptrun {

class Session;

// The run's store, attached to the purchase flow (receipts kept in the run's data directory).
LocalStore& scriptStore(Session& session);

// Checks and applies "store ..." words: products all|none, allowed on|off, next purchased
// RECEIPT | next failed.
bool checkStoreWords(const std::vector<std::string>& words, std::string& error);
void applyStoreWords(LocalStore& store, const std::vector<std::string>& words);

} // namespace scriptrun
