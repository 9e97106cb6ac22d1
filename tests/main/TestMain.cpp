// The main of every test binary: runs the tests, then, under the leak checker, checks for leaks
// before returning. At exit the GL driver's worker threads are being torn down, and a leak check
// that stops the world while a thread exits can crash the checker itself; before main returns
// they are idle.
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define VELM_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELM_LEAK_CHECK 1
#endif
#endif

#ifdef VELM_LEAK_CHECK
#include <sanitizer/lsan_interface.h>

// fontconfig keeps its configuration behind a pointer the checker cannot follow and frees it only
// in its own exit handler, which has not run yet when the check below does.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
#ifdef VELM_LEAK_CHECK
    // Ends the process with the checker's exit code when something leaked; a no-op when leak
    // detection is off (ASAN_OPTIONS=detect_leaks=0).
    __lsan_do_leak_check();
#endif
    return result;
}
