#pragma once
// One flying projectile of a skill: an image that waits hidden for its delay, then flies
// from where it stands to its target, straight or along a curve, turned along its flight,
// and removes itself when the flight time is over. Anchored at its tail, so the end point is
// moved back by the image's length to put its tip on the target.
#include "engine/ui/ImageView.h"

class BulletImage : public ve::ui::ImageView {
public:
    static BulletImage* create();

    void update(float dt) override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void setFlyType(int type) { m_nFlyType = type; }
    void setDuration(float seconds) { m_fDuration = seconds; }
    void setDelay(float seconds) { m_fDelay = seconds; }
    void setControlPoint(const ve::VePoint& point) { m_controlPoint = point; }
    void setTargetPoint(const ve::VePoint& point) { m_targetPoint = point; }
    void fire();

    // The end of the flight (moved back by the image's length once the flight started).
    const ve::VePoint& getTargetPoint() const { return m_targetPoint; }
    bool isFlying() const { return m_bFlying; }

private:
    void straightStart();
    void curvedStart();
    void turnAlongCurve();

    ve::VePoint m_lastPos;
    ve::VePoint m_targetPoint;
    ve::VePoint m_controlPoint;
    int m_nFlyType = 0;
    float m_fElapsed = 0;
    float m_fDuration = 1.0f;
    float m_fDelay = 0;
    bool m_bFlying = false;
};
