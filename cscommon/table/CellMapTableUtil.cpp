/*
 * Reads each map's tile-map XML into a sorted list of monster cells, and groups the TYPE 1 rows by
 * chapter and section. readMapMonsterInfo runs readMapFile on every map.csv row, after
 * dropRepeatedAttributes has cleaned the text so the XML parser accepts it. A map whose file fails
 * keeps an empty list and is marked unavailable. initialize reads the monster lists before
 * building the groups.
 */
#include "cscommon/table/CellMapTableUtil.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <tinyxml2.h>

#include "cscommon/table/ItemIdType.h"
#include "cscommon/table/TableEnv.h"

// tinyxml2 stops nesting at 100 levels, inside the bound all our XML readers keep.
static_assert(TINYXML2_MAX_ELEMENT_DEPTH <= 256, "XML nesting must stay bounded");

namespace {
constexpr unsigned kMonsterKind = 500000;
constexpr unsigned kTeleportKind = 800000;

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Map editors may write an attribute twice; the last one counts, while the XML parser
// refuses such a tag. Earlier copies are dropped from every start tag; text, comments,
// CDATA, declarations and end tags pass unchanged. A tag this scan cannot follow is left
// as it is for the parser to judge.
std::string dropRepeatedAttributes(const std::string& xml) {
    std::string out;
    out.reserve(xml.size());
    size_t pos = 0;
    const size_t n = xml.size();
    // Copies from pos through the first terminator after it, or to the end when the terminator
    // never comes, then moves pos past the copy.
    auto skipPast = [&](const char* terminator) {
        const size_t stop = xml.find(terminator, pos);
        const size_t end = stop == std::string::npos ? n : stop + std::strlen(terminator);
        out.append(xml, pos, end - pos);
        pos = end;
    };
    while (pos < n) {
        const size_t lt = xml.find('<', pos);
        if (lt == std::string::npos) {
            out.append(xml, pos, n - pos);
            break;
        }
        out.append(xml, pos, lt - pos);
        pos = lt;
        // Comments and CDATA are tested before the plain "<!" case, so a '>' inside them does not
        // end them early.
        if (xml.compare(pos, 4, "<!--") == 0) {
            skipPast("-->");
        } else if (xml.compare(pos, 9, "<![CDATA[") == 0) {
            skipPast("]]>");
        } else if (xml.compare(pos, 2, "<?") == 0) {
            skipPast("?>");
        } else if (xml.compare(pos, 2, "<!") == 0 || xml.compare(pos, 2, "</") == 0) {
            // Declarations and end tags carry no attributes to clean, so they are copied up to the
            // first '>'.
            skipPast(">");
        } else {
            // Start tag: name, then name="value" pairs up to "/>" or ">".
            struct Attribute {
                std::string_view name;
                size_t begin, end;  // the pair with its leading blanks
            };
            std::vector<Attribute> attributes;
            size_t p = pos + 1;
            while (p < n && !isXmlSpace(xml[p]) && xml[p] != '/' && xml[p] != '>') ++p;
            // Cleared when a pair breaks the name="value" form, such as an attribute without '='
            // or a value whose quote never closes.
            bool followed = true;
            while (true) {
                // Each pair's span starts at the blanks before it, so dropping the span leaves no
                // doubled space.
                const size_t begin = p;
                while (p < n && isXmlSpace(xml[p])) ++p;
                if (p >= n || xml[p] == '/' || xml[p] == '>') break;
                const size_t nameBegin = p;
                while (p < n && !isXmlSpace(xml[p]) && xml[p] != '=' && xml[p] != '/' && xml[p] != '>') ++p;
                const std::string_view name(xml.data() + nameBegin, p - nameBegin);
                while (p < n && isXmlSpace(xml[p])) ++p;
                if (p >= n || xml[p] != '=') {
                    followed = false;
                    break;
                }
                ++p;
                while (p < n && isXmlSpace(xml[p])) ++p;
                if (p >= n || (xml[p] != '"' && xml[p] != '\'')) {
                    followed = false;
                    break;
                }
                // The value ends at the next matching quote, so a '>' or '/' inside a value does
                // not end the tag.
                const size_t close = xml.find(xml[p], p + 1);
                if (close == std::string::npos) {
                    followed = false;
                    break;
                }
                p = close + 1;
                attributes.push_back({name, begin, p});
            }
            const size_t tagEnd = followed ? xml.find('>', p) : std::string::npos;
            // From a tag the scan cannot follow, or one with no closing '>', the rest of the text
            // is copied unchanged and scanning stops.
            if (tagEnd == std::string::npos) {
                out.append(xml, pos, n - pos);
                break;
            }
            size_t copied = pos;
            // An attribute is dropped when the same name appears again later in the tag, so only
            // the last copy survives. Example: <object name="1" x="5" name="2"/> becomes <object
            // x="5" name="2"/>, with the first name pair removed along with its leading blank.
            for (size_t i = 0; i < attributes.size(); ++i) {
                bool repeated = false;
                for (size_t j = i + 1; j < attributes.size() && !repeated; ++j)
                    repeated = attributes[j].name == attributes[i].name;
                if (!repeated) continue;
                out.append(xml, copied, attributes[i].begin - copied);
                copied = attributes[i].end;
            }
            out.append(xml, copied, tagEnd + 1 - copied);
            pos = tagEnd + 1;
        }
    }
    return out;
}
}  // namespace

