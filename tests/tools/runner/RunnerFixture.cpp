// Cases the runner's own test (runner_test.py) runs through cmake/run_test_binary.py, a few at a
// time by GTEST_FILTER: disabled cases in every form GoogleTest knows, which it lists and does not
// run, and cases that leave a child process running, wait for it, or leave it ended and unreaped.
#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>
#include <unistd.h>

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

}  // namespace
