/*
 * Runs a checkpoint exploration map. init reads the tile map into a CellGrid (blocked tiles from
 * layers map1 and map2, monsters and teleports from object group obj1), places the player's figure
 * and the back button, and clips everything to a window above the bottom bar. A tap walks the
 * figure along findPath. A repeating tick clears fog around the figure, tracks the cell it stands
 * on, and reacts to monsters and teleports. A fight slides this layer left and shows a
 * TowerBattleLayer beside it. The tick ends the fight once the battle's result is closed, and
 * calls the cleared callback when nothing is left in reach.
 */
#include "Classes/maps/TmxMapLayer.h"

#include "Classes/battle/BattleTeam.h"
#include "Classes/battle/TowerBattleLayer.h"
#include "Classes/common/MenuItemBtn.h"
#include "Classes/common/TipLayer.h"
#include "Classes/common/UITipLayer.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/Screens.h"
#include "Classes/maps/TmxMapPlayerLayer.h"
#include "cscommon/battle/BattleDefines.h"
#include "cscommon/table/CellMapTableUtil.h"
#include "cscommon/table/HeroTable.h"
#include "cscommon/table/ItemIdType.h"
#include "cscommon/table/ModelTable.h"
#include "cscommon/table/MonsterGroupTable.h"
#include "cscommon/table/MonsterGroupTableUtil.h"
#include "cscommon/table/MonsterTable.h"
#include "cscommon/table/OptionalTable.h"
#include "cscommon/table/SysRandom.h"
#include "cscommon/table/TeleportTable.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/actions/VeActionInstant.h"
#include "engine/armature/VeArmature.h"
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/armature/VeArmatureDataManager.h"
#include "engine/core/VeArray.h"
#include "engine/core/VeDictionary.h"
#include "engine/core/VeDirector.h"
#include "engine/effects/VeClippingNode.h"
#include "engine/effects/VeDrawNode.h"
#include "engine/core/VeString.h"
#include "engine/menu/VeMenu.h"
#include "engine/render/VeSprite.h"
#include "engine/render/VeTexture2D.h"
#include "engine/tilemap/VeTMXLayer.h"
#include "engine/tilemap/VeTMXTiledMap.h"

#if __has_include("Classes/battle/BattleFieldLayer.h")
#include "Classes/battle/BattleFieldLayer.h"
// Set only when the battle field header exists; startBattle then gives the field the map's scene
// as its background.
#define VELM_HAS_BATTLE_FIELD 1
#endif

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// The id types of monster groups and teleports, as ItemIdType::idType reports them; readObjLayer
// keeps only objects of these two types.
constexpr unsigned kMonsterKind = 500000;
constexpr unsigned kTeleportKind = 800000;
const char* const kBackButton = "common/btnback.png";
const char* const kTapMarkerFile = "gameui/point/quanquan.ExportJson";
const char* const kShadowFile = "battle/shader.png";
// Half a cell: cell centres, the rounding of object positions and the drawn places of objects all
// use it.
constexpr int kHalfCell = TmxMapLayer::CELL_SIZE / 2;
// The map's window. Its clipped height is this value less BAR_HEIGHT.
constexpr float kWindowWidth = 1024.0f;
constexpr float kWindowHeight = 614.0f;
// Fog texels number FOG_PER_CELL per cell side, so the fog sprite is scaled by this factor to
// cover CELL_SIZE pixels per cell.
constexpr float kFogScale = static_cast<float>(TmxMapLayer::CELL_SIZE) / TmxMapLayer::FOG_PER_CELL;

// A whole number from a map file's text; false for anything else.
bool wholeNumber(const ve::VeString* text, long long& value)
{
    // Missing or empty text is not a number. errno rejects overflow, and the end pointer rejects
    // trailing characters such as the "px" of "12px".
    if (!text || !*text->getCString())
        return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtoll(text->getCString(), &end, 10);
    return errno == 0 && *end == '\0';
}

std::string cellText(const CellIndex& cell)
{
    return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

// Keeps a layer alive through a call that may take it off the stage.
class KeepAlive {
public:
    // Retains on construction and hands the reference back through autorelease at the end of the
    // scope. The layer is then not freed in the middle of a call that switched it off the stage.
    explicit KeepAlive(ve::VeObject* object) : m_object(object) { m_object->retain(); }
    ~KeepAlive() { m_object->autorelease(); }
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

private:
    ve::VeObject* m_object;
};

} // namespace

