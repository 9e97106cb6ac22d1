#pragma once
// The pictures and colours the hero and rune screens choose by a table value. Stones 1 and 2
// take each other's file numbers throughout the game. Every function answers empty (or false)
// for a value outside its table, and the screen then keeps what its layout shows.
#include "engine/core/VeNode.h"

#include <string>

// The jewel of a hero's stone (1..4), or of a rune's casting stone type (CONSUME1 1..3).
std::string stoneJewelImage(int stone);
// The jewel of the piece colour a compound costs (FORMULA2 6 red, 7 blue, 8 yellow).
std::string pieceJewelImage(int pieceType);
// The grade icon of grade 0 (D) to 4 (S).
std::string gradeIconImage(int grade);
// The colour of a hero's name by grade; false for a grade outside 0..4.
bool gradeNameColour(int grade, ve::VeColor3B& colour);
// The picture of a rune by its SIGN column.
std::string runeImage(int sign);
