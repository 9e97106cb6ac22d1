// A plant (tests/plants/plants.sh): a case forks a child and never waits for it. The child sleeps
// past the binary's end, then reads freed memory: its report would come after the verdict.
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

TEST(PlantOrphan, LeavesAChildBehind)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sleep(60);
        auto values = std::make_unique<std::vector<int>>(std::vector<int>{1, 2, 3});
        const int* second = values->data() + 1;
        values.reset();
        _exit(*second == 2 ? 0 : 1);
    }
}