// Returns an autoreleased layer on success. A failed init releases the half-built layer and
// returns null, with the reason already logged by fail.
TmxMapLayer* TmxMapLayer::create(int context, unsigned mapId, std::uint16_t beatenMask, int monsterIndex,
                                 Callback onBack, Callback onCleared)
{
    auto* layer = new TmxMapLayer();
    if (layer->init(context, mapId, beatenMask, monsterIndex, std::move(onBack), std::move(onCleared))) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

TmxMapLayer::~TmxMapLayer()
{
    // The fog texture was made with new and kept by this layer, so it is released here; the nodes
    // belong to the node tree.
    if (m_pFogTexture)
        m_pFogTexture->release();
}

// Logs the reason with the map's id and name and returns false, so each check in init can end with
// return fail(...).
bool TmxMapLayer::fail(const std::string& why)
{
    GAME_LOG("map %d (%s) does not open: %s", m_nMapId, m_mapElement.NAME.c_str(), why.c_str());
    return false;
}

bool TmxMapLayer::init(int context, unsigned mapId, std::uint16_t beatenMask, int monsterIndex, Callback onBack,
                       Callback onCleared)
{
    if (!VeLayer::init())
        return false;
    m_pfnBack = std::move(onBack);
    m_pfnCleared = std::move(onCleared);
    m_nContext = context;
    // Ids beyond the int range become -1 before any table is asked.
    m_nMapId = mapId > INT_MAX ? -1 : static_cast<int>(mapId);
    // Starting true means the first tick does not fire a teleport the player starts on; standing
    // on a cell of another kind resets the flag.
    m_bOnTeleport = true;
    m_bInBattle = false;
    m_bStopped = false;
    m_pBattleLayer = nullptr;
    if (!CellMapTable::instance()->isHasCellMapElement(m_nMapId))
        return fail("map.csv has no row of this ID");
    m_mapElement = CellMapTable::instance()->getCellMapElement(m_nMapId);
    if (!CellMapTableUtil::instance()->isMapAvailable(m_nMapId))
        return fail("its file was refused when the tables were loaded");

    m_pHolder = ve::VeNode::create();
    ve::VeClippingNode* window = ve::VeClippingNode::create();
    ve::VeDrawNode* stencil = ve::VeDrawNode::create();
    if (!m_pHolder || !window || !stencil)
        return fail("its window cannot be made");
    // The clip rectangle spans the full window width and the window height less the bottom bar.
    const ve::VePoint corners[] = {ve::VePoint(0, 0), ve::VePoint(kWindowWidth, 0),
                                   ve::VePoint(kWindowWidth, kWindowHeight - BAR_HEIGHT),
                                   ve::VePoint(0, kWindowHeight - BAR_HEIGHT)};
    const ve::_veColor4F white{1, 1, 1, 1};
    stencil->drawPolygon(corners, 4, white, 0, white);
    window->setStencil(stencil);
    window->addChild(m_pHolder);
    addChild(window);
    m_pTiledMap = ve::VeTMXTiledMap::create(m_mapElement.NAME.c_str());
    if (!m_pTiledMap)
        return fail("the map file cannot be read");
    m_pHolder->addChild(m_pTiledMap, Z_MAP);
    m_pMapLayer1 = m_pTiledMap->getLayerByName("map1");
    if (!m_pMapLayer1)
        return fail("no tile layer \"map1\"");
    m_pMapLayer2 = m_pTiledMap->getLayerByName("map2");
    const ve::VeSize size = m_pMapLayer1->getLayerSize();
    m_nWidth = static_cast<int>(size.width);
    m_nHeight = static_cast<int>(size.height);
    if (m_nWidth < 1 || m_nHeight < 1)
        return fail("tile layer \"map1\" has no cells");
    m_vCells.init(m_nWidth, m_nHeight);
    readTileLayer(m_pMapLayer1);
    readTileLayer(m_pMapLayer2);

    m_pObjLayer = m_pTiledMap->getObjectGroupByName("obj1");
    if (!m_pObjLayer)
        return fail("no object group \"obj1\"");
    readObjLayer(m_pObjLayer, beatenMask);

    // m_offset is the holder's position and stays between m_minOffset and m_maxOffset. The maximum
    // lifts the map by BOTTOM_CLEARANCE. The minimum lets the map's far edge reach the window's
    // right side, and reach TOP_CLEARANCE below the window's top. Because the minimum is never
    // above the maximum, a map smaller than the window stays at the maximum.
    m_maxOffset = ve::VePoint(0, BOTTOM_CLEARANCE);
    m_minOffset = ve::VePoint(
        std::min(m_maxOffset.x, kWindowWidth - static_cast<float>(m_nWidth) * CELL_SIZE),
        std::min(m_maxOffset.y, kWindowHeight - TOP_CLEARANCE - static_cast<float>(m_nHeight) * CELL_SIZE));
    m_offset = ve::VePoint(0, 0);
    m_pTiledMap->setPosition(ve::VePoint(0, 0));

    // The start cell from the map table; a saved monster index below may replace it.
    CellIndex start(m_mapElement.COORDINATE1, m_mapElement.COORDINATE2);
    if (!m_vCells.contains(start))
        return fail("map.csv row " + std::to_string(m_nMapId) + " starts at " + cellText(start) + ", outside its " +
                    std::to_string(m_nWidth) + " x " + std::to_string(m_nHeight) + " cells");
    // -1 means no saved monster. Any other index is checked against the map's monster count and
    // the grid before its cell is used, and falls back to the start cell otherwise.
    if (monsterIndex != -1) {
        CellMapTableUtil* index = CellMapTableUtil::instance();
        const MonsterIndex monster = index->getMonsterIndex(m_nMapId, monsterIndex);
        const CellIndex cell(monster.x, monster.y);
        if (monsterIndex < 0 || monsterIndex >= index->getMonsterCount(m_nMapId) || !m_vCells.contains(cell))
            GAME_LOG("map %d (%s): saved monster %d has no cell on the map; starting at the start cell", m_nMapId,
                     m_mapElement.NAME.c_str(), monsterIndex);
        else
            start = cell;
    }
    // Both cells begin at the start, so a fight refused on the first step puts the figure back
    // there.
    m_lastCell = m_prevCell = start;

    m_pPlayer = TmxMapPlayerLayer::create(this);
    if (!m_pPlayer)
        return fail("the player's figure cannot be made");
    m_pPlayer->setPosition(cellToPosition(start));
    m_pHolder->addChild(m_pPlayer, Z_PLAYER);
    // Called only after the figure is placed, since centring reads the figure's position.
    centreOnPlayer();

    MenuItemBtn* back = MenuItemBtn::create(kBackButton, this, menu_selector(TmxMapLayer::onBack));
    ve::VeMenu* menu = ve::VeMenu::create();
    if (!back || !menu)
        return fail(std::string("the back button ") + kBackButton + " cannot be made");
    back->setPosition(ve::VePoint(-442, -257));
    menu->addChild(back);
    addChild(menu, 1010);
    return true;
}

// Marks a cell blocked when its tile's properties have a "type" whose intValue is 0. A missing
// layer, missing tile properties or a missing "type" leave the cell as it is. Both layers can add
// blocks, and neither clears one.
void TmxMapLayer::readTileLayer(ve::VeTMXLayer* layer)
{
    if (!layer)
        return;
    for (int x = 0; x < m_nWidth; ++x) {
        for (int y = 0; y < m_nHeight; ++y) {
            const std::uint32_t gid =
                layer->getTileGidAt(ve::VePoint(static_cast<float>(x), static_cast<float>(y))) & ve::kVeFlippedMask;
            ve::VeDictionary* properties = m_pTiledMap->getTilePropertiesForGID(static_cast<int>(gid));
            const ve::VeString* type = properties ? properties->valueForKey("type") : nullptr;
            if (type && type->intValue() == 0)
                m_vCells.at(x, y).blocked = true;
        }
    }
}

void TmxMapLayer::readObjLayer(ve::VeTMXObjectGroup* group, std::uint16_t beatenMask)
{
    ve::VeArray* objects = group->getObjects();
    // The count is read again on each pass, and a missing array ends the loop at once.
    for (unsigned i = 0; objects && i < objects->count(); ++i) {
        auto* object = dynamic_cast<ve::VeDictionary*>(objects->objectAtIndex(i));
        if (!object)
            continue;
        long long name = 0, x = 0, y = 0, height = 0;
        const ve::VeString* heightText = object->valueForKey("height");
        // A missing or empty height counts as 0; a height that is present must be a whole number.
        const bool hasHeight = heightText && *heightText->getCString();
        // Name, x and y must be whole numbers, the name must fit in unsigned and the coordinates
        // in int. Anything else is logged and skipped.
        if (!wholeNumber(object->valueForKey("name"), name) || name < 0 || name > UINT_MAX ||
            !wholeNumber(object->valueForKey("x"), x) || !wholeNumber(object->valueForKey("y"), y) ||
            (hasHeight && !wholeNumber(heightText, height)) || x < INT_MIN || x > INT_MAX || y < INT_MIN ||
            y > INT_MAX || height < INT_MIN || height > INT_MAX) {
            GAME_LOG("map file %s: object %u has no whole-number name and position; left out",
                     m_mapElement.NAME.c_str(), i);
            continue;
        }
        const auto id = static_cast<unsigned>(name);
        const unsigned kind = ItemIdType::idType(id);
        // Objects of any other id type are dropped without a log.
        if (kind != kMonsterKind && kind != kTeleportKind)
            continue;
        // The tile map gives an object's lower edge (its height below the point the file
        // names); the cell is that of the named point, as the cell-map index numbers it.
        y += height;
        // Object x and y are pixels with y counted up from the map's bottom, while rows count down
        // from the top. For example, with a CELL_SIZE of 64 on a 10-row map, x 100 and y 200
        // (after adding the height) give column 132 / 64 = 2 and row (640 - 200 - 32) / 64 = 6.
        const long long column = (x + kHalfCell) / CELL_SIZE;
        const long long row = (static_cast<long long>(m_nHeight) * CELL_SIZE - y - kHalfCell) / CELL_SIZE;
        // Clamped into int before the grid check, so an out-of-range result is refused by contains
        // rather than wrapped.
        const CellIndex cell(static_cast<int>(std::clamp<long long>(column, INT_MIN, INT_MAX)),
                             static_cast<int>(std::clamp<long long>(row, INT_MIN, INT_MAX)));
        if (!m_vCells.contains(cell)) {
            GAME_LOG("map file %s: object %u at %lld, %lld lies outside the map's %d x %d cells; left out",
                     m_mapElement.NAME.c_str(), id, x, y, m_nWidth, m_nHeight);
            continue;
        }
        // The sprite goes at the file's own pixels moved by half a cell, not at the cell centre
        // that cellToPosition gives.
        const ve::VePoint place(static_cast<float>(x + kHalfCell), static_cast<float>(y + kHalfCell));
        if (kind == kTeleportKind)
            addTeleport(id, cell, place);
        else
            addMonster(id, cell, place, beatenMask);
    }
}

// Registers a teleport only when portal.csv has its id and its target is usable. A target on this
// map must name a cell inside the grid, and a target on another map must have a map.csv row. The
// cell becomes a teleport even when its picture is missing.
void TmxMapLayer::addTeleport(unsigned id, const CellIndex& cell, const ve::VePoint& place)
{
    const TeleportElement teleport = TeleportTable::instance()->getTeleportElement(static_cast<int>(id));
    // A returned element whose Id differs from the asked id counts as no row.
    if (teleport.Id != static_cast<int>(id)) {
        GAME_LOG("map file %s: teleport %u has no row in portal.csv; left out", m_mapElement.NAME.c_str(), id);
        return;
    }
    if (teleport.TARGET == m_nMapId) {
        if (!m_vCells.contains(CellIndex(teleport.COORDINATE1, teleport.COORDINATE2))) {
            GAME_LOG("portal.csv row %u: target cell (%d, %d) lies outside map %d (%s); left out", id,
                     teleport.COORDINATE1, teleport.COORDINATE2, m_nMapId, m_mapElement.NAME.c_str());
            return;
        }
    } else if (!CellMapTable::instance()->isHasCellMapElement(teleport.TARGET)) {
        GAME_LOG("portal.csv row %u: target map %d has no row in map.csv; left out", id, teleport.TARGET);
        return;
    }
    MapCell& target = m_vCells.at(cell.x, cell.y);
    target.kind = MapCell::KIND_TELEPORT;
    target.data = static_cast<int>(id);
    if (ve::VeSprite* gate = ve::VeSprite::create(teleport.PICTURE.c_str())) {
        gate->setPosition(place);
        m_pHolder->addChild(gate, Z_MAP);
        target.node = gate;
    } else {
        GAME_LOG("portal.csv row %u: picture %s is missing", id, teleport.PICTURE.c_str());
    }
}

// Needs the cell's place in the map's monster index. That index also picks the bit of beatenMask,
// so a monster already beaten is left out without a log; for example, index 3 with mask 0b1000 is
// skipped. Indexes from MASK_BITS up can never be marked beaten.
void TmxMapLayer::addMonster(unsigned id, const CellIndex& cell, const ve::VePoint& place, std::uint16_t beatenMask)
{
    const int index = CellMapTableUtil::instance()->findMonsterIndex(m_nMapId, cell.x, cell.y);
    if (index == -1) {
        GAME_LOG("map file %s: monster %u at cell %s has no place in the map's monster index; left out",
                 m_mapElement.NAME.c_str(), id, cellText(cell).c_str());
        return;
    }
    if (index < MASK_BITS && (beatenMask >> index) & 1u)
        return;
    const MonsterGroupElement group = MonsterGroupTable::instance()->getMonsterGroupElement(static_cast<int>(id));
    if (group.Id != static_cast<int>(id)) {
        GAME_LOG("map file %s: monster group %u has no row in monster.csv; left out", m_mapElement.NAME.c_str(), id);
        return;
    }
    // The cell counts as a monster from here on, even when no figure can be shown for it below.
    MapCell& target = m_vCells.at(cell.x, cell.y);
    target.kind = MapCell::KIND_MONSTER;
    target.data = static_cast<int>(id);

    // The group's leader is looked up among heroes first, then among monsters, and its model id
    // names the armature.
    int modelId = -1;
    if (HeroTable::instance()->isHasHeroElement(group.MONSTER))
        modelId = HeroTable::instance()->getHeroElement(group.MONSTER).MODEL;
    else if (MonsterTable::instance()->isHasMonsterElement(group.MONSTER))
        modelId = MonsterTable::instance()->getMonsterElement(group.MONSTER).MODEL;
    const std::string model = ModelTable::instance()->isHasModelElement(modelId)
                                  ? ModelTable::instance()->getModelElement(modelId).MODEL
                                  : std::string();
    if (model.empty()) {
        GAME_LOG("monster group %u: leader %d has no model; the monster is not shown", id, group.MONSTER);
        return;
    }
    // The armature file is char/<model>.ExportJson, and the armature inside it is named after the
    // model.
    ve::extension::VeArmatureDataManager::instance()->addArmatureFile(("char/" + model + ".ExportJson").c_str());
    ve::extension::VeArmature* figure = ve::extension::VeArmature::create(model.c_str());
    if (!figure) {
        GAME_LOG("monster group %u: armature %s is missing; the monster is not shown", id, model.c_str());
        return;
    }
    figure->getAnimation()->play("stand", -1, -1, -1, 10000);
    figure->setScale(MONSTER_SCALE);
    if (ve::VeSprite* shadow = ve::VeSprite::create(kShadowFile))
        figure->addChild(shadow, -1);
    figure->setPosition(place);
    m_pHolder->addChild(figure, Z_MONSTERS);
    target.node = figure;
}

// The centre of the cell in map pixels, with rows flipped. For example, with a CELL_SIZE of 64 on
// a 10-row map, cell (2, 0) is at (160, 608).
ve::VePoint TmxMapLayer::cellToPosition(const CellIndex& cell) const
{
    return ve::VePoint(static_cast<float>(cell.x * CELL_SIZE + kHalfCell),
                       static_cast<float>((m_nHeight - 1 - cell.y) * CELL_SIZE + kHalfCell));
}

// The inverse of cellToPosition: (160, 608) gives column 160 / 64 = 2 and row 9 - 608 / 64 = 0.
// Because truncation runs toward zero, points up to a cell beyond the left or bottom edge still
// fall in column 0 or in the last row.
CellIndex TmxMapLayer::positionToCell(const ve::VePoint& position) const
{
    // Truncated toward zero like the map's own arithmetic; points beyond the int range are far
    // outside every map.
    auto whole = [](float v) { return static_cast<int>(std::clamp(v, -1.0e9f, 1.0e9f)); };
    return CellIndex(whole(position.x) / CELL_SIZE, (m_nHeight - 1) - whole(position.y) / CELL_SIZE);
}

// Moves the holder so the figure sits in the middle of the window, clamped so the view never
// passes the map's edges. Near the map's left edge, for example, the offset's x stays at
// m_maxOffset.x.
void TmxMapLayer::centreOnPlayer()
{
    const ve::VePoint player = m_pPlayer->getPosition();
    m_offset = ve::VePoint(std::clamp(kWindowWidth / 2 - player.x, m_minOffset.x, m_maxOffset.x),
                           std::clamp(kWindowHeight / 2 - player.y, m_minOffset.y, m_maxOffset.y));
    m_pHolder->setPosition(m_offset);
}

void TmxMapLayer::onEnter()
{
    VeLayer::onEnter();
    // After every layer of priority 0 (a notice, the money bar): a touch one of them claims and
    // swallows is theirs, and only a touch none of them wants walks the figure.
    ve::VeDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, TOUCH_PRIORITY, false);
    // The fog is rebuilt on every entry, fully covered again, since onExit frees its pixels.
    createFog();
    // The tick handles the end of a battle, the fog and the cells the figure reaches; onExit
    // unschedules it.
    scheduleWithInterval(schedule_selector(TmxMapLayer::scheduleUpdate), TICK_INTERVAL);
}

