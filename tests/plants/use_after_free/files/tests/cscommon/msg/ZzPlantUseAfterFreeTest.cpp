// A plant (tests/plants/plants.sh): a case that reads a vector's storage after the vector is gone,
// and a case after it that then never runs. The binary must fail, naming both.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

TEST(PlantUseAfterFree, ReadsFreedStorage)
{
    auto values = std::make_unique<std::vector<int>>(std::vector<int>{1, 2, 3});
    const int* second = values->data() + 1;
    values.reset();
    EXPECT_EQ(*second, 2);
}

TEST(PlantUseAfterFree, PassesAfterwards) { SUCCEED(); }
