#pragma once
// How the chapter map reads the campaign progress: a chapter's stars (one per cleared
// difficulty of each checkpoint), whether it is locked, and the difficulty it opens on.
#include "cscommon/table/CheckpointTable.h"

#include <functional>
#include <string>
#include <vector>

namespace chapterrules {

constexpr int DIFFICULTIES = 3;

// A task-state question: (chapter, section, difficulty) -> yes or no.
using TaskQuery = std::function<bool(int chapter, int section, int difficulty)>;

struct ChapterState {
    int earned = 0;
    int possible = 0;
    bool locked = true;
    bool finished = false;
};

// `checkpoints` as the chapter index gives them: entry 0 a default row, then the checkpoints.
// Entries that are not real checkpoints (a gap in the table's numbering) count for nothing.
// A chapter is locked when it has no checkpoint or its first cannot be challenged on easy.
ChapterState chapterState(const std::vector<CheckpointElement>& checkpoints, const TaskQuery& cleared,
                          const TaskQuery& open);

// The difficulty a chapter opens on: the highest of its first checkpoint that is open.
int openingDifficulty(const std::vector<CheckpointElement>& checkpoints, const TaskQuery& open);

// "earned/possible".
std::string starText(const ChapterState& state);

} // namespace chapterrules