void TmxMapLayer::onExit()
{
    unschedule(schedule_selector(TmxMapLayer::scheduleUpdate));
    ve::VeDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    // The fog's pixel copy is freed while the layer is off stage; the texture itself stays until
    // createFog or the destructor.
    m_pFogData.clear();
    m_pFogData.shrink_to_fit();
    VeLayer::onExit();
}

void TmxMapLayer::createFog()
{
    // Removes the fog sprite of an earlier entry before making a new one.
    m_pHolder->removeChildByTagWithCleanup(TAG_FOG, true);
    if (m_pFogTexture) {
        m_pFogTexture->release();
        m_pFogTexture = nullptr;
    }
    m_nFogWidth = FOG_PER_CELL * m_nWidth;
    m_nFogHeight = FOG_PER_CELL * m_nHeight;
    // One alpha byte per texel, each starting at FOG_ALPHA.
    m_pFogData.assign(static_cast<size_t>(m_nFogWidth) * static_cast<size_t>(m_nFogHeight), FOG_ALPHA);
    auto* texture = new ve::VeTexture2D();
    const ve::VeSize size(static_cast<float>(m_nFogWidth), static_cast<float>(m_nFogHeight));
    ve::VeSprite* fog = nullptr;
    if (texture->initWithData(m_pFogData.data(), ve::kVeTexture2DPixelFormat_A8, static_cast<unsigned>(m_nFogWidth),
                              static_cast<unsigned>(m_nFogHeight), size))
        fog = ve::VeSprite::createWithTexture(texture);
    if (!fog) {
        GAME_LOG("map %d (%s): the %d x %d fog cannot be made; the map shows without it", m_nMapId,
                 m_mapElement.NAME.c_str(), m_nFogWidth, m_nFogHeight);
        // On failure the unused texture is released and m_pFogTexture stays null, which makes
        // clearFogAround do nothing.
        texture->release();
        return;
    }
    m_pFogTexture = texture;
    // Placed at the map's centre in pixels, then scaled from texels up to pixels.
    fog->setPosition(ve::VePoint(static_cast<float>(m_nWidth * CELL_SIZE / 2), static_cast<float>(m_nHeight * CELL_SIZE / 2)));
    fog->setScale(kFogScale);
    m_pHolder->addChild(fog, Z_FOG, TAG_FOG);
}

