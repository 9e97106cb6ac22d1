#pragma once
// Stands in for the host of one tower or ladder fight until the real host exists: it names
// itself and the fight it was given, and lets the player (or a script) end the fight as won or
// lost; it then reports its result closed, as the real host does once its settlement panel is
// closed. It has no battle field layer.
#include "cscommon/battle/BattleState.h"
#include "engine/layers/VeLayer.h"

class BattleFieldLayer;

class TowerBattleLayer : public ve::VeLayer {
public:
    // The captions of the two choices.
    static constexpr const char* WON_CAPTION = "Won";
    static constexpr const char* LOST_CAPTION = "Lost";

    static TowerBattleLayer* create(BattleState state, int contextId, int level, int monster);

    using VeLayer::init;
    virtual bool init(BattleState state, int contextId, int level, int monster);

    BattleFieldLayer* getFielfLayer() const { return nullptr; }
    bool isResultClosed() const { return m_bClosed; }
    bool isWon() const { return m_bWon; }

    int getContextId() const { return m_nContextId; }
    int getLevel() const { return m_nLevel; }
    int getMonster() const { return m_nMonster; }

    void menuWonEvent(ve::VeObject* sender);
    void menuLostEvent(ve::VeObject* sender);

private:
    void close(bool won);

    int m_nContextId = 0;
    int m_nLevel = 0;
    int m_nMonster = 0;
    bool m_bWon = false;
    bool m_bClosed = false;
};
