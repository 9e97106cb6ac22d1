#pragma once
// What the stand-in keeps of a store receipt it credited: a 32-byte one-way digest, so that the
// receipt (a secret, never logged or kept) can be recognised when it comes again without being
// stored. The receipt is taken as opaque bytes: its inner form says nothing about its identity.
#include <cstddef>
#include <string>

namespace standin {

constexpr size_t kReceiptDigestBytes = 32;

// The digest of `receipt`; false with the reason when libcrypto cannot be had.
bool receiptDigest(const std::string& receipt, std::string& digest, std::string& error);

} // namespace standin