void TmxMapLayer::clearFogAround(const ve::VePoint& position)
{
    if (!m_pFogTexture)
        return;
    // The figure's texel: x is scaled from pixels to texels, and y is flipped because texel rows
    // run from the top. For example, with a CELL_SIZE of 64, a FOG_PER_CELL of 4 and 10 rows (40
    // texel rows), a figure at (160, 608) is texel (10, 39 - 38) = (10, 1).
    const int fx = static_cast<int>(position.x * FOG_PER_CELL / CELL_SIZE);
    const int fy = static_cast<int>(static_cast<float>(m_nFogHeight - 1) - position.y * FOG_PER_CELL / CELL_SIZE);
    // Only the texels of the disc's bounding box can be inside the disc.
    for (int y = std::max(0, fy - FOG_RADIUS); y < std::min(m_nFogHeight, fy + FOG_RADIUS + 1); ++y) {
        for (int x = std::max(0, fx - FOG_RADIUS); x < std::min(m_nFogWidth, fx + FOG_RADIUS + 1); ++x) {
            // The test is strictly inside the radius, so texels exactly FOG_RADIUS away stay
            // fogged.
            if ((x - fx) * (x - fx) + (y - fy) * (y - fy) < FOG_RADIUS * FOG_RADIUS)
                m_pFogData[static_cast<size_t>(y) * m_nFogWidth + x] = 0;
        }
    }
    const ve::VeSize size(static_cast<float>(m_nFogWidth), static_cast<float>(m_nFogHeight));
    // The texture is refilled from the whole pixel array on every call.
    m_pFogTexture->initWithData(m_pFogData.data(), ve::kVeTexture2DPixelFormat_A8, static_cast<unsigned>(m_nFogWidth),
                                static_cast<unsigned>(m_nFogHeight), size);
}

