/*
 * Defines the one static TaskModule that instance() hands to every caller.
 */
#include "Classes/core/TaskModule.h"

namespace {
TaskModule g_module;
} // namespace

TaskModule& TaskModule::instance() { return g_module; }
