// Cases the runner's own test (runner_test.py) runs through cmake/run_test_binary.py, a few at a
// time: disabled cases in every form GoogleTest knows, which it lists and does not run; cases that
// leave a child process running (in a group or a session of its own too), wait for it, or leave
// it ended and unreaped; runs that end before GoogleTest's own end (exit(0) from a case, an
// abort) or print a sanitizer report, with and without a failing exit status; a leak; and a case
// that hangs beside one that goes on past its time-out, slowly, as on a loaded host.
//
// VELM_RUNNER_FIXTURE_CASES chooses the cases, as a GoogleTest filter, when neither the command
// line (the runner's single-case runs) nor GTEST_FILTER (which the runner leaves out) names any.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define RUNNER_FIXTURE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RUNNER_FIXTURE_ASAN 1
#endif
#endif

namespace {

TEST(Runs, Passes) {}

TEST(Runs, DISABLED_ByItsName) { FAIL() << "a disabled case ran"; }

class Scaled : public ::testing::TestWithParam<int> {};

TEST_P(Scaled, Holds) { EXPECT_NE(GetParam(), 2) << "a case disabled by its parameter's name ran"; }
TEST_P(Scaled, DISABLED_Never) { FAIL() << "a disabled case ran"; }

// One parameter's generated name disables its case; the other's runs.
INSTANTIATE_TEST_SUITE_P(Named, Scaled, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 2 ? "DISABLED_two" : "one");
                         });
// A whole instantiation disabled by its name.
INSTANTIATE_TEST_SUITE_P(DISABLED_Off, Scaled, ::testing::Values(3));

// A suite disabled by its name: its instances are named On/DISABLED_Unscaled.
class DISABLED_Unscaled : public ::testing::TestWithParam<int> {};
TEST_P(DISABLED_Unscaled, Holds) { FAIL() << "a case of a disabled suite ran"; }
INSTANTIATE_TEST_SUITE_P(On, DISABLED_Unscaled, ::testing::Values(1));

TEST(Children, LeavesOneRunning) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Ends by itself long after the runner has judged, should nothing end it.
        sleep(600);
        _exit(0);
    }
}

// As a shell's job control would place it: in a process group of its own.
TEST(Children, LeavesOneRunningInAGroupOfItsOwn) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setpgid(0, 0);
        sleep(600);
        _exit(0);
    }
}

// As a daemon places itself: in a session of its own, away from the binary's.
TEST(Children, LeavesOneRunningInASessionOfItsOwn) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setsid();
        sleep(600);
        _exit(0);
    }
}

TEST(Children, WaitsForItsChild) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
}

TEST(Children, LeavesItsEndedChildUnreaped) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(0);
    // Known ended, and left as it is (not reaped).
    siginfo_t info{};
    ASSERT_EQ(waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
}

// The process ends with status 0 in the middle of the run: the cases after it never run.
TEST(Early, Passes) {}
TEST(Early, EndsTheProcess) { std::exit(0); }
TEST(Early, NeverRuns) {}
TEST(Early, NeverRunsEither) {}

TEST(Crash, Aborts) { std::abort(); }
TEST(Crash, NeverRuns) {}

// Reads freed memory; the address sanitizer reports it and ends the process.
int readFreed()
{
    int* values = new int[4]{1, 2, 3, 4};
    delete[] values;
    return values[2];
}

TEST(Report, ReadsFreedMemory) {
#ifndef RUNNER_FIXTURE_ASAN
    GTEST_SKIP() << "built without the address sanitizer";
#endif
    EXPECT_NE(readFreed(), 0);
}
TEST(Report, NeverRuns) {}

// The report comes from a child the case waits for and whose end it does not look at: the
// binary itself ends with status 0 after every case passed, and the report stands in its log.
TEST(ChildReport, ReadsFreedMemoryInAChild) {
#ifndef RUNNER_FIXTURE_ASAN
    GTEST_SKIP() << "built without the address sanitizer";
#endif
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(readFreed() == 0 ? 1 : 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
}
TEST(ChildReport, PassesAfterwards) {}

// Loses a buffer: the leak checker finds it at exit, unless something turned it off.
TEST(Leaks, LosesABuffer) {
#ifndef RUNNER_FIXTURE_ASAN
    GTEST_SKIP() << "built without the address sanitizer";
#endif
    char* volatile lost = new char[64];
    lost[0] = 1;
    lost = nullptr;
}

// Run with a time-out of a few seconds: one case blocks for good, the other goes on past the
// time-out while it works, a little at a time, as a case does on a loaded host.
TEST(Hangs, Sleeps) { sleep(600); }

TEST(Hangs, GoesOnSlowly) {
    for (int i = 0; i < 40; ++i) {
        timespec start{}, now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
        do {
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        } while ((now.tv_sec - start.tv_sec) * 1000000000L + (now.tv_nsec - start.tv_nsec) < 20000000L);
        usleep(100000);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Only where nothing else chose: a GTEST_FILTER that reached the binary must show.
    if (const char* cases = std::getenv("VELM_RUNNER_FIXTURE_CASES"); cases && GTEST_FLAG_GET(filter) == "*")
        GTEST_FLAG_SET(filter, cases);
    return RUN_ALL_TESTS();
}