// Each tick first checks for a finished battle. While m_bStopped is set (during a fight or after a
// refusal), nothing else runs until the next tap clears it.
void TmxMapLayer::scheduleUpdate(float)
{
    if (m_pBattleLayer && m_pBattleLayer->isResultClosed()) {
        endBattle();
        return;
    }
    if (m_bStopped)
        return;
    const ve::VePoint position = m_pPlayer->getPosition();
    clearFogAround(position);

    // m_lastCell is the cell the figure stands on, and m_prevCell is the one before it, where
    // refuseFight and a lost fight send the figure back.
    m_curCell = positionToCell(position);
    // Outside the grid, the figure's cell is neither tracked nor acted on.
    if (!m_vCells.contains(m_curCell))
        return;
    if (m_curCell != m_lastCell) {
        if (m_prevCell != m_lastCell)
            m_prevCell = m_lastCell;
        m_lastCell = m_curCell;
    }
    // A monster is met on any tick the figure stands on its cell. A teleport fires once per
    // arrival, because m_bOnTeleport stays set until the figure stands on a cell of another kind.
    switch (m_vCells.at(m_curCell.x, m_curCell.y).kind) {
    case MapCell::KIND_MONSTER: reachMonster(); break;
    case MapCell::KIND_TELEPORT:
        if (!m_bOnTeleport) {
            m_bOnTeleport = true;
            reachTeleport();
        }
        break;
    default: m_bOnTeleport = false;
    }
}

