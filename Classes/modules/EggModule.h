/*
 * Declares the summon module: one group of counts per type code below EGG_TYPE_NUM, and a queue of
 * drawn hero-id lists that popPickServant drains.
 */
#pragma once
// Summons (eggs): entering and leaving the summon screens, drawing heroes, the counts left
// per egg type and the heroes drawn.
#include "Classes/core/IModule.h"
#include "Classes/core/LogicPlayer.h"

#include <deque>
#include <vector>

class EggModule : public ModuleShell {
public:
    static constexpr int EGG_TYPE_NUM = 4;
    static constexpr int EGG_LEFT_NUM = 5;
    static constexpr int EGG_ENTER = 21;
    static constexpr int EGG_LEAVE = 22;
    // Raised by msgEggLeft, with 0 as its argument, once an egg type's counts have been written.
    static constexpr unsigned short SIGNAL_EGG_LEFT = 7;

    struct EggGroup {
        std::vector<int> left;
    };

    static EggModule& instance();

    SendResult sendEggEnter(int type);
    SendResult sendEggLeave(int type);
    SendResult requestPickEgg(int pickType, int picknumType);
    std::vector<int> getEggLeft(int type) const;
    bool popPickServant(std::vector<unsigned int>& out);

    ErrorCode msgEggLeft(const SCEggLeftWraper& msg);
    ErrorCode msgPickServant(const SCPickServantWraper& msg);

    ErrorCode registerMsg() override;
    EggModule() : ModuleShell(MODULE_EGG) {}

private:
    std::vector<EggGroup> m_groups;
    // Each element is one draw's hero ids, and it may be empty.
    std::deque<std::vector<unsigned int>> m_picked;
};
