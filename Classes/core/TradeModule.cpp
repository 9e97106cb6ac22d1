/*
 * Defines the one static TradeModule that instance() hands to every caller.
 */
#include "Classes/core/TradeModule.h"

namespace {
TradeModule g_module;
} // namespace

TradeModule& TradeModule::instance() { return g_module; }
