#pragma once
// The player's rune bar during a battle, and the player's side's rune source. It shows the
// four runes taken into battle in the HUD's four rune panels, keeps each rune's cost and
// affordability hint in step with the left side's stones every frame, owns the gesture
// layer that recognises strokes, and turns a recognised stroke into ready marks on the
// affordable runes of the drawn sign. The battle logic consumes one mark per gesture phase.
#include <vector>

#include "cscommon/battle/GestureGenerator.h"
#include "cscommon/table/RuneTable.h"
#include "engine/layers/VeLayer.h"

class BattleLogic;
class GestureLayer;

namespace ve::ui {
class Label;
}

namespace ve {
namespace extension {
class VeArmature;
}
namespace ui {
class Widget;
}
} // namespace ve

class UIFuwenLayer : public ve::VeLayer, public GestureGenerator {
public:
    struct RuneData {
        ve::extension::VeArmature* hintArmature = nullptr;  // null for an empty entry
        RuneElement element;
        bool ready = false;
        bool affordable = false;
    };

    static UIFuwenLayer* create(std::vector<ve::ui::Widget*> panels);

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    virtual bool init(std::vector<ve::ui::Widget*> panels);
    // The index of the marked rune the side casts now, or -1. A mark whose rune the stones
    // no longer pay is dropped, so the logic is only ever handed a rune it can pay.
    int castRune(const std::vector<int>& stones, const std::vector<RuneElement>& runes) override;

    // The frame's work, in two halves: the entries' affordability, cost labels and hints
    // from the side's stones, then the marks of a recognised stroke's sign (below 1: none).
    void refresh(const std::vector<int>& stones);
    void takeStroke(int sign);

    // True from the update that took a matched stroke which marked an affordable rune until
    // the next update that takes no matched stroke.
    bool m_bGestureMatched = false;

    const std::vector<RuneData>& getRuneData() const { return m_vRuneData; }
    ve::ui::Label* getCostLabel(int index) const { return m_vCostLabels.at(static_cast<size_t>(index)); }
    GestureLayer* getGestureLayer() const { return m_pGestureLayer; }

private:
    using ve::VeLayer::init;
    void fillEntries(const std::vector<RuneElement>& runes);

    std::vector<RuneData> m_vRuneData;
    GestureLayer* m_pGestureLayer = nullptr;
    BattleLogic* m_pBattleLogic = nullptr;
    std::vector<ve::ui::Widget*> m_vRunePanels;
    std::vector<ve::ui::Label*> m_vCostLabels;  // "Label_fuwenNum" n of each panel, or null
};