// The checks run in order: stamina, then the active team, then the monster's index and table row.
// The first two refuse the fight and send the figure back. A monster with no index or no row is
// removed instead. A battle starts only when all checks pass.
void TmxMapLayer::reachMonster()
{
    MapCell& cell = m_vCells.at(m_curCell.x, m_curCell.y);
    // The stamina a fight needs comes from the optional table's STAMINA_OPTION row.
    const int stamina = OptionalTable::instance()->getOptionalElement(STAMINA_OPTION).VALUE;
    if (LogicPlayer::instance().getBasePhysical() < stamina) {
        refuseFight(UITipLayer::createTip(UITipLayer::BUTTONS_CONFIRM_CANCEL,
                                          UITextTableUtil::instance()->getText("nin_de_ti_li_bu_zu"),
                                          CallbackListener(this, &TmxMapLayer::onStaminaTipClosed)));
        return;
    }
    LogicPlayer& player = LogicPlayer::instance();
    const int active = player.getBattleArrayActive();
    // An array the server names but the player does not have counts as an empty team.
    const std::vector<int> team = active >= 0 && active < BATTLE_ARRAY_NUM ? player.getBattleArray(active)
                                                                             : std::vector<int>();
    // A non-null refusal means the team cannot fight; its text is shown with a confirm button
    // only.
    if (const char* refusal = battleteam::refusal(team)) {
        refuseFight(UITipLayer::createTip(UITipLayer::BUTTONS_CONFIRM, battleteam::refusalText(refusal),
                                          CallbackListener(this, &TmxMapLayer::onNoticeClosed)));
        return;
    }
    const int index = CellMapTableUtil::instance()->findMonsterIndex(m_nMapId, m_curCell.x, m_curCell.y);
    const MonsterGroupElement group = MonsterGroupTable::instance()->getMonsterGroupElement(cell.data);
    if (index == -1 || group.Id != cell.data) {
        GAME_LOG("map %d (%s): monster %d at cell %s cannot be fought (no index or no monster.csv row); removed",
                 m_nMapId, m_mapElement.NAME.c_str(), cell.data, cellText(m_curCell).c_str());
        clearCell(cell);
        return;
    }
    m_bOnTeleport = false;
    MonsterGroupTableUtil* monsters = MonsterGroupTableUtil::instance();
    // The server may send an array short: missing places are empty ones.
    std::vector<int> runes = player.getActiveBattleRuneIds();
    std::vector<PBPlayerServantCoreWraper> servants = player.getActiveBattleServants();
    // Padded to BATTLE_RUNE_NUM with -1 and to INBATTLE_HERO_NUM with servants of INVALID_ID;
    // longer arrays are kept as they are.
    runes.resize(std::max<size_t>(runes.size(), BATTLE_RUNE_NUM), -1);
    PBPlayerServantCoreWraper empty;
    empty.setIdType(INVALID_ID);
    servants.resize(std::max<size_t>(servants.size(), INBATTLE_HERO_NUM), empty);
    const BattleState state = makeState(runes, servants, monsters->getMonsterGestures(group),
                                        monsters->getMonsterServants(group), randRange(0, RAND_MAX));
    // Stopped before the battle opens, so the tick does not meet the same monster again while the
    // battle runs.
    m_bStopped = true;
    // The battle gets the map's Section minus one and the monster's index on this map.
    startBattle(state, m_mapElement.Section - 1, index);
    m_pPlayer->stopWalk();
}

