/*
 * Defines the one static TrainModule that instance() hands to every caller.
 */
#include "Classes/core/TrainModule.h"

namespace {
TrainModule g_module;
} // namespace

TrainModule& TrainModule::instance() { return g_module; }
