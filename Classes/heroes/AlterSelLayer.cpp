/*
 * A hero group selection layer set up for the alternate slots. Its constructor gives
 * HeroGroupSelLayer the layout, the alternate slot range and the cell mode. Its overrides take the
 * limit from the master row's ALT field and link each cell back to this layer.
 */
#include "Classes/heroes/AlterSelLayer.h"

#include "Classes/core/CreateNode.h"
#include "Classes/heroes/HeroBagElement.h"
#include "cscommon/table/MasterTable.h"

AlterSelLayer* AlterSelLayer::create() { return createNode<AlterSelLayer>(); }

AlterSelLayer::AlterSelLayer()
    : HeroGroupSelLayer({LAYOUT_FILE, ROOT_NAME, "alter", TeamGroupEdit::ALTERNATE_FIRST, TeamGroupEdit::ALTERNATE_SLOTS,
                         false, 0.8f, HeroBagElement::MODE_ALTERNATE})
{
}

int AlterSelLayer::maximumOf(const MasterElement& master) const { return master.ALT; }

std::string AlterSelLayer::fullKey(int maximum) const { return alternateFullKey(maximum); }

void AlterSelLayer::adoptCell(HeroBagElement* cell) { cell->setAlterLayer(this); }
