// Ending with the launcher, on real processes: a program whose launcher is killed outright
// receives SIGTERM; one whose launcher has already ended is told so.
#include "platform/base/LauncherWatch.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(LauncherWatch, AProgramEndsWhenItsLauncherIsKilledOutright)
{
    // A process of its own adopts the orphaned program, so that its end can be awaited; every
    // process here ends by itself within a minute should the watch never fire.
    const pid_t reaper = fork();
    ASSERT_GE(reaper, 0);
    if (reaper == 0) {
        alarm(60);
        int ready[2];
        if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0 || pipe(ready) != 0) _exit(10);
        const pid_t launcher = fork();
        if (launcher == 0) {
            alarm(60);
            if (fork() == 0) {
                alarm(60);
                std::string error;
                if (!ve::platform::endWithLauncher(ve::platform::parentProcess(), error)) _exit(11);
                const char set = 1;
                if (write(ready[1], &set, 1) != 1) _exit(12);
                for (;;) pause();
            }
            for (;;) pause();
        }
        char set = 0;
        if (launcher < 0 || read(ready[0], &set, 1) != 1) _exit(13);
        kill(launcher, SIGKILL);
        waitpid(launcher, nullptr, 0);
        int status = 0;
        if (wait(&status) < 0) _exit(14);
        _exit(!WIFSIGNALED(status) ? 20 + WEXITSTATUS(status) : WTERMSIG(status) == SIGTERM ? 0 : 15);
    }
    int status = 0;
    ASSERT_EQ(waitpid(reaper, &status, 0), reaper);
    ASSERT_TRUE(WIFEXITED(status)) << "the program outlived its launcher: " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10-14: the set-up failed; 15: another signal; 2x: exit status x";
}

TEST(LauncherWatch, ALauncherAlreadyGoneIsNamed)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // No process is its own parent: as a launcher that ended before the watch was set.
        std::string error;
        const bool set = ve::platform::endWithLauncher(static_cast<long>(getpid()), error);
        _exit(!set && error == "its launcher (process " + std::to_string(getpid()) + ") is gone" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
