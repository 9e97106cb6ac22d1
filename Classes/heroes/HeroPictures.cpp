/*
 * Maps stones, pieces and grades to image paths or name colours, giving an empty path or false
 * outside each table; rune paths have no range check.
 */
#include "Classes/heroes/HeroPictures.h"

#include <iterator>

std::string stoneJewelImage(int stone)
{
    // Stone 1 reads kFiles[0] and gives jewel_2.png; stone 4 gives jewel_4.png.
    static const int kFiles[] = {2, 1, 3, 4};
    if (stone < 1 || stone > static_cast<int>(std::size(kFiles)))
        return std::string();
    return "gameui/icon/jewel_" + std::to_string(kFiles[stone - 1]) + ".png";
}

std::string pieceJewelImage(int pieceType)
{
    static const int kFiles[] = {6, 5, 7};
    // Piece types 6 to 8 index 0 to 2, so type 7 gives jewel_5.png.
    if (pieceType < 6 || pieceType > 8)
        return std::string();
    return "gameui/icon/jewel_" + std::to_string(kFiles[pieceType - 6]) + ".png";
}

std::string gradeIconImage(int grade)
{
    static const char* const kGrades[] = {"d", "c", "b", "a", "s"};
    if (grade < 0 || grade >= static_cast<int>(std::size(kGrades)))
        return std::string();
    return std::string("gameui/icon/icon_") + kGrades[grade] + ".png";
}

bool gradeNameColour(int grade, ve::VeColor3B& colour)
{
    // Grades 0 to 4 each have a colour; for other grades the colour is left untouched.
    static const ve::VeColor3B kColours[] = {{255, 255, 255}, {78, 212, 12}, {87, 178, 255}, {240, 110, 247}, {249, 238, 54}};
    if (grade < 0 || grade >= static_cast<int>(std::size(kColours)))
        return false;
    colour = kColours[grade];
    return true;
}

// Any sign gives a path, whether or not the file exists.
std::string runeImage(int sign) { return "battle/ui/" + std::to_string(sign) + ".png"; }
