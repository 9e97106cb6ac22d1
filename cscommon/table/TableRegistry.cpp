#include "cscommon/table/TableRegistry.h"

#include "cscommon/table/ArenaTable.h"
#include "cscommon/table/BuffTable.h"
#include "cscommon/table/CellMapTable.h"
#include "cscommon/table/ChargeTable.h"
#include "cscommon/table/CheckpointTable.h"
#include "cscommon/table/CorpsShopTable.h"
#include "cscommon/table/CorpsTable.h"
#include "cscommon/table/DanTable.h"
#include "cscommon/table/DemoArrayRuneTable.h"
#include "cscommon/table/DemoArrayServantTable.h"
#include "cscommon/table/EggTable.h"
#include "cscommon/table/FightTable.h"
#include "cscommon/table/FunctionopenTable.h"
#include "cscommon/table/GuideTable.h"
#include "cscommon/table/HeroExpTable.h"
#include "cscommon/table/HeroTable.h"
#include "cscommon/table/HeroTrainTable.h"
#include "cscommon/table/ItemTable.h"
#include "cscommon/table/MagicTrainTable.h"
#include "cscommon/table/MasterTable.h"
#include "cscommon/table/ModelTable.h"
#include "cscommon/table/MonsterGroupTable.h"
#include "cscommon/table/MonsterTable.h"
#include "cscommon/table/NameGeneratorTable.h"
#include "cscommon/table/NewGuideTable.h"
#include "cscommon/table/OptionalTable.h"
#include "cscommon/table/PlayerLvUpTable.h"
#include "cscommon/table/PriceTable.h"
#include "cscommon/table/RamdonbattleTable.h"
#include "cscommon/table/RandomskillTable.h"
#include "cscommon/table/RuneTable.h"
#include "cscommon/table/ScoreShopTable.h"
#include "cscommon/table/SkillTable.h"
#include "cscommon/table/TaskTable.h"
#include "cscommon/table/TeleportTable.h"
#include "cscommon/table/TextTable.h"
#include "cscommon/table/TowerDisplayTable.h"
#include "cscommon/table/TownTable.h"
#include "cscommon/table/TrainTable.h"
#include "cscommon/table/UITextTable.h"
#include "cscommon/table/VIPTable.h"
#include "cscommon/table/VipprerogativeTable.h"

namespace {

template <class Table>
TableEntry entryOf(const char* fileBase) {
    TableEntry entry;
    entry.fileBase = fileBase;
    entry.loadCsv = [](std::string_view content) { return Table::instance()->loadDataCsv(content); };
    entry.loadBin = [](std::string_view content) { return Table::instance()->loadData(content); };
    entry.layout = []() -> const TableLayout& { return Table::instance()->layout(); };
    entry.rowsAsText = []() { return Table::instance()->rowsAsText(); };
    entry.clear = []() { Table::instance()->clearForTests(); };
    return entry;
}

}  // namespace

const std::vector<TableEntry>& tableEntries() {
    static const std::vector<TableEntry> entries = {
        entryOf<FunctionopenTable>("functionopen"),
        entryOf<VipprerogativeTable>("vipprerogative"),
        entryOf<VIPTable>("vip"),
        entryOf<PlayerLvUpTable>("playerlvup"),
        entryOf<TowerDisplayTable>("towerdisplay"),
        entryOf<ChargeTable>("charge"),
        entryOf<RamdonbattleTable>("ramdonbattlec"),
        entryOf<NewGuideTable>("newguide"),
        entryOf<HeroExpTable>("heroexp"),
        entryOf<OptionalTable>("optional"),
        entryOf<HeroTrainTable>("herotrain"),
        entryOf<MagicTrainTable>("magictrain"),
        entryOf<TaskTable>("task"),
        entryOf<ItemTable>("item"),
        entryOf<ModelTable>("servantmodel"),
        entryOf<HeroTable>("hero"),
        entryOf<MonsterTable>("singlemonster"),
        entryOf<ArenaTable>("arena"),
        entryOf<BuffTable>("buff"),
        entryOf<CheckpointTable>("checkpoint"),
        entryOf<CellMapTable>("map"),
        entryOf<DanTable>("dan"),
        entryOf<EggTable>("egg"),
        entryOf<FightTable>("fight"),
        entryOf<GuideTable>("guideid"),
        entryOf<ScoreShopTable>("jfshop"),
        entryOf<CorpsShopTable>("jtshop"),
        entryOf<CorpsTable>("legion"),
        entryOf<RuneTable>("magic"),
        entryOf<MasterTable>("master"),
        entryOf<PriceTable>("money"),
        entryOf<MonsterGroupTable>("monster"),
        entryOf<NameGeneratorTable>("name"),
        entryOf<TeleportTable>("portal"),
        entryOf<RandomskillTable>("randomskill"),
        entryOf<SkillTable>("skill"),
        entryOf<TextTable>("text"),
        entryOf<TrainTable>("train"),
        entryOf<UITextTable>("uitext"),
        entryOf<DemoArrayServantTable>("firstfightservant"),
        entryOf<DemoArrayRuneTable>("firstfightrune"),
        entryOf<TownTable>("town"),
    };
    return entries;
}

const TableEntry* findTableEntry(const std::string& fileBase) {
    for (const TableEntry& entry : tableEntries())
        if (fileBase == entry.fileBase) return &entry;
    return nullptr;
}
