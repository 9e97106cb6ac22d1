// The checkpoint map on the sample maps and on small map files of its own: the walking figure,
// the fog, fights through the tower battle host, the stamina check, beaten-monster masks, and
// map files or table rows that name cells the map does not have.
#include "Classes/battle/TowerBattleLayer.h"
#include "Classes/common/UITipLayer.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/maps/ActionSprite.h"
#include "Classes/maps/TmxMapLayer.h"
#include "Classes/maps/TmxMapPlayerLayer.h"
#include "Classes/modules/TrialTowerModule.h"
#include "cscommon/table/CellMapTable.h"
#include "cscommon/table/CellMapTableUtil.h"
#include "cscommon/table/TableData.h"
#include "cscommon/table/TableEnv.h"
#include "cscommon/table/TeleportTable.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/armature/VeArmature.h"
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/core/VeFileUtils.h"
#include "engine/menu/VeMenu.h"
#include "engine/ui/Label.h"
#include "engine/support/base64.h"
#include "tests/Classes/common/ScreenTestSupport.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using screentest::childrenOf;

// Runs each test on a plain scene with the game tables loaded through the engine's file lookup,
// and collects the tables' log lines.
class MapTest : public screentest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Nothing more is set up once the base fixture has failed fatally.
        if (HasFatalFailure())
            return;
        // Files in the writable directory come first, as the game's downloads do.
        ve::VeFileUtils* files = ve::VeFileUtils::sharedFileUtils();
        // Kept so that TearDown can restore the original search order.
        m_searchPaths = files->getSearchPaths();
        std::vector<std::string> paths = m_searchPaths;
        // The writable directory goes first, so a file there is found before a bundled file of the
        // same name.
        paths.insert(paths.begin(), files->getWritablePath());
        files->setSearchPaths(paths);
        // Table files are read through the engine's file utilities, so they follow the same search
        // order. The buffer from getFileData is copied, then released with std::free.
        tableEnv().readFile = [](const std::string& path, std::string& content) {
            unsigned long size = 0;
            unsigned char* data = ve::VeFileUtils::sharedFileUtils()->getFileData(path.c_str(), "rb", &size);
            // A file that cannot be read makes the table load fail instead of loading empty
            // content.
            if (!data)
                return false;
            content.assign(reinterpret_cast<const char*>(data), size);
            std::free(data);
            return true;
        };
        tableEnv().fileExists = [](const std::string& path) {
            ve::VeFileUtils* utils = ve::VeFileUtils::sharedFileUtils();
            return utils->isFileExist(utils->fullPathForFilename(path.c_str()));
        };
        // Each table log line is kept for loggedAll.
        tableEnv().log = [this](const std::string& line) { logLines.push_back(line); };
        // The tables are reset before they are loaded, so each test begins with them freshly read
        // from "table".
        TableData::resetForTests();
        ASSERT_TRUE(TableData::instance()->loadTables("table"));
        // Stamina 100, so a fight is refused for stamina only where a case lowers it.
        LogicPlayer::instance().setBasePhysical(100);
        // A plain scene, not the game scene: refusal tips then join the map itself.
        runPlainScene();
    }

    void TearDown() override
    {
        // The player singleton outlives the test, so its stamina, sex and team go back to zero or
        // empty here.
        LogicPlayer::instance().setBasePhysical(0);
        LogicPlayer::instance().setSex(0);
        clearTeam();
        ScreenTest::TearDown();
        // The search paths and table hooks are restored only after the base teardown.
        ve::VeFileUtils::sharedFileUtils()->setSearchPaths(m_searchPaths);
        resetTableEnv();
    }

    // The map on stage, its back and cleared calls counted.
    TmxMapLayer* openMap(unsigned mapId, std::uint16_t mask = 0, int monster = -1, int context = 3)
    {
        // The two callbacks count the map's back and cleared calls. Create returns null for a map
        // it cannot build, and only a built map is put on stage.
        TmxMapLayer* map = TmxMapLayer::create(
            context, mapId, mask, monster, [this](ve::VeNode*) { ++backs; }, [this](ve::VeNode*) { ++cleared; });
        if (map)
            scene->addChild(map);
        return map;
    }

    static void clearTeam()
    {
        // Array 0 active, with an empty servant in slot 0 and an empty array: no hero anywhere.
        LogicPlayer::instance().setBattleArrayActive(0);
        LogicPlayer::instance().setServantPack(0, PBPlayerServantCoreWraper());
        LogicPlayer::instance().setBattleArrayGroup(0, PBBattleArrayWraper());
    }

    // Array 0, the active one, with one hero at `place` (a field place 0..5 or an alternate's
    // 6..9).
    static void giveTeam(int place = 0)
    {
        PBPlayerServantCoreWraper hero;
        // Servant slot 0 holds hero 900001, which giveTeam places by pack index 0.
        hero.setIdType(900001);
        hero.setStone(1);
        LogicPlayer::instance().setServantPack(0, hero);
        PBBattleArrayWraper array;
        // The hero leads only from a field place, 0 to 5; placed among the alternates, 6 to 9, the
        // array has no captain (-1).
        array.setCaptainIndex(place < 6 ? place : -1);
        for (int i = 0; i < 10; ++i)
            array.setBattleChar(i, i == place ? 0 : -1);
        array.setBattleRune({-1, -1, -1, -1});
        LogicPlayer::instance().setBattleArrayGroup(0, array);
        LogicPlayer::instance().setBattleArrayActive(0);
    }

    // Frames until the map's next look at the cell under the figure has run.
    void tick() { runFor(TmxMapLayer::TICK_INTERVAL + kFrame); }

    // Puts the figure on the cell's centre at once, without walking; the next tick looks at that
    // cell.
    static void stand(TmxMapLayer* map, const CellIndex& cell) { map->getPlayer()->setPosition(map->cellToPosition(cell)); }

    void writeText(const std::string& name, const std::string& text)
    {
        // Files go under the test's directory, with their folders created, and are written in
        // binary so the bytes land as given.
        const std::filesystem::path path = std::filesystem::path(dir.path()) / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    bool loggedAll(std::initializer_list<const char*> fragments) const
    {
        // True only when a single log line holds every fragment; fragments spread over several
        // lines do not count.
        for (const std::string& line : logLines) {
            bool all = true;
            for (const char* f : fragments)
                all = all && line.find(f) != std::string::npos;
            if (all)
                return true;
        }
        return false;
    }

    int backs = 0;
    int cleared = 0;

private:
    std::vector<std::string> m_searchPaths;
};

