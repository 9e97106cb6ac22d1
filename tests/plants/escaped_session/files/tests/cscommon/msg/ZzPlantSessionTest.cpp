// A plant (tests/plants/plants.sh): a case starts a daemon as a daemon starts itself (a fork, a
// session of its own, the parent gone) and never ends it. The daemon sleeps past the binary's end,
// then reads freed memory: its report would come after the verdict.
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(PlantSession, LeavesADaemonBehind)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setsid();
        if (fork() != 0)
            _exit(0);
        sleep(60);
        auto values = std::make_unique<std::vector<int>>(std::vector<int>{1, 2, 3});
        const int* second = values->data() + 1;
        values.reset();
        _exit(*second == 2 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
}
