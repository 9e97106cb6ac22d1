/*
 * Defines the one static TrialTowerModule that instance() hands to every caller.
 */
#include "Classes/core/TrialTowerModule.h"

namespace {
TrialTowerModule g_module;
} // namespace

TrialTowerModule& TrialTowerModule::instance() { return g_module; }