// A point as text, to two decimals: positions compare as their printed values.
std::string at(const ve::VePoint& p)
{
    // Two decimals hide float noise below 0.005, so positions compare by their printed values.
    char text[64];
    std::snprintf(text, sizeof text, "%.2f,%.2f", p.x, p.y);
    return text;
}

std::string movementOf(TmxMapLayer* map)
{
    return map->getPlayer()->getSprite()->getArmature()->getAnimation()->getCurrentMovementID();
}

TEST_F(MapTest, FigureWalksCellByCellAtItsSpeedFacingOncePerSegment)
{
    TmxMapLayer* map = openMap(2);  // 10 x 6; (5, 0) is reached only from below
    ASSERT_NE(map, nullptr);
    TmxMapPlayerLayer* player = map->getPlayer();
    ASSERT_TRUE(player->getSprite()->isGirl()) << "sex 0 is the girl";
    stand(map, {3, 1});
    // The route runs (3,1), (4,1), (5,1), (5,0): two steps right, then one up.
    const std::vector<CellIndex> path = map->getCells().findPath({3, 1}, {5, 0});
    ASSERT_EQ(path.size(), 4u);
    player->walkPath(path);
    // walkPath puts the figure on the first point within a frame.
    frame();  // the figure already stands on the first point
    ASSERT_EQ(at(player->getPosition()), at(map->cellToPosition({3, 1})));

    const int expectedDirection[] = {ActionSprite::DIRECTION_RIGHT, ActionSprite::DIRECTION_RIGHT,
                                     ActionSprite::DIRECTION_UP};
    for (size_t segment = 1; segment < path.size(); ++segment) {
        SCOPED_TRACE("segment " + std::to_string(segment));
        const ve::VePoint target = map->cellToPosition(path[segment]);
        // 107 points at 200 points a second take 0.535 s: each of the first 32 frames must fall
        // short, and the 33rd must arrive.
        for (int f = 1; f < 33; ++f) {
            frame();
            ASSERT_NE(at(player->getPosition()), at(target)) << "arrived early, frame " << f;
            // The facing is chosen when a segment starts and held through all its frames.
            ASSERT_EQ(player->getSprite()->getDirection(), expectedDirection[segment - 1]);
        }
        frame();
        EXPECT_EQ(at(player->getPosition()), at(target)) << "107 points take 33 frames at 200 points a second";
        // Both sideways directions play "girl_left"; only the armature's x scale tells right (1)
        // from left (-1).
        EXPECT_EQ(movementOf(map), expectedDirection[segment - 1] == ActionSprite::DIRECTION_UP ? "girl_up" : "girl_left");
        EXPECT_EQ(player->getSprite()->getArmature()->getScaleX(), 1.0f) << "right is unmirrored; up keeps it";
    }
    // The frame after the last arrival ends the walk, leaving the standing movement of the last
    // facing.
    frame();
    EXPECT_FALSE(player->isWalking());
    EXPECT_EQ(movementOf(map), "girl_up_stand");
    // 10 cells of CELL_SIZE points against a window 1024 points wide: the holder is scrolled as
    // far left as it goes.
    EXPECT_EQ(map->getHolder()->getPosition().x, 1024.0f - 10 * TmxMapLayer::CELL_SIZE)
        << "the map follows the figure as far as its right edge";

    // Walking left mirrors the sideways movement.
    player->walkPath(map->getCells().findPath({5, 0}, {3, 1}));
    // After 0.3 s the figure is on the first segment, from (5,0) down to (5,1); by 1.3 s it is on
    // the leftward steps.
    runFor(0.3f);
    EXPECT_EQ(player->getSprite()->getDirection(), ActionSprite::DIRECTION_DOWN);
    runFor(1.0f);
    EXPECT_EQ(player->getSprite()->getDirection(), ActionSprite::DIRECTION_LEFT);
    EXPECT_EQ(player->getSprite()->getArmature()->getScaleX(), -1.0f);
}

