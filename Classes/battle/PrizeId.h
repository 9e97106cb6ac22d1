#pragma once
// What a prize id of a battle prize, a sweep or a checkpoint's reward list names. The server
// sends ids in one number space: a range for heroes, a range for items, -1 for an empty entry.
#include <string>

enum class PrizeKind {
    Empty,   // -1: no prize in this entry
    Hero,    // 900001..999999: a hero, shown by its model's head
    Item,    // 1000001..1099999: an item, shown by its item picture
    Other,   // anything else: counted, but no picture of its own
};

PrizeKind prizeKind(int id);

// The picture of a hero or item prize (a plain file); empty for any other id and for an id the
// tables do not know.
std::string prizePicture(int id);

// The head picture of a hero id (hero row, then its model row); empty when either is missing.
std::string heroHeadPicture(int heroId);