CellMapTableUtil* CellMapTableUtil::instance() {
    static CellMapTableUtil sInstance;
    return &sInstance;
}

bool CellMapTableUtil::readMapFile(const std::string& content, std::vector<MonsterIndex>& monsters,
                                   std::string& error) {
    tinyxml2::XMLDocument doc;
    const std::string xml = dropRepeatedAttributes(content);
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        error = std::string("not well-formed XML: ") + doc.ErrorStr();
        return false;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (root == nullptr) {
        error = "no root element";
        return false;
    }
    const int tileWidth = root->IntAttribute("tilewidth", 0);
    const int tileHeight = root->IntAttribute("tileheight", 0);
    // Both tile sizes must be positive because the cell arithmetic below divides by them.
    if (tileWidth < 1 || tileHeight < 1) {
        error = "tilewidth and tileheight must be at least 1";
        return false;
    }
    const tinyxml2::XMLElement* group = root->FirstChildElement("objectgroup");
    if (group == nullptr) {
        error = "no objectgroup";
        return false;
    }
    const char* groupName = group->Attribute("name");
    const int width = group->IntAttribute("width", 0);
    // Only the first objectgroup is looked at; its width feeds the monster order.
    if (groupName == nullptr || std::string(groupName) != "obj1" || width < 1 || group->IntAttribute("height", 0) < 1) {
        error = "the first objectgroup must be \"obj1\" with width and height of at least 1";
        return false;
    }
    for (const tinyxml2::XMLElement* object = group->FirstChildElement("object"); object != nullptr;
         object = object->NextSiblingElement("object")) {
        // A missing or non-numeric name reads as 0 and goes through the kind test like any other
        // id.
        const unsigned id = object->UnsignedAttribute("name", 0);
        const unsigned kind = ItemIdType::idType(id);
        // Teleports take no number; the map screen checks their portal rows when it shows them.
        if (kind == kTeleportKind) continue;
        if (kind != kMonsterKind) {
            error = "object " + std::to_string(id) + " is neither a monster group nor a portal";
            return false;
        }
        // Positions are 32-bit integers (missing reads as 0); the arithmetic below is done in
        // 64 bits so no value can overflow.
        int64_t x = 0;
        int64_t y = 0;
        if (object->QueryInt64Attribute("x", &x) == tinyxml2::XML_WRONG_ATTRIBUTE_TYPE ||
            object->QueryInt64Attribute("y", &y) == tinyxml2::XML_WRONG_ATTRIBUTE_TYPE || x < INT32_MIN || x > INT32_MAX ||
            y < INT32_MIN || y > INT32_MAX) {
            error = "object " + std::to_string(id) + " has a position that is not a 32-bit integer";
            return false;
        }
        MonsterIndex monster;
        // Rounds x to the nearest column and moves y half a tile up before dividing; the division
        // truncates toward zero. Example with 32-pixel tiles: x 100 gives (100+16)/32 = 3, y 100
        // gives (100-16)/32 = 2, and y 10 gives -6/32 = 0.
        monster.x = static_cast<int>((x + tileWidth / 2) / tileWidth);
        monster.y = static_cast<int>((y - tileHeight / 2) / tileHeight);
        // With a group width of 20, the cell (3, 2) orders as 3*20+2 = 62. Cells therefore sort
        // column by column, and top to bottom inside a column.
        monster.order = static_cast<long long>(monster.x) * width + monster.y;
        monster.id = static_cast<int>(id);
        monsters.push_back(monster);
    }
    // stable_sort keeps file order among monsters with the same order value.
    std::stable_sort(monsters.begin(), monsters.end(),
                     [](const MonsterIndex& a, const MonsterIndex& b) { return a.order < b.order; });
    return true;
}

