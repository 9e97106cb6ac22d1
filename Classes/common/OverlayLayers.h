#pragma once
// The permanent overlays of the game scene that the screens fill in: the system-tip layer and
// the quit confirmation. Until their screens exist they are empty layers holding their place.
#include "engine/layers/VeLayer.h"

class SysTipLayer : public ve::VeLayer {
public:
    static SysTipLayer* create();
};

class QuitLayer : public ve::VeLayer {
public:
    static QuitLayer* create();
};

// Fills the slots of the screens this folder holds.
void registerCommonScreens();
