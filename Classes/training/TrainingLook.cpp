/*
 * Turns grades, stones and skill ids into pictures, colours and names, and builds skill icons and
 * animated figures. Out-of-range grades and stones, non-positive or unknown skill ids, and empty
 * model names give an empty string, false or null. loadImage ignores an empty file name, so such
 * input leaves a widget's picture as it was.
 */
#include "Classes/training/TrainingLook.h"

#include "Classes/core/GameLogLayer.h"
#include "Classes/training/TrainingRules.h"
#include "cscommon/table/SkillTable.h"
#include "engine/armature/VeArmature.h"
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/armature/VeArmatureDataManager.h"
#include "engine/ui/ImageView.h"

namespace training {

std::string gradeIcon(int grade)
{
    static const char* const kIcons[] = {"gameui/icon/icon_d.png", "gameui/icon/icon_c.png", "gameui/icon/icon_b.png",
                                         "gameui/icon/icon_a.png", "gameui/icon/icon_s.png"};
    // Grade 2, for example, gives icon_b.png; grade 5 or -1 gives an empty name.
    return grade >= 0 && grade < 5 ? kIcons[grade] : std::string();
}

std::string stoneJewel(int stone)
{
    // Stones 1 and 2 take each other's pictures.
    static const char* const kJewels[] = {"gameui/icon/jewel_2.png", "gameui/icon/jewel_1.png",
                                          "gameui/icon/jewel_3.png", "gameui/icon/jewel_4.png"};
    // Stone n reads entry n-1; stone 0 or 5 gives an empty name.
    return stone >= 1 && stone <= 4 ? kJewels[stone - 1] : std::string();
}

bool gradeColour(int grade, ve::VeColor3B& colour)
{
    static const ve::VeColor3B kColours[] = {
        {255, 255, 255}, {78, 212, 12}, {87, 178, 255}, {240, 110, 247}, {249, 238, 54}};
    // On false the colour is left untouched, and callers keep their own.
    if (grade < 0 || grade >= 5)
        return false;
    colour = kColours[grade];
    return true;
}

std::string skillIcon(int skillId)
{
    // Ids of zero or less, such as the -1 padding from sixSkills, are never looked up in the
    // table.
    if (skillId <= 0)
        return {};
    const SkillElement row = SkillTable::instance()->getSkillElement(skillId);
    return row.isValidate() ? row.ICON : std::string();
}

std::string skillName(int skillId)
{
    if (skillId <= 0)
        return {};
    const SkillElement row = SkillTable::instance()->getSkillElement(skillId);
    return row.isValidate() ? row.NAME : std::string();
}

ve::ui::ImageView* createSkillIcon(int skillId)
{
    ve::ui::ImageView* icon = ve::ui::ImageView::create();
    if (!icon)
        return nullptr;
    // The size is fixed before scaling, so every icon ends up a quarter of 192 by 192, that is 48
    // by 48.
    icon->setIgnoreSize(false);
    icon->setSize(ve::VeSize(192, 192));
    // An unknown skill leaves the icon without a texture, but the icon is still returned.
    loadImage(icon, skillIcon(skillId));
    icon->setScale(0.25f);
    return icon;
}

void loadImage(ve::ui::ImageView* image, const std::string& file)
{
    if (image && !file.empty())
        image->loadTexture(file.c_str());
}

ve::extension::VeArmature* createFigure(const std::string& model)
{
    if (model.empty())
        return nullptr;
    auto* manager = ve::extension::VeArmatureDataManager::instance();
    // The file is found by path, but the data is looked up by model name. A file whose armature
    // has another name therefore ends in the log and null.
    manager->addArmatureFile(("char/" + model + ".ExportJson").c_str());
    if (!manager->getArmatureData(model.c_str())) {
        GAME_LOG("no figure for model %s", model.c_str());
        return nullptr;
    }
    ve::extension::VeArmature* figure = ve::extension::VeArmature::create(model.c_str());
    // The first animation starts at once, so callers get a moving figure.
    if (figure)
        figure->getAnimation()->playWithIndex(0);
    return figure;
}

std::vector<int> sixSkills(std::vector<int> skills)
{
    // A shorter list gains trailing -1 entries up to kSkillCount, and a longer one is cut down to
    // it.
    skills.resize(static_cast<size_t>(kSkillCount), -1);
    return skills;
}

} // namespace training
