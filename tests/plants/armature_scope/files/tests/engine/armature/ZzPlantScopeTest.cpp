// A plant (tests/plants/plants.sh): calls the armature library's planted read after scope.
#include <gtest/gtest.h>

namespace ve {
float plantBlendWeight(float weight, float fade);
}

TEST(PlantScope, ReadsATemporaryAfterItsEnd) { EXPECT_FLOAT_EQ(ve::plantBlendWeight(1.f, 3.f), 7.f); }