TEST_F(MapTest, TheFigureAndItsShadowStandOnItsCell)
{
    TmxMapLayer* map = openMap(2);  // the figure on (1, 1)
    ASSERT_NE(map, nullptr);
    frame();
    ve::extension::VeArmature* figure = map->getPlayer()->getSprite()->getArmature();
    ASSERT_NE(figure, nullptr);
    // The shadow is the armature child with z order -1; the last such child wins.
    ve::VeNode* shadow = nullptr;  // the armature's own child below its bones
    for (ve::VeNode* child : childrenOf<ve::VeNode>(figure))
        shadow = child->getZOrder() == -1 ? child : shadow;
    ASSERT_NE(shadow, nullptr);
    // The centre of cell (1,1) in window space, the reference for the shadow, the feet and the
    // head.
    const ve::VePoint centre = map->getHolder()->convertToWorldSpace(map->cellToPosition({1, 1}));
    const float half = TmxMapLayer::CELL_SIZE / 2.0f;
    const ve::VePoint shadowAt = figure->convertToWorldSpace(shadow->getPosition());
    // The shadow may lie at most half a cell above or below the centre.
    EXPECT_LT(std::abs(shadowAt.y - centre.y), half) << "the shadow lies " << shadowAt.y - centre.y << " from the centre";
    const ve::VeRect box = figure->boundingBox();
    const ve::VePoint bottom = figure->getParent()->convertToWorldSpace(ve::VePoint(box.origin.x, box.origin.y));
    const ve::VePoint top =
        figure->getParent()->convertToWorldSpace(ve::VePoint(box.origin.x, box.origin.y + box.size.height));
    EXPECT_GE(bottom.y, centre.y - half) << "feet below the cell";
    EXPECT_LE(top.y, centre.y + half) << "head above the cell";
    // The bottom of the figure's box must be within 16 points of the shadow.
    EXPECT_LT(std::abs(bottom.y - shadowAt.y), 16.0f) << "the feet stand on the shadow";
}

// The top and bottom of a node's box in the window.
std::pair<float, float> windowSpan(ve::VeNode* node)
{
    // Returns the bottom, then the top, of the node's box in window y.
    const ve::VeRect box = node->boundingBox();
    return {node->getParent()->convertToWorldSpace(box.origin).y,
            node->getParent()->convertToWorldSpace(ve::VePoint(box.origin.x, box.origin.y + box.size.height)).y};
}

