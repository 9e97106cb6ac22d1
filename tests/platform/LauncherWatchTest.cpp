// Ending with the launcher, on real processes: a program whose launcher is killed outright
// receives SIGTERM, also when a worker thread of the launcher started it and has ended since;
// one whose launcher has already ended is told so.
#include "platform/base/LauncherWatch.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <thread>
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

TEST(LauncherWatch, AProgramStartedFromAWorkerThreadLivesAsLongAsTheLauncherProcess)
{
    // As above, a reaper of its own awaits the program; every process ends within a minute.
    const pid_t reaper = fork();
    ASSERT_GE(reaper, 0);
    if (reaper == 0) {
        alarm(60);
        int ready[2], ping[2], pong[2], report[2];
        if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0 || pipe(ready) != 0 || pipe(ping) != 0 || pipe(pong) != 0 ||
            pipe(report) != 0)
            _exit(10);
        const pid_t launcher = fork();
        if (launcher == 0) {
            alarm(60);
            long workerTid = 0;
            // The worker starts the program, waits until its watch is set, and ends.
            std::thread worker([&] {
                workerTid = syscall(SYS_gettid);
                if (fork() == 0) {
                    alarm(60);
                    std::string error;
                    if (!ve::platform::endWithLauncher(ve::platform::parentProcess(), error)) _exit(11);
                    char c = 1;
                    if (write(ready[1], &c, 1) != 1) _exit(12);
                    // Answers each ping while it lives.
                    while (read(ping[0], &c, 1) == 1)
                        if (write(pong[1], &c, 1) != 1) _exit(12);
                    for (;;) pause();
                }
                char c = 0;
                if (read(ready[0], &c, 1) != 1) _exit(13);
            });
            worker.join();
            // Only the program holds these ends now: its end is seen as an end of file.
            close(ping[0]);
            close(pong[1]);
            signal(SIGPIPE, SIG_IGN);
            // Once the worker's task is gone from the system, whatever its end sends was sent.
            const std::string task = "/proc/self/task/" + std::to_string(workerTid);
            while (access(task.c_str(), F_OK) == 0) usleep(1000);
            char c = 1;
            const bool alive = write(ping[1], &c, 1) == 1 && read(pong[0], &c, 1) == 1;
            c = alive ? 'A' : 'D';
            if (write(report[1], &c, 1) != 1) _exit(14);
            for (;;) pause();
        }
        close(ping[0]);
        close(pong[1]);
        close(report[1]);
        char alive = 0;
        if (launcher < 0 || read(report[0], &alive, 1) != 1) _exit(15);
        if (alive != 'A') _exit(16);
        kill(launcher, SIGKILL);
        waitpid(launcher, nullptr, 0);
        int status = 0;
        if (wait(&status) < 0) _exit(17);
        _exit(!WIFSIGNALED(status) ? 20 + WEXITSTATUS(status) : WTERMSIG(status) == SIGTERM ? 0 : 18);
    }
    int status = 0;
    ASSERT_EQ(waitpid(reaper, &status, 0), reaper);
    ASSERT_TRUE(WIFEXITED(status)) << "the program outlived its launcher: " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "16: the program ended with the thread that started it; 18: another "
                                         "signal; 2x: exit status x; others: the set-up failed";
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
