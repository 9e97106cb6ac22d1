#pragma once
// The battle HUD: both sides' life bars and stone counts, the rounds left, both sides'
// waiting backups, the skip button, a button that only greys itself out, the rune tutorial's
// finger image and the player's rune bar. It hands the battle field the screen positions of
// the twelve hero places, which the layout marks with placeholder images. It reads the
// running battle and never changes it; its only say in the battle is the skip flag.
#include <vector>

#include "cscommon/battle/BattleLogic.h"
#include "engine/layers/VeLayer.h"
#include "engine/ui/Widget.h"

class UIFuwenLayer;

namespace ve {
class VeLabelBMFont;
namespace ui {
class ImageView;
class Label;
class LoadingBar;
class TouchGroup;
} // namespace ui
} // namespace ve

class UIBattleLayer : public ve::VeLayer {
public:
    // Null when the layout cannot be read or lacks a widget the HUD needs (logged).
    static UIBattleLayer* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    std::vector<ve::VePoint> getLeftPositions() const { return m_vLeftPositions; }
    std::vector<ve::VePoint> getRightPositions() const { return m_vRightPositions; }
    GestureGenerator* getGestureGenerator() const;
    UIFuwenLayer* getRuneBar() const { return m_pRuneBar; }
    bool isSkip() const { return m_bSkip; }
    void setGuideVisible(bool visible);

    // The refresh run every 0.2 s while on stage.
    void refresh(float dt);

    // A life bar's percent: the side's life now against its life at the start, in whole
    // percent; a side that started with no life shows 0.
    static int lifePercent(int life, float lifeAtStart);
    // The round label's pulse swells it to this scale.
    static constexpr float ROUND_PULSE_SCALE = 2.0f;
    // Where the round label stands: its layout place, lowered where the pulse would carry the
    // label's top (a label of `labelHeight`, centred) past the window's top edge.
    static ve::VePoint roundLabelPoint(const ve::VePoint& place, float labelHeight, float windowHeight);
    // The small head picture beside a HEAD path: "s_" after its first "/".
    static std::string smallHeadPicture(const std::string& head);

    int getRoundsLeft() const { return m_nRoundsLeft; }
    ve::VeLabelBMFont* getRoundLabel() const { return m_pRoundLabel; }
    ve::ui::Widget* getBackupSlot(bool left, int slot) const;

private:
    void fillBackupSlots(ve::ui::ImageView* const (&slots)[4],
                         const std::vector<BattleLogic::BackServantData>& backups);
    void retireBackups(ve::ui::ImageView* (&slots)[4], const std::vector<BattleLogic::BackServantData>& backups);
    void onSecondButton(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onSkipButton(ve::VeObject* sender, ve::ui::TouchEventType type);

    BattleLogic* m_pBattleLogic = nullptr;
    UIFuwenLayer* m_pRuneBar = nullptr;
    ve::ui::Label* m_pStoneLabels[8] = {};
    std::vector<ve::VePoint> m_vLeftPositions;
    std::vector<ve::VePoint> m_vRightPositions;
    std::vector<ve::ui::Widget*> m_vRunePanels;
    ve::ui::LoadingBar* m_pLeftLifeBar = nullptr;
    ve::ui::LoadingBar* m_pRightLifeBar = nullptr;
    float m_fLeftLifeStart = 0;
    float m_fRightLifeStart = 0;
    bool m_bSkip = false;
    ve::VeLabelBMFont* m_pRoundLabel = nullptr;
    ve::ui::ImageView* m_pLeftBackupSlots[4] = {};
    ve::ui::ImageView* m_pRightBackupSlots[4] = {};
    int m_nRoundsLeft = 0;
    ve::ui::ImageView* m_pGuideImage = nullptr;
};
