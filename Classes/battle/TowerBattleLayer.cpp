#include "Classes/battle/TowerBattleLayer.h"

#include "engine/label/VeLabelTTF.h"
#include "engine/menu/VeMenu.h"
#include "engine/menu/VeMenuItem.h"

#include <string>

namespace {
const char* const kFont = "DejaVu Sans";

ve::VeMenuItemSprite* choice(const char* caption, ve::VeObject* target, ve::SEL_MenuHandler handler)
{
    ve::VeLabelTTF* normal = ve::VeLabelTTF::createWithFont(caption, kFont, 40);
    ve::VeLabelTTF* pressed = ve::VeLabelTTF::createWithFont(caption, kFont, 40);
    if (!normal || !pressed)
        return nullptr;
    pressed->setColor(ve::VeColor3B{255, 216, 133});
    return ve::VeMenuItemSprite::create(normal, pressed, target, handler);
}
} // namespace

TowerBattleLayer* TowerBattleLayer::create(BattleState state, int contextId, int level, int monster)
{
    auto* layer = new TowerBattleLayer();
    if (layer->init(std::move(state), contextId, level, monster)) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

bool TowerBattleLayer::init(BattleState, int contextId, int level, int monster)
{
    if (!VeLayer::init())
        return false;
    m_nContextId = contextId;
    m_nLevel = level;
    m_nMonster = monster;
    addChild(ve::VeLayerColor::create(ve::_veColor4B{36, 20, 24, 255}));
    const std::string title = "TowerBattleLayer (not built yet)";
    const std::string fight = "context " + std::to_string(contextId) + ", level " + std::to_string(level) +
                              ", monster " + std::to_string(monster);
    float y = 420;
    for (const std::string& line : {title, fight}) {
        if (ve::VeLabelTTF* label = ve::VeLabelTTF::createWithFont(line.c_str(), kFont, 32)) {
            label->setPosition(ve::VePoint(512, y));
            addChild(label, 1);
        }
        y -= 60;
    }
    ve::VeMenuItemSprite* won = choice(WON_CAPTION, this, menu_selector(TowerBattleLayer::menuWonEvent));
    ve::VeMenuItemSprite* lost = choice(LOST_CAPTION, this, menu_selector(TowerBattleLayer::menuLostEvent));
    ve::VeMenu* menu = ve::VeMenu::create();
    if (!won || !lost || !menu)
        return false;
    won->setPosition(ve::VePoint(-150, -120));
    lost->setPosition(ve::VePoint(150, -120));
    menu->addChild(won);
    menu->addChild(lost);
    addChild(menu, 1);
    return true;
}

void TowerBattleLayer::menuWonEvent(ve::VeObject*) { close(true); }

void TowerBattleLayer::menuLostEvent(ve::VeObject*) { close(false); }

void TowerBattleLayer::close(bool won)
{
    if (m_bClosed)
        return;
    m_bWon = won;
    m_bClosed = true;
}
