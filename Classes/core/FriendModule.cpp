/*
 * Defines the one global friends module and the accessor that returns it.
 */
#include "Classes/core/FriendModule.h"

namespace {
FriendModule g_module;
} // namespace

FriendModule& FriendModule::instance() { return g_module; }
