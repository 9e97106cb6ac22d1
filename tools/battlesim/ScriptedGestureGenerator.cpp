/*
 * Answers the engine's question in each gesture phase from the scripted casts. A count of calls
 * gives the round and gesture, and the first cast listed for that phase is either returned or
 * logged and dropped.
 */
#include "tools/battlesim/ScriptedGestureGenerator.h"

#include <utility>

ScriptedGestureGenerator::ScriptedGestureGenerator(std::vector<ScriptedCast> casts, std::vector<std::string>* skipped)
    : m_casts(std::move(casts)), m_skipped(skipped) {}

int ScriptedGestureGenerator::castRune(const std::vector<int>& stones, const std::vector<RuneElement>& runes) {
    // The 26th call (m_asked 25) is round 2, gesture 1.
    const int round = m_asked / 12;
    const int gesture = m_asked % 12;
    ++m_asked;
    // Only the first cast for a phase counts; a later one for the same phase is never reached.
    for (const ScriptedCast& cast : m_casts) {
        if (cast.round != round || cast.gesture != gesture) continue;
        // The engine takes only runes the counters cover: anything else is skipped here.
        const bool usable = cast.slot >= 0 && cast.slot < static_cast<int>(runes.size()) && runes[cast.slot].ID > 0 &&
                            runeAffordable(stones, runes[cast.slot]);
        if (usable) return cast.slot;
        if (m_skipped)
            m_skipped->push_back("cast-skipped " + std::to_string(round) + " " + std::to_string(gesture) + " " +
                                 std::to_string(cast.slot));
        return -1;
    }
    return -1;
}
