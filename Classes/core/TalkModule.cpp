/*
 * Defines the one static TalkModule that instance() hands to every caller.
 */
#include "Classes/core/TalkModule.h"

namespace {
TalkModule g_module;
} // namespace

TalkModule& TalkModule::instance() { return g_module; }
