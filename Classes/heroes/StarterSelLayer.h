#pragma once
// The starter picker: the six heroes of one battle array that fight from the start, and their
// captain. The first hero placed in an array without captain leads it; when the captain leaves,
// the lowest slot still filled leads. An active array left with no hero at all is refused,
// unless the player owns no hero that could fill it: then the picker closes without saving.
#include "Classes/heroes/HeroGroupSelLayer.h"

class StarterSelLayer : public HeroGroupSelLayer {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/teamstarter_1.json";
    static constexpr const char* ROOT_NAME = "teamstarter_1.json";

    static StarterSelLayer* create();
    StarterSelLayer();

protected:
    int maximumOf(const MasterElement& master) const override;
    std::string fullKey(int maximum) const override;
    Confirm checkConfirm() override;
    void adoptCell(HeroBagElement* cell) override;
};
