#pragma once
// How the training hall draws a hero: grade icons and name colours, stone jewels, skill icons,
// and the hero's figure. Values come from synced records and tables, so anything out of range
// gives an empty name (the image keeps what its layout shows) or no figure.
#include "engine/core/VeNode.h"

#include <string>
#include <vector>

namespace ve {
class VeNode;
}
namespace ve::extension {
class VeArmature;
}
namespace ve::ui {
class ImageView;
class Label;
class Widget;
} // namespace ve::ui

namespace training {

std::string gradeIcon(int grade);
std::string stoneJewel(int stone);
bool gradeColour(int grade, ve::VeColor3B& colour);
// The ICON of a skill row; empty for an id that shows no skill (-1, 0, unknown).
std::string skillIcon(int skillId);
// The NAME of a skill row; empty when there is none.
std::string skillName(int skillId);
// A skill's picture as the screens show it: drawn in a 192-point box at a quarter scale, as the
// layouts' skill places are; null when the widget cannot be made.
ve::ui::ImageView* createSkillIcon(int skillId);
// Loads `file` into the image when it is not empty.
void loadImage(ve::ui::ImageView* image, const std::string& file);
// The playing figure of a model ("char/" + MODEL + ".ExportJson"); null, logged, when the
// export or its armature is missing.
ve::extension::VeArmature* createFigure(const std::string& model);
// The six skill ids of a list; a shorter list is padded with -1, a longer one cut.
std::vector<int> sixSkills(std::vector<int> skills);

} // namespace training