// A teleport works only once no monster can be reached from its cell. Otherwise a notice is shown
// and the figure stays on the teleport, and m_bOnTeleport keeps the teleport from firing again.
void TmxMapLayer::reachTeleport()
{
    const MapCell& cell = m_vCells.at(m_curCell.x, m_curCell.y);
    if (m_vCells.isMonsterReachable(m_curCell)) {
        const std::string text = UITextTableUtil::instance()->getText("xv_yao_sha_guang_suo_you_de_guai_wu");
        if (TipLayer* tip = TipLayer::createTip(TipLayer::BUTTON_CONFIRM, text,
                                                CallbackListener(this, &TmxMapLayer::onNoticeClosed)))
            addChild(tip);
        return;
    }
    const TeleportElement teleport = TeleportTable::instance()->getTeleportElement(cell.data);
    if (teleport.Id != cell.data) {
        GAME_LOG("map %d: teleport %d has no row in portal.csv", m_nMapId, cell.data);
        return;
    }
    if (teleport.TARGET != m_nMapId) {
        // The new map replaces this layer as the active one, which can take this layer off the
        // stage, so it is kept alive through the switch. The new map starts with no beaten
        // monsters, at its own start cell, and with this map's callbacks.
        KeepAlive keep(this);
        ve::VeLayer* next = TmxMapLayer::create(m_nContext, static_cast<unsigned>(teleport.TARGET), 0, -1, m_pfnBack,
                                                m_pfnCleared);
        GameMainScene::switchActiveLayer(next, true);
        return;
    }
    // A target on this same map moves the figure to the target cell, which addTeleport checked
    // lies on the grid.
    putPlayerAt(CellIndex(teleport.COORDINATE1, teleport.COORDINATE2));
    m_pPlayer->stopWalk();
}

// Stops the figure and shows the tip at z 1000 on the scene's active layer, or on this layer when
// there is none. It then puts the figure back on the previous cell, so it no longer stands on the
// monster.
void TmxMapLayer::refuseFight(UITipLayer* tip)
{
    m_bStopped = true;
    if (tip) {
        ve::VeLayer* active = GameMainScene::getActiveLayer();
        (active ? static_cast<ve::VeNode*>(active) : this)->addChild(tip, 1000);
    }
    putPlayerAt(m_prevCell);
    m_pPlayer->stopWalk();
}

void TmxMapLayer::putPlayerAt(const CellIndex& cell)
{
    // A cell off the grid leaves the figure where it is but still recentres the view.
    if (m_vCells.contains(cell))
        m_pPlayer->setPosition(cellToPosition(cell));
    centreOnPlayer();
}

// Empties the cell's kind and takes its node off the map; data keeps its old id.
void TmxMapLayer::clearCell(MapCell& cell)
{
    cell.kind = MapCell::KIND_EMPTY;
    if (cell.node) {
        cell.node->removeFromParentAndCleanup(true);
        cell.node = nullptr;
    }
}

// Claims every touch outside a battle so that touchEnded receives it; during a battle the touch is
// declined.
bool TmxMapLayer::touchBegan(ve::VeTouch*, ve::VeEvent*) { return !m_bInBattle; }

void TmxMapLayer::pressPlaces(ve::VePressPlaces& places)
{
    if (!m_bInBattle)
        places.everywhere();
}

