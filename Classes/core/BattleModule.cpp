/*
 * Holds the one battle module object and hands it out by reference.
 */
#include "Classes/core/BattleModule.h"

namespace {
BattleModule g_module;
} // namespace

BattleModule& BattleModule::instance() { return g_module; }
