/*
 * Checks a loaded table set for ids that one table names in another but that do not resolve, and
 * for rows that must be present. A Checker collects problem lines, and its lookup helpers ask the
 * table singletons, so the tables must be loaded before checkTableConsistency runs. That function
 * walks the tables in a fixed order. It calls ref for id cells, need for required rows and report
 * for range rules. It ends with checkMapObjects, which parses each map file named in the cell map
 * table as XML and checks the ids of its objects.
 */
#include "tools/tablecodec/TableConsistency.h"

#include <set>
#include <tinyxml2.h>

#include "cscommon/table/BuffTable.h"
#include "cscommon/table/CellMapTable.h"
#include "cscommon/table/CheckpointTable.h"
#include "cscommon/table/CorpsShopTable.h"
#include "cscommon/table/DanTable.h"
#include "cscommon/table/EggTable.h"
#include "cscommon/table/FightTable.h"
#include "cscommon/table/HeroExpTable.h"
#include "cscommon/table/HeroTable.h"
#include "cscommon/table/HeroTrainTable.h"
#include "cscommon/table/ItemIdType.h"
#include "cscommon/table/ItemTable.h"
#include "cscommon/table/MagicTrainTable.h"
#include "cscommon/table/ModelTable.h"
#include "cscommon/table/MonsterGroupTable.h"
#include "cscommon/table/MonsterTable.h"
#include "cscommon/table/NewGuideTable.h"
#include "cscommon/table/OptionalTable.h"
#include "cscommon/table/PlayerLvUpTable.h"
#include "cscommon/table/PriceTable.h"
#include "cscommon/table/RamdonbattleTable.h"
#include "cscommon/table/RandomskillTable.h"
#include "cscommon/table/RuneTable.h"
#include "cscommon/table/SkillTable.h"
#include "cscommon/table/TableEnv.h"
#include "cscommon/table/TableUtil.h"
#include "cscommon/table/TaskTable.h"
#include "cscommon/table/TeleportTable.h"
#include "cscommon/table/TowerDisplayTable.h"
#include "cscommon/table/TownTable.h"
#include "cscommon/table/TrainTable.h"
#include "cscommon/table/UITextTable.h"

namespace {

// Holds the growing list of problem lines, plus thin helpers that test whether an id exists in one
// loaded table.
class Checker {
public:
    std::vector<std::string> problems;

    void report(const std::string& file, const std::string& key, const std::string& column, long long value,
                const std::string& what) {
        // For example, report("hero", "ID=7", "MODEL", 12, "names no model") adds "hero.csv ID=7:
        // MODEL 12 names no model".
        problems.push_back(file + ".csv " + key + ": " + column + " " + std::to_string(value) + " " + what);
    }

    bool hero(int id) const { return HeroTable::instance()->isHasHeroElement(id); }
    bool monster(int id) const { return MonsterTable::instance()->isHasMonsterElement(id); }
    // Any id of zero or below counts as an empty slot and passes. A positive id passes if either
    // the hero table or the monster table has it.
    bool fighter(int id) const { return id <= 0 || hero(id) || monster(id); }
    bool skill(int id) const { return SkillTable::instance()->isHasSkillElement(id); }
    bool item(int id) const { return ItemTable::instance()->isHasItemElement(id); }
    bool rune(int id) const { return RuneTable::instance()->isHasRuneElement(id); }
    bool map(int id) const { return CellMapTable::instance()->isHasCellMapElement(id); }

    // `ok` tells whether the value resolves; -1 always means "none" where `allowNone`.
    void ref(const std::string& file, const std::string& key, const std::string& column, int value, bool ok,
             const char* target, bool allowNone = true) {
        // Only -1 is skipped by allowNone. Callers that also accept 0 or other negative values
        // build that into `ok` instead, as fighter() and the `s <= 0 ||` tests do.
        if ((allowNone && value == -1) || ok) return;
        report(file, key, column, value, std::string("names no ") + target);
    }

