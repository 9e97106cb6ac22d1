#pragma once
// The left side's rune casts as a battle-state file scripts them. The engine asks its
// generator once in every gesture phase, twelve per round, so the n-th question since the
// battle began is gesture n % 12 of round n / 12.
#include <string>
#include <vector>

#include "cscommon/battle/GestureGenerator.h"
#include "tools/battlesim/BattleStateFile.h"

class ScriptedGestureGenerator : public GestureGenerator {
public:
    // `skipped`, when given, receives one line per scripted cast that was not affordable.
    explicit ScriptedGestureGenerator(std::vector<ScriptedCast> casts, std::vector<std::string>* skipped = nullptr);

    int castRune(const std::vector<int>& stones, const std::vector<RuneElement>& runes) override;

private:
    std::vector<ScriptedCast> m_casts;
    std::vector<std::string>* m_skipped;
    int m_asked = 0;
};
