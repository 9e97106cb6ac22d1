/*
 * Classifies a prize id by its number range and finds the picture a prize is shown with, through
 * the hero, model and item tables.
 */
#include "Classes/battle/PrizeId.h"

#include "cscommon/table/HeroTable.h"
#include "cscommon/table/ItemTable.h"
#include "cscommon/table/ModelTable.h"

PrizeKind prizeKind(int id)
{
    if (id == -1)
        return PrizeKind::Empty;
    // The bounds are exclusive, so 900000 and 1000000 fall to Other while 950000 is a hero.
    if (id > 900000 && id < 1000000)
        return PrizeKind::Hero;
    if (id > 1000000 && id < 1100000)
        return PrizeKind::Item;
    return PrizeKind::Other;
}

std::string heroHeadPicture(int heroId)
{
    const HeroElement hero = HeroTable::instance()->getHeroElement(heroId);
    if (!hero.isValidate())
        return {};
    const ModelElement model = ModelTable::instance()->getModelElement(hero.MODEL);
    // A hero whose model row is missing gives no picture.
    return model.isValidate() ? model.HEAD : std::string();
}

std::string prizePicture(int id)
{
    switch (prizeKind(id)) {
    case PrizeKind::Hero:
        return heroHeadPicture(id);
    case PrizeKind::Item: {
        const ItemElement item = ItemTable::instance()->getItemElement(id);
        return item.isValidate() ? item.RESOURCES : std::string();
    }
    default:
        return {};
    }
}
