/*
 * A hero's small blood bar: a background sprite with a fill sprite scaled along X, shown only
 * while a countdown window driven by showFor and each frame's update is open.
 */
#include "Classes/battle/UIRoleBloodLayer.h"

#include "Classes/core/CreateNode.h"
#include "engine/render/VeSprite.h"

UIRoleBloodLayer* UIRoleBloodLayer::create() { return createNode<UIRoleBloodLayer>(); }

bool UIRoleBloodLayer::init()
{
    if (!ve::VeLayer::init())
        return false;
    if (ve::VeSprite* background = ve::VeSprite::create("battle/ui/bloodbg.png"))
        addChild(background);
    m_pBlood = ve::VeSprite::create("battle/ui/blood.png");
    if (m_pBlood) {
        // Anchored at its left middle and 39 units left of centre, so scaling X shrinks the fill
        // toward that edge.
        m_pBlood->setAnchorPoint(ve::VePoint(0, 0.5f));
        m_pBlood->setPosition(ve::VePoint(-39, 0));
        addChild(m_pBlood);
    }
    scheduleUpdate();
    return true;
}

void UIRoleBloodLayer::setBloodRatio(float ratio)
{
    if (m_pBlood)
        m_pBlood->setScaleX(ratio);
}

float UIRoleBloodLayer::getBloodRatio() const { return m_pBlood ? m_pBlood->getScaleX() : 0.0f; }

void UIRoleBloodLayer::showFor(float from, float length)
{
    // A window that has closed starts afresh, so a later hit's bar waits for the hit too.
    if (m_fShowUntil <= 0) {
        m_fShowFrom = from;
        m_fShowUntil = from + length;
        return;
    }
    if (m_fShowFrom > from)
        m_fShowFrom = from;
    if (m_fShowUntil < from + length)
        m_fShowUntil = from + length;
}

void UIRoleBloodLayer::update(float dt)
{
    // Both ends count down together; for example, showFor(0.2, 1) followed by 0.3 s of frames
    // leaves from at -0.1 and until at 0.9, so the bar is visible.
    m_fShowFrom -= dt;
    m_fShowUntil -= dt;
    setVisible(m_fShowFrom < 0 && m_fShowUntil > 0);
}
