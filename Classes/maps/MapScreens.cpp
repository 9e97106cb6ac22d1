/*
 * Fills the TmxMapLayer screen slot with a factory that passes all six arguments on to
 * TmxMapLayer::create, moving the two callbacks.
 */
#include "Classes/maps/MapScreens.h"

#include "Classes/core/Screens.h"
#include "Classes/maps/TmxMapLayer.h"

void registerMapScreens()
{
    screens::TmxMapLayer.set([](int context, unsigned mapId, std::uint16_t beatenMask, int monsterIndex,
                                screens::MapCallback onBack, screens::MapCallback onCleared) -> ve::VeLayer* {
        return ::TmxMapLayer::create(context, mapId, beatenMask, monsterIndex, std::move(onBack), std::move(onCleared));
    });
}
