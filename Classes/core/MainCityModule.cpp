/*
 * Holds the one main-city module object that instance() returns.
 */
#include "Classes/core/MainCityModule.h"

namespace {
MainCityModule g_module;
} // namespace

MainCityModule& MainCityModule::instance() { return g_module; }
