/*
 * Holds the single file-static RuneModule returned by instance().
 */
#include "Classes/core/RuneModule.h"

namespace {
RuneModule g_module;
} // namespace

RuneModule& RuneModule::instance() { return g_module; }
