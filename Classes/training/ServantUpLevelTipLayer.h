#pragma once
// The result of a level-up: the experience gained, the bar at the new level, and (when a level
// was gained) the life and attack added.
#include "Classes/common/TipDialog.h"
#include "engine/ui/TouchGroup.h"

class ServantUpLevelUILayer;

class ServantUpLevelTipLayer : public ve::ui::TouchGroup, public TipDialog {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/servantupleveltiplayer.json";
    static constexpr int KIND_LEVEL = 0;
    static constexpr int KIND_EXP = 1;

    static ServantUpLevelTipLayer* create(int packIndex, int kind, ServantUpLevelUILayer* owner);
    bool init(int packIndex, int kind, ServantUpLevelUILayer* owner);

    void menuEventClose(ve::VeObject* sender, ve::ui::TouchEventType type);

private:
    using TouchGroup::init;
};
