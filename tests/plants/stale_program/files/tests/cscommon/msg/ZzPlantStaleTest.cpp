// A plant (tests/plants/plants.sh): a new case that fails, in a binary the run's build targets do
// not name. Only a run on the binary built anew sees it.
#include <gtest/gtest.h>

TEST(PlantStale, FailsOnceBuilt)
{
    FAIL() << "the binary was built with this case";
}