TEST_F(MapTest, EveryRowScrollsClearOfTheMoneyBarAndTheBackButton)
{
    TmxMapLayer* map = openMap(1);  // 10 x 8, monsters on (2, 0) and (0, 5)
    ASSERT_NE(map, nullptr);
    frame();
    ve::VeNode* topMonster = map->getCells().at(2, 0).node;
    ve::VeNode* cornerMonster = map->getCells().at(0, 5).node;
    ASSERT_NE(topMonster, nullptr);
    ASSERT_NE(cornerMonster, nullptr);
    // The map holds exactly one menu with one item, taken here as the back button.
    std::vector<ve::VeMenu*> menus = childrenOf<ve::VeMenu>(map);
    ASSERT_EQ(menus.size(), 1u);
    std::vector<ve::VeNode*> items = childrenOf<ve::VeNode>(menus.front());
    ASSERT_EQ(items.size(), 1u);
    const float backTop = windowSpan(items.front()).second;

    // The money bar covers the window's top 57 points.
    for (const CellIndex& cell : {CellIndex{1, 1}, CellIndex{1, 0}}) {
        stand(map, cell);
        map->centreOnPlayer();
        frame();
        // 614 - 57 = 557: the top monster's top must stay at or below the money bar's lower edge,
        // whether the figure stands on row 1 or row 0.
        EXPECT_LE(windowSpan(topMonster).second, 614.0f - 57) << "standing on " << cell.x << ", " << cell.y;
    }
    // Near the bottom, the corner monster stands above the back button.
    stand(map, {1, 7});
    map->centreOnPlayer();
    frame();
    // On the bottom row (1,7), the corner monster's bottom must lie at or above the back button's
    // top.
    EXPECT_GE(windowSpan(cornerMonster).first, backTop);
}

TEST_F(MapTest, ATapMarksItsCellOnceAndTheMarkGoes)
{
    TmxMapLayer* map = openMap(2);
    ASSERT_NE(map, nullptr);
    frame();
    const ve::VePoint target = map->getHolder()->convertToWorldSpace(map->cellToPosition({3, 1}));
    tap(target);
    frame();
    ASSERT_NE(map->getHolder()->getChildByTag(TmxMapLayer::TAG_TAP_MARKER), nullptr) << "the tapped cell is marked";
    // Two seconds are allowed for the mark to be removed from the holder.
    runFor(2.0f);
    EXPECT_EQ(map->getHolder()->getChildByTag(TmxMapLayer::TAG_TAP_MARKER), nullptr) << "nothing of the mark stays";
}

TEST_F(MapTest, ATipOverTheMapTakesItsOwnTouches)
{
    // The level-up notice comes up with the map: its touches are its own whichever of the two
    // took its place among the touch delegates first.
    TmxMapLayer* map = openMap(2);
    ASSERT_NE(map, nullptr);
    // Retained so the map survives being taken off stage; passing false to
    // removeFromParentAndCleanup skips the cleanup of the node.
    map->retain();
    map->removeFromParentAndCleanup(false);
    UITipLayer* tip = UITipLayer::createTip(UITipLayer::BUTTONS_CONFIRM, "Level up",
                                             CallbackListener(map, &TmxMapLayer::onNoticeClosed));
    ASSERT_NE(tip, nullptr);
    scene->addChild(tip, 1000);
    // Put back after the notice, so the map joins the touch delegates later than the tip does.
    scene->addChild(map);  // on stage after the notice
    // Balances the retain; the scene now holds the map.
    map->release();
    frame();
    ve::ui::Widget* confirm = tip->getWidgetByName("Button_queding_1");
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(confirm->isVisible());
    tap(confirm);
    frame();
    // The tap on the tip's button must reach the tip only: no mark and no walk on the map below.
    EXPECT_EQ(map->getHolder()->getChildByTag(TmxMapLayer::TAG_TAP_MARKER), nullptr) << "the answer marks no cell";
    EXPECT_FALSE(map->getPlayer()->isWalking()) << "the answer walks nobody";
}

