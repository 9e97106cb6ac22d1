#pragma once
// The small blood bar that follows one hero on the battle field: a fill that grows to the
// right from the background's left edge, shown only inside a window of time that hits
// widen and the frames close.
#include "engine/layers/VeLayer.h"

namespace ve {
class VeSprite;
}

class UIRoleBloodLayer : public ve::VeLayer {
public:
    static UIRoleBloodLayer* create();

    void update(float dt) override;
    bool init() override;

    // Current life over full life; 0 empties the bar.
    void setBloodRatio(float ratio);
    // Widens the open window so that it covers from..from + length seconds from now (never
    // narrowing it); a window that has closed is replaced by that span.
    void showFor(float from, float length);

    float getBloodRatio() const;

private:
    ve::VeSprite* m_pBlood = nullptr;
    float m_fShowFrom = 0;
    float m_fShowUntil = 0;
};
