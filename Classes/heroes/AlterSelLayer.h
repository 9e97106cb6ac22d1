#pragma once
// The alternate picker: the four heroes one battle array keeps in reserve behind its starters.
// The array is sent whatever it holds; starters, captain and runes go back as they were read.
#include "Classes/heroes/HeroGroupSelLayer.h"

class AlterSelLayer : public HeroGroupSelLayer {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/teamalter_1.json";
    static constexpr const char* ROOT_NAME = "teamalter_1.json";

    static AlterSelLayer* create();
    AlterSelLayer();

protected:
    int maximumOf(const MasterElement& master) const override;
    std::string fullKey(int maximum) const override;
    void adoptCell(HeroBagElement* cell) override;
};
