/*
 * Holds the one arena module object and hands it out by reference.
 */
#include "Classes/core/ArenaModule.h"

namespace {
ArenaModule g_module;
} // namespace

ArenaModule& ArenaModule::instance() { return g_module; }