TEST_F(MapTest, StoppedHalfWayTheFigureGoesOnForward)
{
    TmxMapLayer* map = openMap(2);
    ASSERT_NE(map, nullptr);
    TmxMapPlayerLayer* player = map->getPlayer();
    player->walkPath(map->getCells().findPath({1, 1}, {3, 1}));
    // 17 frames is about half of the 33 a segment takes, so the figure stops between (1,1) and
    // (2,1).
    runFor(17 * kFrame);
    player->stopWalk();
    frame();
    const ve::VePoint halfWay = player->getPosition();
    ASSERT_GT(halfWay.x, map->cellToPosition({1, 1}).x);
    ASSERT_LT(halfWay.x, map->cellToPosition({2, 1}).x);
    frame();
    EXPECT_EQ(at(player->getPosition()), at(halfWay)) << "stopped";

    // The new route starts from the cell that holds the stopping point, which may be the cell
    // already behind the figure.
    player->walkPath(map->getCells().findPath(map->positionToCell(halfWay), {3, 1}));
    float x = halfWay.x;
    // Over 80 frames x never falls: the figure goes on toward (3,1) and does not go back to a cell
    // centre behind it.
    for (int f = 0; f < 80; ++f) {
        frame();
        ASSERT_GE(player->getPosition().x, x) << "frame " << f;
        x = player->getPosition().x;
    }
    EXPECT_EQ(at(player->getPosition()), at(map->cellToPosition({3, 1})));

    // A one-cell path brings the figure to its cell's centre; an empty one leaves it standing.
    const ve::VePoint offCentre(map->cellToPosition({3, 1}).x + 20, map->cellToPosition({3, 1}).y);
    player->setPosition(offCentre);
    // An empty route moves nothing, so the figure stays 20 points off the centre.
    player->walkPath({});
    runFor(0.2f);
    EXPECT_EQ(at(player->getPosition()), at(offCentre));
    // A route of one cell still walks the figure onto that cell's centre.
    player->walkPath({CellIndex(3, 1)});
    runFor(0.2f);
    EXPECT_EQ(at(player->getPosition()), at(map->cellToPosition({3, 1})));
}

TEST_F(MapTest, FogLiftsAroundTheFigureAtEachTickToTheMapsEdges)
{
    TmxMapLayer* map = openMap(2);  // fog of 40 x 24 texels
    ASSERT_NE(map, nullptr);
    frame();
    // Fog texels are stored row by row, 40 to a row; each value is the texel's alpha, 224 fogged
    // and 0 clear.
    auto texel = [&](int x, int y) { return static_cast<int>(map->getFogData()[static_cast<size_t>(y) * 40 + x]); };
    ASSERT_EQ(map->getFogData().size(), 40u * 24u);
    EXPECT_EQ(texel(5, 5), 224) << "the whole map is fogged before the first tick";
    tick();
    // The figure on (1, 1) is at texel (5, 5): a disc of radius just under 8 texels lifts.
    const struct {
        int x, y, alpha;
    } before[] = {{5, 5, 0}, {12, 5, 0}, {13, 5, 224}, {5, 12, 0}, {5, 13, 224}, {0, 0, 0}, {11, 10, 0}, {11, 11, 224}};
    for (const auto& t : before)
        EXPECT_EQ(texel(t.x, t.y), t.alpha) << t.x << "," << t.y;

    // From (33,21), texel (39,23) is 6 by 2 away and clears; (39,13) is 6 by 8, squared 100, and
    // stays fogged.
    stand(map, {8, 5});  // texel (33, 21): the last column and row lift like all others
    tick();
    EXPECT_EQ(texel(39, 23), 0);
    EXPECT_EQ(texel(39, 13), 224);
}

