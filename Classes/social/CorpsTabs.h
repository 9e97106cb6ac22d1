#pragma once
// The tabs that lead from one corps screen to another, and their close button: each opens its
// screen in place of the one shown; the science, shop and application screens are handed the
// corps record the current one holds.
#include "cscommon/msg/CorpsRecordWrapers.h"

void openCorpsMembers();
void openCorpsScience(const PBCorpsDataWraper& data);
void openCorpsShop(const PBCorpsDataWraper& data);
void openCorpsApplications(const PBCorpsDataWraper& data);
// Back to the main map.
void closeCorpsScreen();
