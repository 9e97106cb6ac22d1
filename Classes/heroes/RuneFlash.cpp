/*
 * Owns at most one flash armature at a time. play first removes any earlier flash, registers the
 * export file, creates the armature by NAME, and starts its first animation at a fixed point. It
 * also sends the flash's frame events to the caller's handler before adding the flash to the
 * owner. remove detaches the flash but keeps it alive until the frame ends.
 */
#include "Classes/heroes/RuneFlash.h"

#include "Classes/core/GameLogLayer.h"
#include "engine/armature/VeArmature.h"
#include "engine/armature/VeArmatureDataManager.h"

bool RuneFlash::play(ve::VeNode* owner, ve::VeObject* target, ve::extension::SEL_FrameEventCallFunc handler)
{
    remove();
    ve::extension::VeArmatureDataManager::instance()->addArmatureFile(FILE);
    m_pArmature = ve::extension::VeArmature::create(NAME);
    // On failure the pointer stays null, so isShown answers false.
    if (!m_pArmature) {
        GAME_LOG("armature %s of %s is missing; the success is told without it", NAME, FILE);
        return false;
    }
    m_pArmature->getAnimation()->playWithIndex(0);
    m_pArmature->setPosition(ve::VePoint(192, 435));
    // The handler is set before the flash joins the owner, so no frame event is missed.
    m_pArmature->getAnimation()->setFrameEventCallFunc(target, handler);
    owner->addChild(m_pArmature, Z_ORDER);
    return true;
}

void RuneFlash::remove()
{
    if (!m_pArmature)
        return;
    // The flash may be the one reporting its end right now: it lives until the frame is over.
    m_pArmature->retain();
    m_pArmature->removeFromParentAndCleanup(true);
    m_pArmature->autorelease();
    // After this, a second remove does nothing.
    m_pArmature = nullptr;
}
