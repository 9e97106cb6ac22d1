#include "Classes/home/TaskPrizeText.h"

#include "Classes/common/TipText.h"
#include "Classes/common/UITipLayer.h"
#include "Classes/core/GameLogLayer.h"
#include "cscommon/msg/PlayerRecordWrapers.h"
#include "cscommon/table/HeroTable.h"
#include "cscommon/table/ItemTable.h"
#include "cscommon/table/ModelTable.h"
#include "cscommon/table/UITextTableUtil.h"

#include <cstddef>
#include <vector>

namespace taskprize {

namespace {

constexpr int kHeroFirst = 900001, kHeroLast = 999999;
constexpr int kItemFirst = 1000001, kItemLast = 1099999;
constexpr size_t kNoticeLines = UITipLayer::MAX_LINES;
constexpr const char kNoBreak[] = "\xC2\xA0";   // U+00A0

std::string heroName(int id)
{
    const HeroElement hero = HeroTable::instance()->getHeroElement(id);
    const ModelElement model = hero.isValidate() ? ModelTable::instance()->getModelElement(hero.MODEL) : ModelElement();
    return model.isValidate() && !model.NAME.empty() ? model.NAME : std::string();
}

std::string itemName(int id)
{
    const ItemElement item = ItemTable::instance()->getItemElement(id);
    return item.isValidate() && !item.NAME.empty() ? item.NAME : std::string();
}

// One prize entry; a name the tables lack shows the id, so the count is still told.
std::string entryText(int id, int count)
{
    const bool hero = id >= kHeroFirst && id <= kHeroLast;
    std::string name = hero ? heroName(id) : id >= kItemFirst && id <= kItemLast ? itemName(id) : std::string();
    if (name.empty()) {
        GAME_LOG("task prize: %d has no name in the tables", id);
        name = "#" + std::to_string(id);
    }
    // No-break spaces keep an entry whole on one line where the notice wraps.
    if (!hero)
        return name + kNoBreak + "x" + std::to_string(count);
    const std::string mark = UITextTableUtil::instance()->getText("xin_ying_ling");
    return (mark.empty() ? std::string() : mark + kNoBreak) + name +
           (count > 1 ? std::string(kNoBreak) + "x" + std::to_string(count) : std::string());
}

} // namespace

std::string noticeText(const PBBattlePrizeWraper& prize)
{
    UITextTableUtil* texts = UITextTableUtil::instance();
    std::string entries;
    const std::vector<int32_t>& ids = prize.getPrize();
    const std::vector<int32_t>& counts = prize.getPrizeCount();
    for (size_t i = 0; i < ids.size(); ++i) {
        const int count = i < counts.size() ? counts[i] : 0;
        if (ids[i] > 0 && count > 0)
            entries += (entries.empty() ? "" : ", ") + entryText(ids[i], count);
    }
    const struct {
        const char* key;
        int amount;
    } money[] = {{"gong_xi_nin_huo_de_jinbi", prize.getCoin()}, {"gong_xi_nin_huo_de_zuan_shi", prize.getDiamond()}};
    std::vector<std::string> moneyLines;
    for (const auto& each : money) {
        if (each.amount <= 0)
            continue;
        const std::vector<std::string> own = splitTipLines(texts->formatText(each.key, each.amount));
        moneyLines.insert(moneyLines.end(), own.begin(), own.end());
    }
    // Items alone: the heading, then the items on a line of their own. With money: the items
    // (the first line wraps), then the money.
    std::vector<std::string> lines;
    if (!entries.empty()) {
        const std::string head = texts->getText("ren_wu_jiang_li");
        if (head.empty())
            lines.push_back(entries);
        else if (moneyLines.empty())
            lines = {head, entries};
        else
            lines.push_back(head + " " + entries);
    }
    lines.insert(lines.end(), moneyLines.begin(), moneyLines.end());
    // The notice shows two lines: whatever would follow goes onto the second.
    while (lines.size() > kNoticeLines) {
        lines[kNoticeLines - 1] += " " + lines[kNoticeLines];
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(kNoticeLines));
    }
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

} // namespace taskprize
