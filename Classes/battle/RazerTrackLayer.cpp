/*
 * Runs the rune stroke demonstration. init builds the finger trail's particle and streak.
 * showTrack loops the particle along the points with a repeating move sequence. update keeps the
 * streak on the particle each frame so it draws the path behind it.
 */
#include "Classes/battle/RazerTrackLayer.h"

#include "Classes/core/CreateNode.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/gesture/RazerLayer.h"
#include "engine/actions/VeActionInstant.h"
#include "engine/actions/VeActionInterval.h"
#include "engine/actions/VeActionMove.h"
#include "engine/actions/VePointArray.h"
#include "engine/core/VeArray.h"
#include "engine/effects/VeMotionStreak.h"
#include "engine/particles/VeParticleSystemQuad.h"

RazerTrackLayer* RazerTrackLayer::create() { return createNode<RazerTrackLayer>(); }

bool RazerTrackLayer::init()
{
    if (!ve::VeLayer::init())
        return false;
    addRazerEffect(this, &m_pParticle, &m_pStreak);
    return true;
}

void RazerTrackLayer::onEnter()
{
    ve::VeLayer::onEnter();
    scheduleUpdate();
}

void RazerTrackLayer::onExit()
{
    unscheduleUpdate();
    ve::VeLayer::onExit();
}

void RazerTrackLayer::update(float)
{
    if (m_pStreak && m_pParticle)
        m_pStreak->setPosition(m_pParticle->getPosition());
}

bool RazerTrackLayer::showTrack(ve::VePointArray* points)
{
    const unsigned count = points ? points->count() : 0;
    // A null array counts as zero points and is refused.
    if (count < 2 || count > 4) {
        GAME_LOG("rune track of %u points refused: a track has two to four", count);
        return false;
    }
    if (!m_pParticle)
        return false;
    m_pParticle->setVisible(true);
    m_startPoint = points->getControlPointAtIndex(0);
    m_pParticle->setPosition(m_startPoint);
    // One pass always takes 1.5 s, shared evenly by its legs.
    const float leg = 1.5f / static_cast<float>(count - 1);
    ve::VeArray* pass = ve::VeArray::create();
    for (unsigned i = 1; i < count; ++i)
        pass->addObject(ve::VeMoveTo::create(leg, points->getControlPointAtIndex(i)));
    // Ending each pass here sends the particle straight back to the start instead of moving it
    // there.
    pass->addObject(ve::VeCallFunc::create(this, callfunc_selector(RazerTrackLayer::restartTrack)));
    m_pParticle->runAction(ve::VeRepeatForever::create(ve::VeSequence::createWithArray(pass)));
    return true;
}

void RazerTrackLayer::restartTrack()
{
    if (m_pParticle)
        m_pParticle->setPosition(m_startPoint);
    if (m_pStreak) {
        // The streak is cleared before it jumps, so no line is drawn from the last point back to
        // the first.
        m_pStreak->reset();
        m_pStreak->setPosition(m_startPoint);
    }
}
