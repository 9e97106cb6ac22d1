/*
 * Builds the player's figure on the map. init loads the armature file, picks the boy or girl
 * movements from the player's sex, starts the downward standing movement, and hangs the armature
 * (with a shadow behind it) on a holder node. setDirection and playStand both go through
 * playMovement, which builds the movement name from the sex prefix, a direction word and an
 * optional "_stand" suffix.
 */
#include "Classes/maps/ActionSprite.h"

#include "Classes/core/CreateNode.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/LogicPlayer.h"
#include "engine/armature/VeArmature.h"
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/armature/VeArmatureDataManager.h"

#include <string>

ActionSprite* ActionSprite::create(int) { return createNode<ActionSprite>(); }

bool ActionSprite::init()
{
    if (!VeSprite::init())
        return false;
    setAnchorPoint(ve::VePoint(0.5f, 0.0f));
    ve::extension::VeArmatureDataManager::instance()->addArmatureFile(ARMATURE_FILE);
    // Any sex value other than 1 gives the girl's movements.
    m_bGirl = LogicPlayer::instance().getSex() != 1;
    m_pArmature = ve::extension::VeArmature::create(ARMATURE_NAME);
    if (!m_pArmature) {
        GAME_LOG("map figure: armature %s of %s is missing", ARMATURE_NAME, ARMATURE_FILE);
        // Still returns true without an armature: the figure joins the map showing nothing, and
        // playMovement then does nothing.
        return true;
    }
    m_pArmature->getAnimation()->play(m_bGirl ? "girl_down_stand" : "boy_down_stand", -1, -1, -1, 10000);
    m_pArmature->setAnchorPoint(ve::VePoint(0.5f, 0.2f));
    if (ve::VeSprite* shadow = ve::VeSprite::create(SHADOW_FILE)) {
        shadow->setPosition(ve::VePoint(0, -80));
        shadow->setScale(0.5f);
        m_pArmature->addChild(shadow, -1);
    }
    ve::VeNode* holder = ve::VeNode::create();
    addChild(holder, 3);
    holder->addChild(m_pArmature);
    return true;
}

void ActionSprite::playMovement(int direction, bool walking)
{
    if (!m_pArmature)
        return;
    const char* way = nullptr;
    switch (direction) {
    case DIRECTION_UP: way = "up"; break;
    case DIRECTION_DOWN: way = "down"; break;
    case DIRECTION_LEFT:
    case DIRECTION_RIGHT:
        way = "left";
        // The sideways movements exist only once; a horizontal scale of -1 mirrors them for left.
        m_pArmature->setScaleX(direction == DIRECTION_LEFT ? -1.0f : 1.0f);
        break;
    default: return;
    }
    // For example, a standing girl facing right plays "girl_left_stand".
    const std::string movement = std::string(m_bGirl ? "girl_" : "boy_") + way + (walking ? "" : "_stand");
    m_pArmature->getAnimation()->play(movement.c_str(), -1, -1, -1, 10000);
}

void ActionSprite::setDirection(int direction)
{
    m_nDirection = direction;
    playMovement(direction, true);
}

void ActionSprite::playStand() { playMovement(m_nDirection, false); }
