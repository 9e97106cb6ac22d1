/*
 * Defines the one global friend-assist module and the accessor returning it.
 */
#include "Classes/core/FriendAssistModule.h"

namespace {
FriendAssistModule g_module;
} // namespace

FriendAssistModule& FriendAssistModule::instance() { return g_module; }
