#pragma once
// Load-time checks of the cell values that later code uses as indices, divisors, bit
// positions or ranges. A bad value fails loading with a message that names the file,
// the column and the row's key, instead of crashing a battle or a screen later.
#include <string>

bool checkLoadedTables();

constexpr int kMaxCorpsShopId = 1000;

// "<file>.csv中<column>的值<value>无效(<keyColumn>=<key>)"
std::string tableBadValueMessage(const std::string& fileBase, const std::string& column, long long value,
                                 const std::string& keyColumn, const std::string& key);
