#pragma once
// Rune compounding and promotion; the compound results wait here for the compound screen.
#include "Classes/core/IModule.h"
#include "Classes/core/LogicPlayer.h"

#include <deque>

struct CompondResult {
    bool success = false;
    int runeTypeId = 0;
};

class RuneModule : public ModuleShell {
public:
    static RuneModule& instance();

    SendResult requestRuneCompound(int runeTypeId);
    SendResult requestRuneUpLevel(short runeIndexA, short runeIndexB);
    bool popCompoundResult(CompondResult& out);

    ErrorCode msgRuneCompond(const SCRuneCompondWraper& msg);

    ErrorCode registerMsg() override;
    RuneModule() : ModuleShell(MODULE_RUNE) {}

private:
    std::deque<CompondResult> m_results;
};