    void need(const std::string& file, int key, bool present, const char* why) {
        if (!present) problems.push_back(file + ".csv: row " + std::to_string(key) + " missing (" + why + ")");
    }
};

// Builds the key part of a message, for example k("ID", 7) gives "ID=7".
std::string k(const char* column, int key) { return std::string(column) + "=" + std::to_string(key); }

void checkMapObjects(Checker& c) {
    for (const CellMapElement& map : CellMapTable::instance()->getAllCellMapElement()) {
        std::string content;
        // An unreadable map file is reported and its objects are skipped.
        if (!tableEnv().readFile(map.NAME, content)) {
            c.problems.push_back("map.csv ID=" + std::to_string(map.ID) + ": NAME " + map.NAME + " cannot be read");
            continue;
        }
        tinyxml2::XMLDocument doc;
        // A file that does not parse as XML, or that has no root element, is skipped without a
        // problem line.
        if (doc.Parse(content.data(), content.size()) != tinyxml2::XML_SUCCESS || !doc.RootElement()) continue;
        const tinyxml2::XMLElement* group = doc.RootElement()->FirstChildElement("objectgroup");
        // Walks only the first objectgroup under the root. With no objectgroup, `o` starts null
        // and nothing is checked.
        for (const tinyxml2::XMLElement* o = group ? group->FirstChildElement("object") : nullptr; o;
             o = o->NextSiblingElement("object")) {
            // A missing or non-numeric name attribute gives 0.
            const unsigned id = o->UnsignedAttribute("name", 0);
            const std::string where = map.NAME + " object";
            // Only objects whose id type is one of these two values are checked, each against its
            // own table. Every other object id is ignored.
            if (ItemIdType::idType(id) == 500000 && !MonsterGroupTable::instance()->isHasMonsterGroupElement(static_cast<int>(id)))
                c.problems.push_back(where + " " + std::to_string(id) + " names no monster group");
            if (ItemIdType::idType(id) == 800000 && !TeleportTable::instance()->isHasTeleportElement(static_cast<int>(id)))
                c.problems.push_back(where + " " + std::to_string(id) + " names no portal");
        }
    }
}

}  // namespace

