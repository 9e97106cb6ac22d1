#pragma once
// Walks the player's figure along a path of map cells at a constant speed, one straight
// segment at a time, choosing the figure's facing once at the start of each segment and
// keeping the map centred on it. The layer's own position is the figure's position on the map.
#include "Classes/maps/CellGrid.h"
#include "engine/layers/VeLayer.h"

#include <deque>
#include <vector>

class ActionSprite;
class TmxMapLayer;

class TmxMapPlayerLayer : public ve::VeLayer {
public:
    static constexpr float SPEED = 200.0f;  // points per second

    static TmxMapPlayerLayer* create(TmxMapLayer* map);

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    using VeLayer::init;
    virtual bool init(TmxMapLayer* map);

    // Walks from where the figure stands through the centres of the cells, the first being the
    // cell it stands in. An empty path leaves it standing.
    void walkPath(const std::vector<CellIndex>& path);
    // The figure stops where it is and stands from the next frame on.
    void stopWalk();

    ActionSprite* getSprite() const { return m_pSprite; }
    bool isWalking() const { return m_path.size() >= 2; }

private:
    void updateFacing(const ve::VePoint& from, const ve::VePoint& to);

    ActionSprite* m_pSprite = nullptr;
    TmxMapLayer* m_pMap = nullptr;  // the map holds this layer
    std::deque<ve::VePoint> m_path;  // [0] where the figure is, then the points still to reach
    bool m_bMoving = false;
    bool m_bSegmentStarted = false;
};
