#pragma once
// A checkpoint map of the trial tower or the challenge ladder: a tile map of 107-point cells
// under a fog that lifts around the player, with monsters and teleport gates on cells. A tap
// walks the player's figure to the tapped cell; ten times a second the map looks at the cell
// under the figure: a monster starts a fight in the tower battle host, a teleport moves the
// figure (or opens another map) once no monster can be reached from it.
//
// Map files and table rows are data: a map whose file cannot be read or lacks its tile layer
// "map1" or object group "obj1", or whose start cell lies outside it, does not open (create()
// answers null, logged); an object or a table row naming a cell outside the map, a teleport
// without its portal.csv row or a monster without its place in the cell-map index is logged
// with its file and row and left out.
#include "Classes/maps/CellGrid.h"
#include "cscommon/battle/BattleState.h"
#include "cscommon/table/CellMapTable.h"
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/layers/VeLayer.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ve {
class VeTexture2D;
class VeTMXLayer;
class VeTMXObjectGroup;
class VeTMXTiledMap;
namespace extension {
class VeArmature;
} // namespace extension
} // namespace ve

class TmxMapPlayerLayer;
class TowerBattleLayer;
class UITipLayer;

class TmxMapLayer : public ve::VeLayer {
public:
    using Callback = std::function<void(ve::VeNode*)>;

    static constexpr int CELL_SIZE = 107;
    static constexpr int FOG_PER_CELL = 4;
    static constexpr int FOG_RADIUS = 8;
    static constexpr unsigned char FOG_ALPHA = 224;
    static constexpr float TICK_INTERVAL = 0.1f;
    static constexpr float MONSTER_SCALE = 0.6f;
    static constexpr int TAG_FOG = 2;
    static constexpr int TAG_TAP_MARKER = 10010;
    static constexpr int Z_MAP = 0;
    static constexpr int Z_MONSTERS = 1;
    static constexpr int Z_FOG = 2;
    static constexpr int Z_TAP_MARKERS = 50;
    static constexpr int Z_PLAYER = 100;
    // Monsters numbered this high or higher never count as beaten: the mask has 16 bits.
    static constexpr int MASK_BITS = 16;
    static constexpr int STAMINA_OPTION = 8;
    // The money bar covers the window's top and the back button its bottom-left corner: the map
    // scrolls this far past its top and bottom edges, so a figure in the top row stands clear
    // below the bar (whose 57 points and a figure's rise above its cell take 93) and one in the
    // bottom row clear above the button (78 points).
    static constexpr float TOP_CLEARANCE = 100;
    // The map is drawn only below the money bar's lower edge: rows scrolled past the top go out
    // of sight there rather than standing half hidden behind the bar.
    static constexpr float BAR_HEIGHT = 57;
    // The map's place among the touch delegates: behind the layers of priority 0.
    static constexpr int TOUCH_PRIORITY = 1;
    static constexpr float BOTTOM_CLEARANCE = 84;

    // `beatenMask` bit i: monster i of this map is already beaten. `monsterIndex` -1 starts at
    // the map's start cell, otherwise on that monster's cell.
    static TmxMapLayer* create(int context, unsigned mapId, std::uint16_t beatenMask, int monsterIndex,
                               Callback onBack, Callback onCleared);
    ~TmxMapLayer() override;

    void onEnter() override;
    void onExit() override;
    bool touchBegan(ve::VeTouch* touch, ve::VeEvent* event) override;
    // Every press while no battle is on.
    void pressPlaces(ve::VePressPlaces& places) override;
    void touchEnded(ve::VeTouch* touch, ve::VeEvent* event) override;
    using VeLayer::init;
    virtual bool init(int context, unsigned mapId, std::uint16_t beatenMask, int monsterIndex, Callback onBack,
                      Callback onCleared);

    int getContextId() const { return m_nContext; }
    int getMapId() const { return m_nMapId; }

    // The centre of a cell on the map (y up, as nodes count).
    ve::VePoint cellToPosition(const CellIndex& cell) const;
    // The cell under a point of the map; outside the grid for points beyond its edges.
    CellIndex positionToCell(const ve::VePoint& position) const;
    // Scrolls the map so the figure is as near the window's centre as the map's edges allow.
    void centreOnPlayer();

    // The ten-times-a-second look at the cell under the figure.
    using VeNode::scheduleUpdate;
    void scheduleUpdate(float dt);

    void onBack(ve::VeObject* sender);
    void onStaminaTipClosed(ve::VeObject* tip);
    // The answer of a notice that needs none (a teleport or a team that cannot be used yet).
    void onNoticeClosed(ve::VeObject* tip) {}
    // A tap marker goes once its movement has played.
    void onTapMarkerMovement(ve::extension::VeArmature* marker, ve::extension::MovementEventType type, const char*);

    const CellGrid& getCells() const { return m_vCells; }
    TmxMapPlayerLayer* getPlayer() const { return m_pPlayer; }
    ve::VeNode* getHolder() const { return m_pHolder; }
    TowerBattleLayer* getBattleLayer() const { return m_pBattleLayer; }
    const std::vector<unsigned char>& getFogData() const { return m_pFogData; }
    int getWidth() const { return m_nWidth; }
    int getHeight() const { return m_nHeight; }
    const CellIndex& getPrevCell() const { return m_prevCell; }

private:
    bool fail(const std::string& why);
    void readTileLayer(ve::VeTMXLayer* layer);
    void readObjLayer(ve::VeTMXObjectGroup* group, std::uint16_t beatenMask);
    void addTeleport(unsigned id, const CellIndex& cell, const ve::VePoint& place);
    void addMonster(unsigned id, const CellIndex& cell, const ve::VePoint& place, std::uint16_t beatenMask);
    void createFog();
    void clearFogAround(const ve::VePoint& position);
    void reachMonster();
    void reachTeleport();
    // Stops the figure on the cell it came from, with the tip that says why it cannot fight.
    void refuseFight(UITipLayer* tip);
    void startBattle(const BattleState& state, int point, int index);
    void endBattle();
    void putPlayerAt(const CellIndex& cell);
    // Forgets what stands on a cell whose table rows turned out unusable.
    void clearCell(MapCell& cell);

    Callback m_pfnBack;
    Callback m_pfnCleared;
    int m_nMapId = -1;
    ve::VePoint m_maxOffset;
    ve::VePoint m_minOffset;
    ve::VePoint m_offset;
    int m_nWidth = 0;
    int m_nHeight = 0;
    TmxMapPlayerLayer* m_pPlayer = nullptr;
    CellGrid m_vCells;
    ve::VeNode* m_pHolder = nullptr;
    ve::VeTMXTiledMap* m_pTiledMap = nullptr;
    ve::VeTMXLayer* m_pMapLayer1 = nullptr;
    ve::VeTMXLayer* m_pMapLayer2 = nullptr;
    ve::VeTMXObjectGroup* m_pObjLayer = nullptr;
    int m_nFogWidth = 0;
    int m_nFogHeight = 0;
    std::vector<unsigned char> m_pFogData;
    ve::VeTexture2D* m_pFogTexture = nullptr;  // retained while the fog exists
    bool m_bOnTeleport = true;
    bool m_bInBattle = false;
    bool m_bStopped = false;
    TowerBattleLayer* m_pBattleLayer = nullptr;
    CellIndex m_curCell;
    CellIndex m_lastCell;
    CellIndex m_prevCell;
    int m_nContext = 0;
    CellMapElement m_mapElement;
};
