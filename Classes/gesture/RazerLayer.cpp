/*
 * Builds a flame emitter and a light streak as children of the layer and moves them with the
 * finger. beginTrail restarts both at the touch, moveTrail moves both, and endTrail hides the
 * emitter. While the layer is on stage, update keeps the streak on the emitter every frame. The
 * emitter is retained here on top of its parent's hold, and the destructor releases it.
 */
#include "Classes/gesture/RazerLayer.h"

#include "engine/effects/VeMotionStreak.h"
#include "engine/input/VeTouch.h"
#include "engine/particles/VeParticleSystemQuad.h"

void addRazerEffect(ve::VeLayer* layer, ve::VeParticleSystemQuad** particle, ve::VeMotionStreak** streak)
{
    *streak = ve::VeMotionStreak::create(1.0f, 4.0f, 32.0f, ve::VeColor3B{255, 255, 255}, "effect/fire.png");
    // Each effect is added only when it was made; otherwise its out-pointer carries null.
    if (*streak)
        layer->addChild(*streak, 1000);
    *particle = ve::VeParticleSystemQuad::create("effect/sslz.plist");
    if (*particle) {
        (*particle)->setPosition(ve::VePoint(312, 300));
        // Relative: living flames stay where they were born while the emitter moves on.
        (*particle)->setPositionType(1);
        (*particle)->setVisible(false);
        layer->addChild(*particle, 1000);
    }
}

RazerLayer::~RazerLayer()
{
    // Balances the retain taken in init.
    if (m_pParticle)
        m_pParticle->release();
}

RazerLayer* RazerLayer::create()
{
    auto* layer = new RazerLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

bool RazerLayer::init()
{
    if (!ve::VeLayer::init())
        return false;
    addRazerEffect(this, &m_pParticle, &m_pStreak);
    if (m_pParticle)
        m_pParticle->retain();
    return true;
}

void RazerLayer::onEnter()
{
    ve::VeLayer::onEnter();
    // update runs only between onEnter and onExit.
    scheduleUpdate();
}

void RazerLayer::onExit()
{
    unscheduleUpdate();
    ve::VeLayer::onExit();
}

void RazerLayer::update(float)
{
    // Both must exist; with either missing, only the touch handlers move the streak.
    if (m_pStreak && m_pParticle)
        m_pStreak->setPosition(m_pParticle->getPosition());
}

void RazerLayer::beginTrail(ve::VeTouch* touch)
{
    const ve::VePoint at = touch->getLocation();
    // A new stroke never joins the last one.
    if (m_pStreak) {
        m_pStreak->reset();
        m_pStreak->setPosition(at);
    }
    if (m_pParticle) {
        // Restarts emission so that each new stroke begins with fresh flames.
        m_pParticle->resetSystem();
        m_pParticle->setPosition(at);
        m_pParticle->setVisible(true);
    }
}

void RazerLayer::moveTrail(ve::VeTouch* touch)
{
    const ve::VePoint at = touch->getLocation();
    if (m_pParticle) {
        m_pParticle->setPosition(at);
        m_pParticle->setVisible(true);
    }
    if (m_pStreak)
        m_pStreak->setPosition(at);
}

void RazerLayer::endTrail(ve::VeTouch*)
{
    // Only the emitter is hidden; the streak is left as it is.
    if (m_pParticle)
        m_pParticle->setVisible(false);
}
