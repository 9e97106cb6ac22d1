/*
 * Holds the one guild module object and hands it out by reference.
 */
#include "Classes/core/CorpsModule.h"

namespace {
CorpsModule g_module;
} // namespace

CorpsModule& CorpsModule::instance() { return g_module; }
