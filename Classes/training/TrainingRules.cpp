/*
 * Pure rule functions for the training hall, working only on ints, vectors and callbacks.
 * predictLevelUp turns a hero and its materials into a prediction. checkMaterialSet adds the band
 * items of the levels passed and lets checkLevelUp weigh both. autoFill walks the pack through
 * autoMaterials, asking a caller's check about each growing set, and cleanMaterials trims a
 * hand-made list to what may be sent.
 */
#include "Classes/training/TrainingRules.h"

#include "Classes/common/TableTextFormat.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace training {

std::string formatCountdown(int remainingSeconds)
{
    if (remainingSeconds <= 0)
        return "00:00:00";
    // Minutes take what is left after whole hours and seconds the remainder of a minute: 3725
    // gives 1, 2 and 5, so "01:02:05". 360000 gives "100:00:00", which the 32-byte buffer holds.
    const int hours = remainingSeconds / 3600;
    const int minutes = (remainingSeconds - hours * 3600) / 60;
    const int seconds = remainingSeconds % 60;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, seconds);
    return text;
}

PanelPlace builtPanelPlace(int slot, bool training)
{
    // Slot 0 while training is the one exception, at (10, 0). Every other build steps 320 across
    // from 10 with y 10, so slot 2 lands at (650, 10).
    if (slot == 0 && training)
        return {10, 0};
    return {10.0f + 320.0f * static_cast<float>(slot), 10};
}

PanelPlace idlePanelPlace(int slot) { return {320.0f * static_cast<float>(slot), 0}; }

// Integer division truncates: a grasp of 755 shows as 75.
int graspPercent(int grasp) { return grasp / 10; }

std::vector<int> newSkills(const std::vector<int>& base, const std::vector<int>& now)
{
    std::vector<int> learnt;
    if (base.size() != static_cast<size_t>(kSkillCount))
        return learnt;
    const size_t count = std::min(now.size(), base.size());
    // Positions are compared pairwise up to the shorter list. An id of 0 or below in `now` is
    // never counted, and a skill that only moved to another position counts as new there.
    for (size_t i = 0; i < count; ++i) {
        if (now[i] > 0 && now[i] != base[i])
            learnt.push_back(now[i]);
    }
    return learnt;
}

int firstChangedSkill(const std::vector<int>& before, const std::vector<int>& after)
{
    // Positions 0 and 1 are never compared. A list shorter than six reads as -1 past its end, so
    // before {1,2,3,4,5,6} against after {1,2,3,4} gives 4.
    for (size_t i = 2; i < static_cast<size_t>(kSkillCount); ++i) {
        const int was = i < before.size() ? before[i] : -1;
        const int is = i < after.size() ? after[i] : -1;
        if (was != is)
            return static_cast<int>(i);
    }
    return -1;
}

int percentOf(int part, int whole)
{
    // A level that needs 0 experience shows a full bar.
    if (whole <= 0)
        return 100;
    // Divides as doubles, then truncates: 2 of 3 gives 66.
    return static_cast<int>(static_cast<double>(part) / static_cast<double>(whole) * 100.0);
}

std::string levelText(int level) { return level < 0 ? "?" : std::to_string(level); }

std::string unlockLevelText(const std::string& text, int level)
{
    if (text.find("%d") == std::string::npos && text.find("%i") == std::string::npos)
        return std::to_string(level) + text;
    return formatTableInts(text, {level});
}

LevelUpPrediction predictLevelUp(const LevelUpInput& in)
{
    LevelUpPrediction out;
    // Without a need function every level costs 9999.
    auto need = [&](int level) { return in.need ? in.need(level) : 9999; };
    if (in.materials.empty()) {
        // Before any material the next level is shown as a preview: nothing is gained or costs,
        // and no level-up of these materials exists to pass the player's level.
        out.reached = in.level + 1;
        out.atkAfter = in.atkPerLevel + in.atk;
        out.lifeAfter = in.lifePerLevel + in.life;
        out.levelGained = true;
        out.barPercent = percentOf(in.exp, need(in.level));
        return out;
    }
    // Summing in long long keeps many materials from overflowing int. gainedExp is then clamped to
    // INT_MAX.
    long long total = in.exp;
    for (const MaterialWorth& m : in.materials) {
        total += m.exp;
        out.coinCost += m.coins;
    }
    out.gainedExp = static_cast<int>(std::min<long long>(total - in.exp, 0x7fffffff));
    int n = in.level;
    // Levels are paid for in order from the running total. Example: level 5, exp 30, need 100
    // everywhere, materials worth 80 and 50 give a total of 160. Level 5 costs 100, leaving 60,
    // and 60 < 100 stops at 6. A hero already at kLevelCap gains nothing.
    while (n < kLevelCap) {
        const int cost = need(n);
        if (total < cost)
            break;
        total -= cost;
        ++n;
    }
    out.reached = std::max(n, in.level);
    if (out.reached == in.level) {
        // No level reached: the stats stay as they are, and levelGained and beyond stay false.
        out.atkAfter = in.atk;
        out.lifeAfter = in.life;
        out.barPercent = percentOf(in.exp, need(in.level));
        return out;
    }
    const int gained = out.reached - in.level;
    out.levelGained = true;
    out.beyond = out.reached > in.playerLevel;
    out.atkAfter = in.atkPerLevel * gained + in.atk;
    out.lifeAfter = in.lifePerLevel * gained + in.life;
    // The bar keeps the starting experience against the need of the reached level: in the example
    // above, 30 of need(6) = 100 gives 30.
    out.barPercent = percentOf(in.exp, need(out.reached));
    return out;
}

