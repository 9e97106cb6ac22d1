/*
 * Defines the one global summons module and the accessor returning it.
 */
#include "Classes/core/EggModule.h"

namespace {
EggModule g_module;
} // namespace

EggModule& EggModule::instance() { return g_module; }