bool CellMapTableUtil::readMapMonsterInfo() {
    for (const CellMapElement& map : CellMapTable::instance()->getAllCellMapElement()) {
        // operator[] creates the map's entry even when its file fails, so the ID stays listed, and
        // m_unavailable then marks it.
        std::vector<MonsterIndex>& monsters = m_mapMonsterIndex[map.ID];
        std::string content;
        std::string error;
        // An empty NAME is treated the same as a file that cannot be read.
        if (map.NAME.empty() || !tableEnv().readFile(map.NAME, content)) {
            error = "cannot be read";
        } else if (readMapFile(content, monsters, error)) {
            continue;
        }
        // readMapFile may have appended some cells before failing; clearing them means a refused
        // map counts 0 monsters.
        monsters.clear();
        m_unavailable.insert(map.ID);
        logTableLine("table: map file " + map.NAME + " (map.csv ID " + std::to_string(map.ID) + "): " + error +
                     "; the map is unavailable");
    }
    return true;
}

bool CellMapTableUtil::initialize() {
    if (!readMapMonsterInfo()) return false;
    for (const CellMapElement& map : CellMapTable::instance()->getAllCellMapElement()) {
        if (map.TYPE != 1) continue;
        // Ranges are checked when the tables are loaded; a row outside them is never stored.
        if (map.Chapter < 1 || map.Chapter >= 100 || map.Section < 1 || map.Section >= 100) return false;
        const size_t chapter = static_cast<size_t>(map.Chapter);
        const size_t section = static_cast<size_t>(map.Section);
        // Groups grow on demand, so any gaps hold default rows. Example: chapter 3, section 2
        // resizes the outer vector to 3 and that group to 2, then stores the row at [2][1]. A
        // later row with the same chapter and section overwrites it.
        if (m_vCellMapGroups.size() < chapter) m_vCellMapGroups.resize(chapter);
        std::vector<CellMapElement>& group = m_vCellMapGroups[chapter - 1];
        if (group.size() < section) group.resize(section);
        group[section - 1] = map;
    }
    return true;
}

MonsterIndex CellMapTableUtil::getMonsterIndex(int mapId, int i) {
    const std::vector<MonsterIndex>& monsters = m_mapMonsterIndex[mapId];
    // Out-of-range positions, negative ones included, give a zero-filled MonsterIndex.
    if (i < 0 || static_cast<size_t>(i) >= monsters.size()) return MonsterIndex();
    return monsters[static_cast<size_t>(i)];
}

int CellMapTableUtil::findMonsterIndex(int mapId, int x, int y) {
    // A linear scan returning the position, which is the monster's number, of the first cell at
    // (x, y), or -1 when no cell matches.
    const std::vector<MonsterIndex>& monsters = m_mapMonsterIndex[mapId];
    for (size_t i = 0; i < monsters.size(); ++i)
        if (monsters[i].x == x && monsters[i].y == y) return static_cast<int>(i);
    return -1;
}

int CellMapTableUtil::getMonsterCount(int mapId) const {
    const auto found = m_mapMonsterIndex.find(mapId);
    // Uses find, so an unknown map stays absent and counts 0.
    return found == m_mapMonsterIndex.end() ? 0 : static_cast<int>(found->second.size());
}

void CellMapTableUtil::resetForTests() {
    // Clears all three maps, so initialize must run again before lookups return data.
    m_vCellMapGroups.clear();
    m_mapMonsterIndex.clear();
    m_unavailable.clear();
}
