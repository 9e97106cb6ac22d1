#pragma once
// Random draws where nothing has to be reproduced (the stats of a freshly built
// servant). The source defaults to the C library's rand() and can be replaced, so tests
// never depend on a libc sequence. Battles use their own seeded generator instead.
#include <functional>
#include <vector>

// Replaces the source of raw values (0..RAND_MAX); an empty function restores rand().
void setSysRandSource(std::function<int()> source);

// a when a equals b (nothing drawn), else a + rand() mod (b - a).
int randRange(int a, int b);
// rand() mod 1000 < perMille.
bool randChance(int perMille);
// Weighted random index; weights must be non-negative with a positive total.
int randRangePick(std::vector<int> weights);
