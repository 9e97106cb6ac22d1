// A plant (tests/plants/plants.sh): a case that fails and prints, once, the sentence of the leak
// checker's crash at exit. A failure is a failure: the binary must not run again and pass.
#include <cstdio>

#include <gtest/gtest.h>

TEST(PlantLeakSentence, FailsSayingTheLeakCheckerCrashed)
{
    std::fprintf(stderr, "==1==LeakSanitizer has encountered a fatal error.\n");
    ADD_FAILURE() << "a real failure";
}