TEST_F(MapTest, AWonFightClearsTheCellAndTheLastOneClearsTheMap)
{
    // Context 5 is passed through to the battle host.
    TmxMapLayer* map = openMap(4, 0, -1, 5);  // one monster, on (3, 3); no teleport
    ASSERT_NE(map, nullptr);
    giveTeam();
    stand(map, {3, 3});
    tick();
    TowerBattleLayer* battle = map->getBattleLayer();
    ASSERT_NE(battle, nullptr);
    // The host gets the context given to create.
    EXPECT_EQ(battle->getContextId(), 5);
    EXPECT_EQ(battle->getLevel(), -1) << "map 4's POINT is 0";
    // The monster is passed as its index on the map: 0 for the map's only monster.
    EXPECT_EQ(battle->getMonster(), 0);
    // During the fight the map is moved one window width, 1024 points, to the left.
    EXPECT_EQ(map->getPosition().x, -1024.0f);
    // Null touch and event are enough: the map refuses before it reads either.
    EXPECT_FALSE(map->touchBegan(nullptr, nullptr)) << "the map takes no touches during a fight";

    // Won: the host waits for the prize notice, shows it, and is closed by the player.
    battle->onBattleOver(true);
    // An empty prize notice lets the won host go on to settle.
    TrialTowerModule::instance().msgNoticeTrialTowerPrize(SCNoticeTrialTowerPrizeWraper());
    tick();
    ASSERT_EQ(battle->getBattleState(), TowerBattleLayer::STATE_SETTLED);
    // A settled host stays until the player closes it.
    EXPECT_EQ(map->getBattleLayer(), battle);
    battle->menuCloseEvent();
    tick();
    EXPECT_EQ(map->getBattleLayer(), nullptr);
    // Closing the host puts the map back in place.
    EXPECT_EQ(map->getPosition().x, 0.0f);
    const MapCell& cell = map->getCells().at(3, 3);
    EXPECT_EQ(cell.kind, MapCell::KIND_EMPTY);
    EXPECT_EQ(cell.node, nullptr);
    // The map's last monster was beaten, so the cleared callback ran once and the back callback
    // never.
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(backs, 0);
    tick();
    // Further ticks on the same cell do not report the map cleared again.
    EXPECT_EQ(cleared, 1) << "the map stays stopped until the next tap";
}

TEST_F(MapTest, ALostFightPutsTheFigureBackAndKeepsTheMonster)
{
    TmxMapLayer* map = openMap(5);  // monster on (6, 2)
    ASSERT_NE(map, nullptr);
    giveTeam();
    // One tick on (5,2) first, so the map knows the cell the figure came from.
    stand(map, {5, 2});
    tick();
    stand(map, {6, 2});
    tick();
    ASSERT_NE(map->getBattleLayer(), nullptr);
    map->getBattleLayer()->onBattleOver(false);
    tick();
    map->getBattleLayer()->menuCloseEvent();
    tick();
    // After the loss, the figure goes back to the cell it stood on at the tick before the fight.
    EXPECT_EQ(at(map->getPlayer()->getPosition()), at(map->cellToPosition({5, 2})));
    EXPECT_EQ(map->getCells().at(6, 2).kind, MapCell::KIND_MONSTER);
    EXPECT_EQ(cleared, 0);
}

