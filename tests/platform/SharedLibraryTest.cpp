// Optional libraries opened at run time: failures are named, and the tables of the libraries
// the program reaches this way bind every function they list.
#include "platform/base/SharedLibrary.h"
#include "platform/net/CurlApi.h"
#include "platform/sdl/SdlApi.h"

#include <gtest/gtest.h>

using ve::platform::SharedLibrary;

TEST(SharedLibrary, NamesWhatCouldNotBeLoadedOrFound)
{
    // Neither name loads, so the error is expected to name both, not only the last one tried.
    SharedLibrary missing{"libvelm-no-such-library.so.0", "libvelm-also-missing.so.1"};
    EXPECT_FALSE(missing.isOpen());
    EXPECT_NE(missing.error().find("libvelm-no-such-library.so.0"), std::string::npos) << missing.error();
    EXPECT_NE(missing.error().find("libvelm-also-missing.so.1"), std::string::npos) << missing.error();
    double (*cosine)(double) = nullptr;
    EXPECT_FALSE(missing.bind(cosine, "cos"));

    // The first name fails and the second, the system math library, opens; the earlier failure is
    // then expected to leave no trace in the error.
    SharedLibrary libm{"libvelm-no-such-library.so.0", "libm.so.6"};
    ASSERT_TRUE(libm.isOpen()) << libm.error();
    EXPECT_EQ(libm.error(), "") << "a later name that loads clears the earlier failures";
    ASSERT_TRUE(libm.bind(cosine, "cos"));
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    // A symbol not found is expected to reset the pointer to null, not leave the earlier cos
    // binding in place, and to name the symbol.
    EXPECT_FALSE(libm.bind(cosine, "velm_no_such_symbol"));
    EXPECT_EQ(cosine, nullptr);
    EXPECT_NE(libm.error().find("velm_no_such_symbol"), std::string::npos) << libm.error();
}

TEST(SharedLibrary, OptionalLibraryTablesBindEveryFunction)
{
    std::string why;
    // Each call fills `why` with the reason a table could not be made, which is printed when the
    // pointer comes back null.
    EXPECT_NE(ve::platform::sdlApi(&why), nullptr) << why;
    EXPECT_NE(ve::platform::mixerApi(&why), nullptr) << why;
    EXPECT_NE(ve::platform::curlApi(&why), nullptr) << why;
}
