// A plant (tests/plants/plants.sh): a case that loses a buffer; the leak checker finds it at exit.
#include <gtest/gtest.h>

TEST(PlantLeak, LosesABuffer)
{
    int* buffer = new int[64];
    buffer[0] = 7;
    EXPECT_EQ(buffer[0], 7);
}
