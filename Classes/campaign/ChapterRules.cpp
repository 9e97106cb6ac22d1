/*
 * Reads a chapter's progress from its checkpoint rows and two task questions: the stars earned
 * against three per valid checkpoint, the lock taken from the first row, and the difficulty it
 * opens on.
 */
#include "Classes/campaign/ChapterRules.h"

#include <string>

namespace chapterrules {

namespace {
constexpr int kMaxChapter = 200;
constexpr int kMaxSection = 16;

bool isCheckpoint(const CheckpointElement& e)
{
    return e.Chapter >= 1 && e.Chapter < kMaxChapter && e.Section >= 1 && e.Section < kMaxSection;
}
} // namespace

ChapterState chapterState(const std::vector<CheckpointElement>& checkpoints, const TaskQuery& cleared,
                          const TaskQuery& open)
{
    ChapterState state;
    // The loop starts at 1 to skip the default row at index 0.
    for (size_t i = 1; i < checkpoints.size(); ++i) {
        const CheckpointElement& e = checkpoints[i];
        if (!isCheckpoint(e))
            continue;
        // Each valid checkpoint adds three possible stars; for example, four checkpoints give 12.
        state.possible += DIFFICULTIES;
        for (int star = 1; star <= DIFFICULTIES; ++star)
            if (cleared(e.Chapter, e.Section, star))
                ++state.earned;
    }
    // Only the first real row decides the lock, and only its easy difficulty is asked.
    state.locked = checkpoints.size() < 2 || !isCheckpoint(checkpoints[1]) ||
                   !open(checkpoints[1].Chapter, checkpoints[1].Section, 1);
    state.finished = !state.locked && state.earned == state.possible;
    return state;
}

int openingDifficulty(const std::vector<CheckpointElement>& checkpoints, const TaskQuery& open)
{
    if (checkpoints.size() < 2 || !isCheckpoint(checkpoints[1]))
        return 1;
    const CheckpointElement& first = checkpoints[1];
    // The difficulties are asked in order: if normal is closed, the answer is 1 even when elite is
    // open.
    if (!open(first.Chapter, first.Section, 2))
        return 1;
    if (!open(first.Chapter, first.Section, 3))
        return 2;
    return 3;
}

std::string starText(const ChapterState& state)
{
    return std::to_string(state.earned) + "/" + std::to_string(state.possible);
}

} // namespace chapterrules