// Returns every problem found. An empty vector means every check passed.
std::vector<std::string> checkTableConsistency() {
    Checker c;
    for (const TowerDisplayElement& t : TowerDisplayTable::instance()->getAllTowerDisplayElement()) {
        const std::string key = k("TOWERDISPLAYID", t.TOWERDISPLAYID);
        const CellMapElement m = CellMapTable::instance()->getCellMapElement(t.MAPID);
        // The map must exist and have TYPE 1. Here allowNone is false, so -1 is reported too.
        c.ref("towerdisplay", key, "MAPID", t.MAPID, m.isValidate() && m.TYPE == 1, "tower map", false);
        for (int e : {t.ENEMY1, t.ENEMY2, t.ENEMY3, t.ENEMY4, t.ENEMY5, t.ENEMY6})
            c.ref("towerdisplay", key, "ENEMY", e, c.monster(e), "single monster");
    }
    for (const RamdonbattleElement& r : RamdonbattleTable::instance()->getAllRamdonbattleElement()) {
        const std::string key = k("RANDOMBATTLEID", r.RANDOMBATTLEID);
        c.ref("ramdonbattlec", key, "MAP", r.MAP, c.map(r.MAP), "map");
        for (int m : {r.MONSTER1, r.MONSTER2, r.MONSTER3, r.MONSTER4, r.MONSTER5})
            c.ref("ramdonbattlec", key, "MONSTER", m, c.monster(m), "single monster");
        for (int i : {r.REWORD1, r.REWORD2, r.REWORD3, r.REWORD4, r.REWORD5})
            c.ref("ramdonbattlec", key, "REWORD", i, c.item(i), "item");
    }
    // Collects the (RESULTPARA5, RESULTPARA6) pair of every guide row first, so a condition may
    // name a step defined by any row, earlier or later.
    std::set<std::pair<int, int>> steps;
    for (const NewGuideElement& g : NewGuideTable::instance()->getAllNewGuideElement())
        steps.insert({g.RESULTPARA5, g.RESULTPARA6});
    for (const NewGuideElement& g : NewGuideTable::instance()->getAllNewGuideElement()) {
        const std::string key = k("GUIDEID", g.GUIDEID);
        // Type 2 conditions must name an existing task. Type 1 conditions must name a
        // (CONDITIONPARA2, CONDITIONPARA3) pair collected above. Other types are not checked.
        if (g.CONDITIONTYPE == 2)
            c.ref("newguide", key, "CONDITIONPARA2", g.CONDITIONPARA2,
                  TaskTable::instance()->isHasTaskElement(g.CONDITIONPARA2), "task", false);
        if (g.CONDITIONTYPE == 1)
            c.ref("newguide", key, "CONDITIONPARA3", g.CONDITIONPARA3, steps.count({g.CONDITIONPARA2, g.CONDITIONPARA3}) > 0,
                  "guide step of module CONDITIONPARA2", false);
    }
    // For example, if the highest master level is 60, levels 1 to 59 each need a heroexp row. The
    // highest level itself needs none.
    for (int level = 1; level < TableUtil::instance()->getMaxMasterLevel(); ++level)
        c.need("heroexp", level, HeroExpTable::instance()->isHasHeroExpElement(level), "every level below the highest");
    for (int number : {1, 2, 3, 4, 5, 6, 8, 20, 21, 22, 23, 24, 26})
        c.need("optional", number, OptionalTable::instance()->isHasOptionalElement(number), "read without a test");
    for (int id : {1, 3, 6, 7, 11, 12, 23, 29, 35, 40})
        c.need("playerlvup", id, PlayerLvUpTable::instance()->isHasPlayerLvUpElement(id), "feature lock");
    for (const HeroTrainElement& t : HeroTrainTable::instance()->getAllHeroTrainElement()) {
        // JOB must lie in 1..7. ITEMID may be -1.
        if (t.JOB < 1 || t.JOB > 7) c.report("herotrain", k("NUMBER", t.NUMBER), "JOB", t.JOB, "is not a job 1..7");
        c.ref("herotrain", k("NUMBER", t.NUMBER), "ITEMID", t.ITEMID, c.item(t.ITEMID), "item");
    }
    for (const auto& [id, t] : MagicTrainTable::instance()->m_mapElements) {
        c.ref("magictrain", k("MAGIC", id), "MAGIC", t.MAGIC, c.rune(t.MAGIC), "rune", false);
        c.ref("magictrain", k("MAGIC", id), "ITEMID", t.ITEMID, c.item(t.ITEMID), "item", false);
    }
    for (const auto& [id, t] : TaskTable::instance()->m_mapElements) {
        const std::string key = k("ID", id);
        c.ref("task", key, "REWARD1", t.REWARD1, c.item(t.REWARD1), "item");
        c.ref("task", key, "REWARD2", t.REWARD2, c.item(t.REWARD2), "item");
        // Only when REWARD2 equals this value must NUM2 be an existing hero id.
        if (t.REWARD2 == 1000005) c.ref("task", key, "NUM2", t.NUM2, c.hero(t.NUM2), "hero", false);
        if (t.CONDITIONTYPE == 1)
            c.ref("task", key, "TASKPARA1", t.TASKPARA1,
                  TableUtil::instance()->getCheckpoint(t.TASKPARA1 / 100, t.TASKPARA1 % 100).isValidate(), "checkpoint", false);
    }
    for (const auto& [id, h] : HeroTable::instance()->m_mapElements) {
        const std::string key = k("ID", id);
        c.ref("hero", key, "MODEL", h.MODEL, ModelTable::instance()->isHasModelElement(h.MODEL), "model", false);
        for (int s : {h.ATTACK, h.SKILL, h.CAPTAIN1}) c.ref("hero", key, "skill", s, c.skill(s), "skill");
        // Reports unless 0 <= INSLOT1 <= INSLOT2 <= 5. For example, INSLOT1 3 with INSLOT2 2 is
        // reported.
        if (h.INSLOT1 < 0 || h.INSLOT1 > h.INSLOT2 || h.INSLOT2 > 5)
            c.report("hero", key, "INSLOT1", h.INSLOT1, "and INSLOT2 do not form a range within 0..5");
    }
    for (const auto& [id, m] : MonsterTable::instance()->m_mapElements) {
        const std::string key = k("ID", id);
        // fighter() accepts an id found in either table, so an id present in both is reported.
        if (c.hero(id)) c.report("singlemonster", key, "ID", id, "is also a hero id");
        c.ref("singlemonster", key, "MODEL", m.MODEL, ModelTable::instance()->isHasModelElement(m.MODEL), "model", false);
        for (int s : {m.ATTACK, m.SKILL}) c.ref("singlemonster", key, "skill", s, c.skill(s), "skill");
        for (int s : {m.RANDOMSKILL1, m.RANDOMSKILL2, m.RANDOMSKILL3, m.RANDOMSKILL4})
            c.ref("singlemonster", key, "RANDOMSKILL", s, s <= 0 || c.skill(s), "skill");
    }
    for (const auto& [id, p] : CheckpointTable::instance()->m_mapElements) {
        const std::string key = k("ID", id);
        const int fighters[] = {p.FORMATION11, p.FORMATION12, p.FORMATION13, p.FORMATION14, p.FORMATION15, p.FORMATION16,
                                p.FORMATION17, p.FORMATION18, p.FORMATION19, p.FORMATION10, p.FORMATION21, p.FORMATION22,
                                p.FORMATION23, p.FORMATION24, p.FORMATION25, p.FORMATION26, p.FORMATION27, p.FORMATION28,
                                p.FORMATION29, p.FORMATION20, p.FORMATION31, p.FORMATION32, p.FORMATION33, p.FORMATION34,
                                p.FORMATION35, p.FORMATION36, p.FORMATION37, p.FORMATION38, p.FORMATION39, p.FORMATION30};
        // All thirty formation cells are tested with fighter(), so non-positive cells pass.
        for (int f : fighters) c.ref("checkpoint", key, "FORMATION", f, c.fighter(f), "fighter");
        for (int s : {p.SIGN11, p.SIGN12, p.SIGN13, p.SIGN14, p.SIGN21, p.SIGN22, p.SIGN23, p.SIGN24, p.SIGN31, p.SIGN32,
                      p.SIGN33, p.SIGN34})
            c.ref("checkpoint", key, "SIGN", s, c.rune(s), "rune");
        for (int r : {p.REWARD11, p.REWARD12, p.REWARD13, p.REWARD14, p.REWARD21, p.REWARD22, p.REWARD23, p.REWARD24,
                      p.REWARD31, p.REWARD32, p.REWARD33, p.REWARD34})
            c.ref("checkpoint", key, "REWARD", r, c.item(r) || c.hero(r), "item or hero");
    }
    for (const auto& [id, d] : DanTable::instance()->m_mapElements) {
        const std::string key = k("ID", id);
        // PASS must be an existing checkpoint. Each DEKARON map may be -1.
        c.ref("dan", key, "PASS", d.PASS, CheckpointTable::instance()->isHasCheckpointElement(d.PASS), "checkpoint", false);
        for (int m : {d.DEKARON1, d.DEKARON2, d.DEKARON3, d.DEKARON4, d.DEKARON5, d.DEKARON6})
            c.ref("dan", key, "DEKARON", m, c.map(m), "map");
    }
    // Fixed rows must exist whatever the table otherwise holds.
    for (int id : {1, 2, 3, 11, 12, 13, 14, 15}) c.need("fight", id, FightTable::instance()->isHasFightElement(id), "weight");
    for (int id = 1; id <= 9; ++id) c.need("money", id, PriceTable::instance()->isHasPriceElement(id), "price");
    for (int id = 1; id <= 4; ++id) c.need("train", id, TrainTable::instance()->isHasTrainElement(id), "training seat");
    for (int id = 1; id <= 3; ++id) c.need("egg", id, EggTable::instance()->isHasEggElement(id), "egg kind");
    for (const auto& [id, s] : CorpsShopTable::instance()->m_mapElements) {
        const int heroes[] = {s.HERO1,  s.HERO2,  s.HERO3,  s.HERO4,  s.HERO5,  s.HERO6,  s.HERO7,  s.HERO8,  s.HERO9,
                              s.HERO10, s.HERO11, s.HERO12, s.HERO13, s.HERO14, s.HERO15, s.HERO16, s.HERO17, s.HERO18,
                              s.HERO19, s.HERO20, s.HERO21, s.HERO22, s.HERO23, s.HERO24, s.HERO25, s.HERO26, s.HERO27,
                              s.HERO28, s.HERO29, s.HERO30, s.HERO31, s.HERO32, s.HERO33, s.HERO34, s.HERO35, s.HERO36,
                              s.HERO37, s.HERO38, s.HERO39, s.HERO40, s.HERO41, s.HERO42};
        // Non-positive hero slots count as empty.
        for (int h : heroes) c.ref("jtshop", k("ID", id), "HERO", h, h <= 0 || c.hero(h), "hero");
    }
    const std::set<int> gestures = {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16, 21, 22, 23, 24, 25, 26};
    for (const auto& [id, r] : RuneTable::instance()->m_mapElements) {
        c.ref("magic", k("ID", id), "SKILL", r.SKILL, c.skill(r.SKILL), "skill", false);
        // SIGN must be one of the values in the gestures set. Any other value, including -1, is
        // reported.
        if (!gestures.count(r.SIGN)) c.report("magic", k("ID", id), "SIGN", r.SIGN, "is not a gesture sign");
    }
    for (const auto& [id, g] : MonsterGroupTable::instance()->m_mapElements) {
        const std::string key = k("ID", id);
        for (int f : {g.MONSTER, g.FORMATION1, g.FORMATION2, g.FORMATION3, g.FORMATION4, g.FORMATION5, g.FORMATION6,
                      g.FORMATION7, g.FORMATION8, g.FORMATION9, g.FORMATION10})
            c.ref("monster", key, "FORMATION", f, c.fighter(f), "fighter");
        for (int s : {g.SIGN1, g.SIGN2, g.SIGN3, g.SIGN4}) c.ref("monster", key, "SIGN", s, c.rune(s), "rune");
    }
    for (const auto& [id, p] : TeleportTable::instance()->m_mapElements) {
        c.ref("portal", k("ID", id), "TARGET", p.TARGET, c.map(p.TARGET), "map", false);
        c.ref("portal", k("ID", id), "MAP", p.MAP, c.map(p.MAP), "map", false);
    }
    for (const auto& [id, r] : RandomskillTable::instance()->m_mapElements) {
        // The key of each randomskill row must itself be a hero id.
        c.ref("randomskill", k("HEROID", id), "HEROID", id, c.hero(id), "hero", false);
        for (int s : {r.RANDOMSKILL1, r.RANDOMSKILL2, r.RANDOMSKILL3, r.RANDOMSKILL4, r.RANDOMSKILL5, r.RANDOMSKILL6,
                      r.RANDOMSKILL7, r.RANDOMSKILL8, r.RANDOMSKILL9, r.RANDOMSKILL10, r.RANDOMSKILL11, r.RANDOMSKILL12,
                      r.RANDOMSKILL13, r.RANDOMSKILL14, r.RANDOMSKILL15})
            c.ref("randomskill", k("HEROID", id), "RANDOMSKILL", s, c.skill(s), "skill");
    }
    for (const auto& [id, s] : SkillTable::instance()->m_mapElements) {
        // BUFF is required. SON may be -1 for no child skill.
        c.ref("skill", k("ID", id), "BUFF", s.BUFF, BuffTable::instance()->isHasBuffElement(s.BUFF), "buff", false);
        c.ref("skill", k("ID", id), "SON", s.SON, c.skill(s.SON), "skill");
    }
    int expectedTown = 1;
    for (const auto& entry : TownTable::instance()->m_mapElements)
        if (entry.first != expectedTown++) c.report("town", k("ID", entry.first), "ID", entry.first, "breaks the run 1..n");
    for (const auto& entry : CheckpointTable::instance()->m_mapElements)
        if (entry.second.Chapter > static_cast<int>(TownTable::instance()->m_mapElements.size()))
            c.report("checkpoint", k("ID", entry.first), "CHAPTER", entry.second.Chapter, "has no town row");
    // Each of these seven keys must be present in the UI text table.
    for (const char* key : {"jian_bing", "qiang_bing", "gong_bing", "qi_bing", "an_sha_zhe", "mo_fa_shi", "kuang_zhan_shi"})
        if (!UITextTable::instance()->isHasUITextElement(key))
            c.problems.push_back(std::string("uitext.csv: key ") + key + " missing (job name)");
    // Runs last, so problems from map files follow all the table problems.
    checkMapObjects(c);
    return c.problems;
}
