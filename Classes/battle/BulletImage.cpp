/*
 * Flies a skill's projectile image. fire() hides it and waits out the delay. Then straightStart or
 * curvedStart turns the image, anchors its trailing end and starts a move or bezier action towards
 * the shortened end point. update() counts the flight time, keeps turning a curved flight and
 * removes the image when the time is up. Elapsed time only starts counting once the flight begins,
 * so the delay is not part of the duration.
 */
#include "Classes/battle/BulletImage.h"
#include "Classes/core/CreateNode.h"

#include <cmath>

#include "engine/actions/VeActionInstant.h"
#include "engine/actions/VeActionInterval.h"
#include "engine/actions/VeActionMove.h"

namespace {
// Degrees per radian.
constexpr float kDegrees = 57.29578f;

// The slope angle of a leg in radians, always within -90..90 degrees whatever the direction
// of travel. A vertical leg turns the image upright or downright instead of dividing by
// zero, and a leg of no length leaves it unturned.
float slope(const ve::VePoint& from, const ve::VePoint& to)
{
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    if (dx == 0)
        return dy == 0 ? 0.0f : (dy > 0 ? 1.5707963f : -1.5707963f);
    return std::atan(dy / dx);
}

// Degrees taken back to radians the way the turn was stored.
float radiansOf(float degrees) { return degrees / 360.0f * 2.0f * 3.1415926f; }
} // namespace

BulletImage* BulletImage::create() { return createNode<BulletImage>(); }

bool BulletImage::init()
{
    if (!ve::ui::ImageView::init())
        return false;
    m_lastPos = ve::VePoint();
    m_targetPoint = ve::VePoint();
    m_controlPoint = ve::VePoint();
    m_nFlyType = 0;
    m_fElapsed = 0;
    m_fDuration = 1.0f;
    m_fDelay = 0;
    m_bFlying = false;
    return true;
}

void BulletImage::onEnter()
{
    ve::ui::ImageView::onEnter();
    scheduleUpdate();
}

void BulletImage::onExit()
{
    unscheduleUpdate();
    ve::ui::ImageView::onExit();
}

void BulletImage::fire()
{
    // Type 1 flies a curve and type 0 a straight line. Any other type returns before hiding, so
    // the image stays where it is and never flies.
    ve::SEL_CallFunc start = nullptr;
    if (m_nFlyType == 1)
        start = callfunc_selector(BulletImage::curvedStart);
    else if (m_nFlyType == 0)
        start = callfunc_selector(BulletImage::straightStart);
    else
        return;
    setVisible(false);
    runAction(ve::VeSequence::create(ve::VeDelayTime::create(m_fDelay), ve::VeCallFunc::create(this, start), nullptr));
}

void BulletImage::straightStart()
{
    setVisible(true);
    const float length = getContentSize().width * getScaleX();
    const ve::VePoint from = getPosition();
    ve::VePoint to = m_targetPoint;
    const float degrees = slope(from, to) * kDegrees;
    setRotation(-degrees);
    const float a = radiansOf(degrees);
    // Example: from (0,0) to (100,100) with an image 28.28 wide gives 45 degrees and ox = oy = 20,
    // so the end becomes (80,80) and the tip, not the tail, reaches the target.
    const float ox = std::fabs(length * std::cos(a));
    const float oy = std::fabs(length * std::sin(a));
    // Moving right, the tail is the left edge. Moving left, the image is mirrored and anchored at
    // its right edge. In both cases the end point moves back towards the start on both axes.
    if (to.x > from.x) {
        setFlipX(false);
        setAnchorPoint(ve::VePoint(0, 0.5f));
        to.x -= ox;
        to.y += from.y < to.y ? -oy : oy;
    } else {
        setFlipX(true);
        setAnchorPoint(ve::VePoint(1, 0.5f));
        to.x += ox;
        to.y += from.y > to.y ? oy : -oy;
    }
    m_targetPoint = to;
    runAction(ve::VeMoveTo::create(m_fDuration, to));
    m_fElapsed = 0;
    m_bFlying = true;
}

void BulletImage::curvedStart()
{
    setVisible(true);
    const float length = getContentSize().width * getScaleX();
    const ve::VePoint from = getPosition();
    ve::VePoint to = m_targetPoint;
    // The start turn follows the leg to the control point. The end offset follows the leg from the
    // control point to the target, the direction the image has when it lands.
    const float first = slope(from, m_controlPoint);
    const float last = slope(m_controlPoint, to);
    setRotation(-(first * kDegrees));
    const double a2 = radiansOf(last * kDegrees);
    const double ox = length * std::fabs(std::cos(a2));
    const double oy = length * std::fabs(std::sin(a2));
    if (to.x > from.x) {
        setFlipX(false);
        setAnchorPoint(ve::VePoint(0, 0.5f));
        to.x = static_cast<float>(to.x - ox);
    } else {
        setFlipX(true);
        setAnchorPoint(ve::VePoint(1, 0.5f));
        to.x = static_cast<float>(to.x + ox);
    }
    // The control point lies above both ends, so the tail moves up towards it.
    to.y = static_cast<float>(to.y + oy);
    m_targetPoint = to;
    ve::veBezierConfig curve;
    curve.endPosition = to;
    curve.controlPoint_1 = m_controlPoint;
    curve.controlPoint_2 = to;
    runAction(ve::VeBezierTo::create(m_fDuration, curve));
    // turnAlongCurve measures each frame's movement from this point.
    m_lastPos = getPosition();
    m_fElapsed = 0;
    m_bFlying = true;
}

void BulletImage::turnAlongCurve()
{
    const ve::VePoint p = getPosition();
    const double dy = p.y - m_lastPos.y;
    const double dx = p.x - m_lastPos.x;
    // A frame that moved only one way keeps the last turn.
    if (dy == 0 || dx == 0)
        return;
    // The angle is cut to whole degrees before it is applied.
    setRotation(-static_cast<float>(static_cast<int>(std::atan(dy / dx) * kDegrees)));
    m_lastPos = p;
}

void BulletImage::update(float dt)
{
    if (!m_bFlying)
        return;
    // Both types count the same duration given to the move action, so the image is removed as its
    // move ends.
    m_fElapsed += dt;
    if (m_nFlyType == 1)
        turnAlongCurve();
    if (m_fElapsed >= m_fDuration) {
        m_bFlying = false;
        removeFromParentAndCleanup(true);
    }
}
