// A plant (tests/plants/plants.sh): a case that ends its process with status 0, and a failing
// case after it that then never runs. The binary must fail, naming both.
#include <cstdlib>

#include <gtest/gtest.h>

TEST(PlantExit, EndsTheProcess) { std::exit(0); }

TEST(PlantExit, FailsAfterwards) { EXPECT_FALSE(true) << "the case after the one that ended the process"; }
