/*
 * Holds the one mail module object that instance() returns.
 */
#include "Classes/core/MailModule.h"

namespace {
MailModule g_module;
} // namespace

MailModule& MailModule::instance() { return g_module; }
