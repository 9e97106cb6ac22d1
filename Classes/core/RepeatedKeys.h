#pragma once
// The keys payments stand under in the kept files (receipts.xml, paymentqueue.xml): a payment's
// transaction id, and for another payment a store gave the same id, "ID~2", "ID~3" ... A file
// read with two entries under one key (edited by hand, or written by a store that gave an id
// again) keeps both: each is a payment of its own, and the later one moves to a key of its own;
// the same entry twice under one payment's keys is one payment.
#include "Classes/core/XmlMap.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// The payment's own id of a key: the key less a "~N" suffix; never empty for a key that is not
// ("~2" is its own id, so that the later of two entries under it becomes "~2~2").
std::string_view paymentIdOf(std::string_view key);

// `key` itself when it is not `taken`, else the first of its payment's "~2", "~3" ... that is
// not: made from the payment's own id, so that every key of it reads back to that id.
std::string firstFreeKeyOf(const std::string& key, const std::function<bool(const std::string& key)>& taken);

struct RepeatsKept {
    size_t moved = 0;    // entries put under a key of their own
    size_t same = 0;     // exact repeats of an entry kept, kept once
    std::string first;   // the first moved, "KEY as NEWKEY", for a log line
    size_t steps = 0;    // entries and keys looked at: linear in the entries
};

// Puts each entry `map` set aside as repeated under the first free key of its payment (its id,
// then "~2", "~3" ...: free in the map and not `taken` besides), unless an entry of the same
// payment and text is kept. Each payment's next free key is searched onwards from the last one
// given, so the work is linear in the entries however many share a key.
RepeatsKept keepRepeatedUnderOwnKeys(XmlMap& map, const std::function<bool(const std::string& key)>& taken);
