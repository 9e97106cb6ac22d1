#include "Classes/core/BattleModule.h"

BattleModule& BattleModule::instance() {
    static BattleModule s_instance;
    return s_instance;
}