TEST_F(MapTest, AFightThePlayerCannotHavePutsTheFigureBackWithItsReason)
{
    struct Case {
        const char* what;
        std::function<void()> setUp;
        const char* tip;
    };
    const Case cases[] = {
        {"too little stamina (optional row 8 asks for 4)",
         [] {
             giveTeam();
             // Row 8 asks for 4 stamina, so 3 is one short.
             LogicPlayer::instance().setBasePhysical(3);
         },
         "nin_de_ti_li_bu_zu"},
        // The same notices as the campaign's for a team without the player's own hero.
        {"no hero at all", [] {}, "kong_bian_dui_bu_ke_chu_zhan"},
        {"an active array the player does not have",
         [] {
             giveTeam();
             // Only array 0 is set, so an active array of 9 names an array the player does not
             // have.
             LogicPlayer::instance().setBattleArrayActive(9);
         },
         "kong_bian_dui_bu_ke_chu_zhan"},
        {"alternates only", [] { giveTeam(7); }, "shang_zhen_ying_xiong_wei_kong"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogicPlayer::instance().setBasePhysical(100);
        clearTeam();
        c.setUp();
        TmxMapLayer* map = openMap(4);  // one monster, on (3, 3)
        ASSERT_NE(map, nullptr);
        // A tick beside the monster records the cell the refusal returns the figure to.
        stand(map, {2, 3});
        tick();
        stand(map, {3, 3});
        tick();
        EXPECT_EQ(map->getBattleLayer(), nullptr);
        EXPECT_EQ(at(map->getPlayer()->getPosition()), at(map->cellToPosition({2, 3})));
        const std::vector<UITipLayer*> tips = childrenOf<UITipLayer>(map);
        // The tip is added to the map itself because the test runs a plain scene.
        ASSERT_EQ(tips.size(), 1u) << "without a game scene the tip joins the map";
        const std::string text = UITextTableUtil::instance()->getText(c.tip);
        auto* line = dynamic_cast<ve::ui::Label*>(tips[0]->getWidgetByName("label_center"));
        ASSERT_NE(line, nullptr);
        // The label shows the table text up to its first "\n" (backslash and n in the text).
        EXPECT_EQ(line->getStringValue(), text.substr(0, text.find("\\n"))) << c.tip;
        stand(map, {3, 3});
        tick();
        // Stepping on the monster again before a tap adds no second tip.
        EXPECT_EQ(childrenOf<UITipLayer>(map).size(), 1u) << "stopped until the next tap";
        // Removed so the next case's map is alone on stage.
        map->removeFromParentAndCleanup(true);
    }
    // With a hero on the field and the stamina the same step starts the fight.
    LogicPlayer::instance().setBasePhysical(100);
    // Place 4 is a field place, so the hero is also captain.
    giveTeam(4);
    TmxMapLayer* map = openMap(4);
    ASSERT_NE(map, nullptr);
    stand(map, {3, 3});
    tick();
    EXPECT_NE(map->getBattleLayer(), nullptr);
}

TEST_F(MapTest, MaskedMonstersStayAwayAndOnlyTheFirstSixteenCanBeMasked)
{
    // Map 6 holds 34 monsters; number k stands on (3 + k / 4, k % 4 * 2).
    auto cellOf = [](int k) { return CellIndex(3 + k / 4, k % 4 * 2); };
    // All 16 bits of the mask are set: monsters 0 to 15 are left off the map, 16 to 33 stay.
    TmxMapLayer* map = openMap(6, 0xFFFF);
    ASSERT_NE(map, nullptr);
    for (int k = 0; k < 34; ++k) {
        const MapCell& cell = map->getCells().at(cellOf(k).x, cellOf(k).y);
        EXPECT_EQ(cell.kind, k < 16 ? MapCell::KIND_EMPTY : MapCell::KIND_MONSTER) << "monster " << k;
        EXPECT_EQ(cell.node != nullptr, k >= 16) << "monster " << k;
    }
    map->removeFromParentAndCleanup(true);

    // 0x0005 sets bits 0 and 2, so only monsters 0 and 2 are left off.
    map = openMap(6, 0x0005);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getCells().at(cellOf(0).x, cellOf(0).y).kind, MapCell::KIND_EMPTY);
    EXPECT_EQ(map->getCells().at(cellOf(1).x, cellOf(1).y).kind, MapCell::KIND_MONSTER);
    EXPECT_EQ(map->getCells().at(cellOf(2).x, cellOf(2).y).kind, MapCell::KIND_EMPTY);

    // A saved monster to start at: its cell, unless the map has no such monster.
    map->removeFromParentAndCleanup(true);
    map = openMap(6, 0, 33);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->positionToCell(map->getPlayer()->getPosition()), cellOf(33));
    map->removeFromParentAndCleanup(true);
    // Monster 34 does not exist (the last is 33): the figure starts on (1,1), and the bad saved
    // monster is logged.
    map = openMap(6, 0, 34);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->positionToCell(map->getPlayer()->getPosition()), CellIndex(1, 1));
    EXPECT_TRUE(loggedAll({"saved monster 34", "start cell"}));
}

