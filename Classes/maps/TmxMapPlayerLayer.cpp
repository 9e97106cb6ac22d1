/*
 * Moves the figure one frame at a time along a deque of points, starting from where it stands.
 * walkPath fills the deque with the figure's position and the centres of the route's cells. update
 * then moves the first point toward the second by dt × SPEED, drops it once reached, places the
 * layer there and has the map re-centre. The facing is chosen only on the first step of each
 * segment. The layer must be on stage, since only then is update scheduled.
 */
#include "Classes/maps/TmxMapPlayerLayer.h"

#include "Classes/core/CreateNode.h"
#include "Classes/maps/ActionSprite.h"
#include "Classes/maps/TmxMapLayer.h"

#include <cmath>

TmxMapPlayerLayer* TmxMapPlayerLayer::create(TmxMapLayer* map) { return createNode<TmxMapPlayerLayer>(map); }

bool TmxMapPlayerLayer::init(TmxMapLayer* map)
{
    if (!VeLayer::init())
        return false;
    m_pMap = map;
    m_bMoving = false;
    m_bSegmentStarted = false;
    m_pSprite = ActionSprite::create(0);
    if (!m_pSprite)
        return false;
    addChild(m_pSprite);
    return true;
}

void TmxMapPlayerLayer::onEnter()
{
    VeLayer::onEnter();
    scheduleUpdate();
}

void TmxMapPlayerLayer::onExit()
{
    unscheduleUpdate();
    VeLayer::onExit();
}

void TmxMapPlayerLayer::walkPath(const std::vector<CellIndex>& path)
{
    m_bSegmentStarted = false;
    m_bMoving = false;
    m_path.clear();
    m_path.push_back(getPosition());
    for (const CellIndex& cell : path)
        m_path.push_back(m_pMap->cellToPosition(cell));
    // Stopped between the centre of its cell and the next point of the route, the figure goes
    // on forward rather than back to that centre first.
    if (m_path.size() >= 3) {
        // Example: p0 (150,0), p1 (100,0), p2 (200,0) gives (50)·(50) > 0, so p1 goes and the
        // figure walks straight on to 200.
        const ve::VePoint& p0 = m_path[0];
        const ve::VePoint& p1 = m_path[1];
        const ve::VePoint& p2 = m_path[2];
        if ((p0.x - p1.x) * (p2.x - p0.x) > 0 || (p0.y - p1.y) * (p2.y - p0.y) > 0)
            m_path.erase(m_path.begin() + 1);
    }
}

void TmxMapPlayerLayer::stopWalk() { m_path.clear(); }

void TmxMapPlayerLayer::update(float dt)
{
    // With fewer than two points there is nothing left to reach.
    if (m_path.size() < 2) {
        m_pSprite->playStand();
        m_bSegmentStarted = false;
        return;
    }
    // At 60 frames a second, 1/60 × 200 ≈ 3.3 points a frame, so a 107-point cell takes about 32
    // frames.
    const float step = dt * SPEED;
    // A zero dt moves nothing but still places the figure and re-centres the map.
    if (step > 0) {
        ve::VePoint& from = m_path[0];
        const ve::VePoint& to = m_path[1];
        const float dx = to.x - from.x;
        const float dy = to.y - from.y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        if (distance > step) {
            const ve::VePoint before = getPosition();
            from = ve::VePoint(from.x + dx * step / distance, from.y + dy * step / distance);
            m_bMoving = true;
            updateFacing(before, from);
            m_bSegmentStarted = true;
        } else {
            // The rest of this frame's step is dropped: the figure lands on the point exactly.
            m_bSegmentStarted = false;
            m_bMoving = false;
            // Popping the reached start makes the target the new [0], so setPosition below lands
            // on it.
            m_path.pop_front();
        }
    }
    setPosition(m_path[0]);
    m_pMap->centreOnPlayer();
}

void TmxMapPlayerLayer::updateFacing(const ve::VePoint& from, const ve::VePoint& to)
{
    // Runs only on a segment's first step; later steps keep the facing.
    if (!m_bMoving || m_bSegmentStarted)
        return;
    const int dx = static_cast<int>(from.x - to.x);
    if (dx < 0)
        m_pSprite->setDirection(ActionSprite::DIRECTION_RIGHT);
    else if (dx > 0)
        m_pSprite->setDirection(ActionSprite::DIRECTION_LEFT);
    // The vertical test comes last, so on a diagonal the up or down facing wins. The int casts
    // treat differences under one point as none.
    const int dy = static_cast<int>(from.y - to.y);
    if (dy < 0)
        m_pSprite->setDirection(ActionSprite::DIRECTION_UP);
    else if (dy > 0)
        m_pSprite->setDirection(ActionSprite::DIRECTION_DOWN);
}