void TmxMapLayer::touchEnded(ve::VeTouch* touch, ve::VeEvent*)
{
    if (m_bInBattle)
        return;
    // A tap clears m_bStopped, so the tick reacts to cells again.
    m_bStopped = false;
    const CellIndex from = positionToCell(m_pPlayer->getPosition());
    const ve::VePoint location = touch->getLocation();
    // The touch point less the holder's offset gives the point in map pixels.
    const CellIndex to = positionToCell(ve::VePoint(location.x - m_offset.x, location.y - m_offset.y));
    // An unreachable or off-grid target gives an empty path, which is handed over as it is.
    m_pPlayer->walkPath(m_vCells.findPath(from, to));

    // The marker plays at the centre of the tapped cell, even when no route leads there.
    ve::extension::VeArmatureDataManager::instance()->addArmatureFile(kTapMarkerFile);
    if (ve::extension::VeArmature* marker = ve::extension::VeArmature::create("quanquan")) {
        marker->getAnimation()->playWithIndex(0, -1, -1, -1, 10000);
        marker->getAnimation()->setMovementEventCallFunc(this,
                                                         movementEvent_selector(TmxMapLayer::onTapMarkerMovement));
        marker->setPosition(cellToPosition(to));
        m_pHolder->addChild(marker, Z_TAP_MARKERS, TAG_TAP_MARKER);
    }
}

void TmxMapLayer::onTapMarkerMovement(ve::extension::VeArmature* marker, ve::extension::MovementEventType type,
                                      const char*)
{
    // Any other event type is ignored; the marker goes only once it completes a pass.
    if (type != ve::extension::COMPLETE && type != ve::extension::LOOP_COMPLETE)
        return;
    // The callback is cleared first, so no further event of this marker reaches this method.
    marker->getAnimation()->setMovementEventCallFunc(nullptr, nullptr);
    // Removed by an action, not here inside the marker's own animation update.
    marker->runAction(ve::VeRemoveSelf::create());
}

// Removes any earlier battle layer first. The new battle layer is added as a child one window
// width to the right, and this layer moves one width left, so the battle fills the window and the
// map leaves it.
void TmxMapLayer::startBattle(const BattleState& state, int point, int index)
{
    if (m_pBattleLayer) {
        m_pBattleLayer->removeFromParentAndCleanup(true);
        m_pBattleLayer = nullptr;
    }
    TowerBattleLayer* battle = TowerBattleLayer::create(state, m_nContext, point, index);
    if (!battle) {
        GAME_LOG("map %d: the battle host did not open; the fight is not started", m_nMapId);
        return;
    }
    // m_bInBattle is set only once a battle layer exists; while it is set, touches to the map are
    // declined.
    m_bInBattle = true;
    m_pBattleLayer = battle;
    addChild(battle);
#ifdef VELM_HAS_BATTLE_FIELD
    if (BattleFieldLayer* field = battle->getFielfLayer())
        field->setBackground(m_mapElement.SCENE);
#endif
    battle->setPosition(ve::VePoint(kWindowWidth, 0));
    setPosition(ve::VePoint(-kWindowWidth, 0));
}

void TmxMapLayer::endBattle()
{
    // The result is read before the battle layer is removed.
    const bool won = m_pBattleLayer->isWon();
    m_pBattleLayer->removeFromParentAndCleanup(true);
    m_pBattleLayer = nullptr;
    setPosition(ve::VePoint(0, 0));
    m_bInBattle = false;
    // A lost fight puts the figure back on the previous cell, and the monster stays.
    if (!won) {
        putPlayerAt(m_prevCell);
        return;
    }
    // m_curCell is still the fight's cell, because the tick stopped tracking while m_bStopped was
    // set.
    clearCell(m_vCells.at(m_curCell.x, m_curCell.y));
    // When neither a monster nor a teleport can be reached from here, the map counts as cleared.
    // The callback may replace this layer, so the layer is kept alive through it.
    if (!m_vCells.isTargetReachable(m_curCell) && m_pfnCleared) {
        KeepAlive keep(this);
        m_pfnCleared(this);
    }
}

void TmxMapLayer::onBack(ve::VeObject*)
{
    // Without a back callback, the button does nothing.
    if (!m_pfnBack)
        return;
    KeepAlive keep(this);
    m_pfnBack(this);
}

void TmxMapLayer::onStaminaTipClosed(ve::VeObject* tip)
{
    auto* answer = dynamic_cast<UITipLayer*>(tip);
    // Any answer other than confirm, or a sender that is not a UITipLayer, leaves for the main
    // map. Confirm opens the stamina purchase over this layer, and the figure stays stopped until
    // the next tap.
    if (!answer || answer->getResult() != UITipLayer::RESULT_CONFIRM) {
        GameMainScene::switchActiveLayer(screens::MainMapLayer.create(), true);
        return;
    }
    // Buying stamina is a VIP feature that every VIP level has.
    if (ve::VeLayer* buy = screens::BuyPhysicalTipLayer.create())
        addChild(buy, 100);
}
