/*
 * Rules with no screen for the checkpoint list and the friend assist screen, each a function of
 * its inputs except lockReason, which reads the player's task order and the tables.
 */
#include "Classes/campaign/CheckpointRules.h"

#include "Classes/campaign/ChapterRules.h"
#include "Classes/common/TableTextFormat.h"
#include "Classes/modules/PlayerModule.h"
#include "cscommon/table/TableUtil.h"
#include "cscommon/table/UITextTableUtil.h"

namespace checkpointrules {

float scrollPercent(int selected, int checkpoints)
{
    if (selected < 1 || checkpoints <= 3)
        return 0.0f;
    // For example, selecting row 5 of 10 gives 4/7, about 57 percent; row 1 always gives 0.
    float p = static_cast<float>(selected - 1) / static_cast<float>(checkpoints - 3);
    if (p > 1.0f)
        p = 1.0f;
    return p * 100.0f;
}

std::vector<int64_t> assistRequests(const std::vector<PBFriendDataWraper>& friends)
{
    std::vector<int64_t> ids;
    for (const PBFriendDataWraper& f : friends) {
        if (ids.size() >= static_cast<size_t>(MAX_ASSIST_REQUESTS))
            break;
        // Only the low 32 bits are checked, so an id such as 0x100000000 counts as not real.
        const int32_t low = static_cast<int32_t>(static_cast<uint64_t>(f.getId()) & 0xFFFFFFFFu);
        if (low == 0 || low == -1 || f.getAssistTime() >= MAX_ASSIST_TIMES)
            continue;
        ids.push_back(f.getId());
    }
    return ids;
}

int assistTargetSlot(const std::vector<Slot>& slots)
{
    int target = -1;
    for (size_t i = 0; i < slots.size(); ++i) {
        // A slot already holding the assisting captain wins at once; otherwise the last empty slot
        // seen is kept.
        if (slots[i].assisting)
            return static_cast<int>(i);
        if (!slots[i].hero)
            target = static_cast<int>(i);
    }
    return target;
}

int slotNear(const std::vector<ve::VePoint>& positions, const ve::VePoint& point, const std::vector<Slot>* heroes)
{
    for (size_t i = 0; i < positions.size(); ++i) {
        // With a hero list, slots beyond it or without a hero are skipped.
        if (heroes && (i >= heroes->size() || !(*heroes)[i].hero))
            continue;
        if (positions[i].getDistance(point) < DROP_RADIUS)
            return static_cast<int>(i);
    }
    return -1;
}

int captainPosition(const std::vector<int>& battleChars, int captain)
{
    if (captain < 0)
        return -1;
    int position = -1;
    // Only the first FIELD_SLOTS entries are searched, and a later match overwrites an earlier
    // one.
    for (size_t i = 0; i < battleChars.size() && i < static_cast<size_t>(FIELD_SLOTS); ++i) {
        if (battleChars[i] == captain)
            position = static_cast<int>(i);
    }
    return position;
}

Destination afterBattle(bool finishedBefore, int chapter, int difficulty, int section, int chapters,
                        const std::function<std::vector<CheckpointElement>(int)>& chapterList,
                        const TaskQuery& cleared, const TaskQuery& open)
{
    if (finishedBefore)
        return {chapter, difficulty, section};
    const std::vector<CheckpointElement> list = chapterList(chapter);
    int next = chapter;
    // At least one row besides the default one is needed before the last checkpoint's elite clear
    // can move on.
    if (list.size() >= 2) {
        const CheckpointElement& last = list.back();
        if (cleared(last.Chapter, last.Section, 3)) {
            next = last.Chapter + 1;
            if (next > chapters)
                next = chapters;
        }
    }
    // Section 0 asks for the last open row, and the opening difficulty is read from the
    // destination chapter's own list.
    return {next, chapterrules::openingDifficulty(chapterList(next), open), 0};
}

std::string lockReason(int chapter, int section, int difficulty)
{
    static const char* const kKeys[] = {"xu_xian_tong_guan_jian_dan", "xu_xian_tong_guan_pu_tong",
                                        "xu_xian_tong_guan_jing_ying"};
    const PlayerModule::MainTaskStep before = PlayerModule::previousMainTask(chapter, section, difficulty);
    // With no earlier step, or a star outside 1..3, nothing locks the checkpoint and the text is
    // empty.
    if (before.chapter < 1 || before.star < 1 || before.star > 3)
        return {};
    const CheckpointElement opener = TableUtil::instance()->getCheckpoint(before.chapter, before.section);
    // The step's star picks the key: 1 for easy, 2 for normal, 3 for elite.
    return formatTableName(UITextTableUtil::instance()->getText(kKeys[before.star - 1]), opener.NAME);
}

} // namespace checkpointrules
