#include "Classes/core/ScreenSlot.h"
#include "Classes/screens/RegisterScreens.h"

#include <gtest/gtest.h>

namespace {

// Every screen one area opens in another is built: no slot is left to show a placeholder.
TEST(EveryScreenBuiltTest, RegistrationFillsEverySlot)
{
    registerScreens();
    for (ScreenSlotBase* slot : ScreenSlotBase::all())
        EXPECT_TRUE(slot->isSet()) << slot->name() << " still shows its placeholder";
    for (ScreenSlotBase* slot : ScreenSlotBase::all())
        slot->reset();
}

} // namespace
