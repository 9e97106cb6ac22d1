#pragma once
// The result of a sweep: the checkpoint's scene behind the battle settlement panel with the
// prizes, coins and experience the server granted, the player's captain and experience bar, and
// the victory picture. Its button tells the checkpoint list, which removes it on its next frame.
#include "cscommon/msg/PlayerRecordWrapers.h"
#include "engine/layers/VeLayer.h"

class SelGuankaDetailLayer;
class SettlementPanel;

class SaoDangLayer : public ve::VeLayer {
public:
    static constexpr int Z_VICTORY_BANNER = 1000;

    // Null when the panel cannot be built (logged).
    static SaoDangLayer* create(SelGuankaDetailLayer* owner, const PBBattlePrizeWraper& prize);
    bool init(SelGuankaDetailLayer* owner, const PBBattlePrizeWraper& prize);

    SettlementPanel* getPanel() const { return m_pPanel; }

private:
    using VeLayer::init;

    SelGuankaDetailLayer* m_pOwner = nullptr;   // outlives the pop-up
    SettlementPanel* m_pPanel = nullptr;
};