TEST_F(MapTest, CellsOutsideTheMapAreLoggedAndLeftOut)
{
    // A 4 x 3 ground layer with tile 1 in every cell, encoded as the raw bytes of the 32-bit
    // values.
    std::vector<std::uint32_t> ground(4 * 3, 1);
    const std::string tiles = ve::base64Encode(reinterpret_cast<const unsigned char*>(ground.data()), ground.size() * 4);
    writeText("map/cells.tmx",
              "<map version=\"1.0\" orientation=\"orthogonal\" width=\"4\" height=\"3\" tilewidth=\"107\" tileheight=\"107\">"
              "<tileset firstgid=\"1\" name=\"ground\" tilewidth=\"107\" tileheight=\"107\">"
              "<image source=\"ground.png\" width=\"642\" height=\"107\"/></tileset>"
              "<layer name=\"map1\" width=\"4\" height=\"3\"><data encoding=\"base64\">" + tiles + "</data></layer>"
              "<objectgroup name=\"obj1\" width=\"4\" height=\"3\">"
              "<object name=\"500001\" x=\"107\" y=\"107\"/>"                  // (1, 0)
              "<object name=\"500002\" x=\"5000\" y=\"107\"/>"                 // column 47
              "<object name=\"500003\" x=\"214\" y=\"214\" height=\"107\"/>"   // (2, 1) by its named point
              "<object name=\"800007\" x=\"0\" y=\"321\"/>"                    // (0, 2), target outside
              "</objectgroup></map>");
    // The tileset image is copied next to the map file, where the TMX points to it.
    std::filesystem::copy_file(screentest::sourceDir() + "/assets/map/ground.png", dir.path() + "/map/ground.png");
    // The table text is a column-name line, a type line and a tag line, then the rows.
    const std::string mapHeader = "ID,TEXT,SCENE,TYPE,CHAPTER,POINT,CLASS,NAME,COORDINATE1,COORDINATE2,PICTURE,FIND,DATE,DES\n"
                                  "int,string,string,int,int,int,int,string,int,int,string,int,string,string\nmap:test\n";
    CellMapTable::instance()->clearForTests();
    // Row 7 starts on (0,0); row 8 starts on (4,0), outside the 4-wide map; row 9 names a map file
    // that does not exist.
    ASSERT_TRUE(CellMapTable::instance()->loadDataCsv(mapHeader + "7,a,nil,2,0,0,0,map/cells.tmx,0,0,nil,0,nil,a\n"
                                                                  "8,b,nil,2,0,0,0,map/cells.tmx,4,0,nil,0,nil,b\n"
                                                                  "9,c,nil,2,0,0,0,map/gone.tmx,0,0,nil,0,nil,c\n"));
    TeleportTable::instance()->clearForTests();
    // Teleport 800007 leads to (0,3), outside the 3-row map.
    ASSERT_TRUE(TeleportTable::instance()->loadDataCsv(
        "ID,MAP,TARGET,COORDINATE1,COORDINATE2,PICTURE\nint,int,int,int,int,string\nportal:test\n"
        "800007,7,7,0,3,map/portal.png\n"));
    // The index is rebuilt from the tables just loaded.
    CellMapTableUtil::instance()->resetForTests();
    ASSERT_TRUE(CellMapTableUtil::instance()->initialize());

    TmxMapLayer* map = openMap(7);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getCells().at(1, 0).kind, MapCell::KIND_MONSTER);
    // The object at x 5000 is logged with the map file and its id, and kept off the map.
    EXPECT_TRUE(loggedAll({"map/cells.tmx", "500002", "outside"}));
    // The index and the map agree on the cell of an object with a height.
    EXPECT_EQ(CellMapTableUtil::instance()->findMonsterIndex(7, 2, 1), 1);
    EXPECT_EQ(map->getCells().at(2, 1).kind, MapCell::KIND_MONSTER);
    EXPECT_EQ(map->getCells().at(2, 1).data, 500003);
    // The object's height does not move its cell a row: (2,2) stays empty.
    EXPECT_EQ(map->getCells().at(2, 2).kind, MapCell::KIND_EMPTY);
    EXPECT_FALSE(loggedAll({"map/cells.tmx", "500003"}));
    EXPECT_TRUE(loggedAll({"portal.csv row 800007", "(0, 3)", "outside"}));
    // The teleport whose target lies outside puts nothing on (0,2).
    EXPECT_EQ(map->getCells().at(0, 2).kind, MapCell::KIND_EMPTY);

    // No map is built when its start cell is outside the map, and the row is logged.
    EXPECT_EQ(openMap(8), nullptr);
    EXPECT_TRUE(loggedAll({"map 8", "starts at (4, 0)", "outside"}));
    EXPECT_EQ(openMap(9), nullptr);
    EXPECT_TRUE(loggedAll({"map/gone.tmx", "map.csv ID 9", "unavailable"}));
    // Map 10 has no table row, so no map is built.
    EXPECT_EQ(openMap(10), nullptr);
    EXPECT_TRUE(loggedAll({"map 10", "no row"}));
}

} // namespace