std::vector<BandItem> bandItems(const std::vector<BandRow>& rows, int job, int from, int to)
{
    std::vector<BandItem> items;
    for (const BandRow& row : rows) {
        // From is included and to is not, so a level-up from 5 to 7 takes the rows of levels 5 and
        // 6.
        if (row.job != job || row.level < from || row.level >= to)
            continue;
        // The linear search keeps first-seen order, and a repeated item adds its count to the
        // first entry. Rows with item -1 merge too and are skipped only by the check.
        auto it = std::find_if(items.begin(), items.end(), [&](const BandItem& i) { return i.itemId == row.itemId; });
        if (it == items.end())
            items.push_back({row.itemId, row.count});
        else
            it->count += row.count;
    }
    return items;
}

bool isBandItem(int itemId) { return itemId != -1; }

LevelUpCheck checkLevelUp(const LevelUpPrediction& prediction, int coins, const std::vector<BandItem>& items,
                          const std::function<int(int)>& held)
{
    LevelUpCheck check;
    // The order decides which refusal wins: a set short of coins reports Coins even when it also
    // passes the player's level or lacks items.
    if (coins < prediction.coinCost) {
        check.refusal = LevelUpCheck::Coins;
        return check;
    }
    if (prediction.beyond) {
        check.refusal = LevelUpCheck::Beyond;
        return check;
    }
    for (const BandItem& item : items) {
        if (!isBandItem(item.itemId))
            continue;
        // Without a `held` callback every item counts as held 0. Needing 3 with 2 held refuses
        // with item count 3 and held 2.
        const int count = held ? held(item.itemId) : 0;
        if (count < item.count) {
            check.refusal = LevelUpCheck::Item;
            check.item = item;
            check.held = count;
            return check;
        }
    }
    return check;
}

LevelUpCheck checkMaterialSet(const LevelUpInput& in, const std::vector<BandRow>& rows, int job, int coins,
                              const std::function<int(int)>& held)
{
    const LevelUpPrediction prediction = predictLevelUp(in);
    std::vector<BandItem> items;
    // The no-material preview also sets levelGained, so this keeps its band items out. Its coin
    // cost of 0 and false beyond then leave nothing to refuse.
    if (prediction.levelGained && !in.materials.empty())
        items = bandItems(rows, job, in.level, prediction.reached);
    return checkLevelUp(prediction, coins, items, held);
}

AutoFill autoFill(const std::vector<Candidate>& pack, int chosen,
                  const std::function<LevelUpCheck(const std::vector<int>&)>& check)
{
    AutoFill fill;
    // The checked walk keeps a hero only when the check of the set with it added refuses nothing.
    fill.taken = autoMaterials(pack, chosen, [&](const std::vector<int>& set) {
        return check(set).refusal == LevelUpCheck::None;
    });
    // An unchecked walk tells whether any eligible hero exists. Only when the checked walk took
    // none is the first eligible hero checked alone to give `limit`.
    const std::vector<int> any = autoMaterials(pack, chosen);
    fill.candidates = !any.empty();
    if (fill.taken.empty() && fill.candidates)
        fill.limit = check({any.front()});
    return fill;
}

std::vector<int> autoMaterials(const std::vector<Candidate>& pack, int chosen)
{
    return autoMaterials(pack, chosen, nullptr);
}

std::vector<int> autoMaterials(const std::vector<Candidate>& pack, int chosen,
                               const std::function<bool(const std::vector<int>&)>& fits)
{
    std::vector<int> taken;
    for (const Candidate& c : pack) {
        // The cap counts heroes kept, so refused ones do not use up the eight places.
        if (static_cast<int>(taken.size()) >= kMaxMaterials)
            break;
        if (c.idType == 0 || c.idType == -1 || c.busy || c.packIndex == chosen || c.packIndex < 0)
            continue;
        if (c.grade != 0 && c.grade != 1)
            continue;
        taken.push_back(c.packIndex);
        // The hero is added before `fits` is asked, so `fits` sees the set with it. A refused hero
        // is dropped again, and later heroes are still tried.
        if (fits && !fits(taken))
            taken.pop_back();
    }
    return taken;
}

std::vector<int> cleanMaterials(const std::vector<int>& materials, int chosen)
{
    std::vector<int> kept;
    std::set<int> seen;
    for (int index : materials) {
        if (static_cast<int>(kept.size()) >= kMaxMaterials)
            break;
        // insert's second is false for a repeat, so the first occurrence wins: {3, 3, -1, 5} with
        // chosen 5 keeps {3}.
        if (index < 0 || index == chosen || !seen.insert(index).second)
            continue;
        kept.push_back(index);
    }
    return kept;
}

} // namespace training
