/*
 * Tests VeConfiguration's shared store. SetUp purges and recreates it so each test starts from the
 * defaults, and TearDown purges it together with the pool manager. The first test checks the
 * built-in entries and that no graphics capabilities are reported. The second shows each typed
 * getter reading only the value kinds it accepts and falling back to its default otherwise.
 */
#include "engine/core/VeAutoreleasePool.h"
#include "engine/core/VeConfiguration.h"
#include "engine/core/VeInteger.h"
#include "engine/core/VeString.h"

#include <gtest/gtest.h>

using namespace ve;

namespace {
class ConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VeConfiguration::purgeConfiguration();
        conf = VeConfiguration::sharedConfiguration();
    }
    void TearDown() override
    {
        VeConfiguration::purgeConfiguration();
        VePoolManager::purgePoolManager();
    }
    VeConfiguration* conf = nullptr;
};
} // namespace

TEST_F(ConfigurationTest, FreshStoreHasVersionAndNoCapabilities)
{
    EXPECT_STREQ(conf->getCString("ve.version"), "2.2.3");
    // The stored false wins over the default of true passed here.
    EXPECT_FALSE(conf->getBool("ve.compiled_with_profiler", true));
    EXPECT_TRUE(conf->getBool("ve.compiled_with_gl_state_cache"));
    EXPECT_EQ(conf->getMaxTextureSize(), 0);
    EXPECT_FALSE(conf->supportsNPOT());
    EXPECT_FALSE(conf->supportsPVRTC());
    EXPECT_EQ(conf->getCString("gl.vendor", "none"), std::string("none"));
    EXPECT_NE(conf->dumpInfo().find("ve.version: 2.2.3"), std::string::npos);
}

TEST_F(ConfigurationTest, TypedGettersFollowTheStoredKind)
{
    // Numbers come from strings by parsing, as with "30", and from integer and double objects
    // directly.
    EXPECT_EQ(conf->getNumber("ve.fps", 60), 60);
    conf->setObject("ve.fps", VeString::create("30"));
    EXPECT_EQ(conf->getNumber("ve.fps", 60), 30);
    conf->setObject("ve.fps", VeInteger::create(45));
    EXPECT_EQ(conf->getNumber("ve.fps", 60), 45);
    conf->setObject("ve.fps", VeDouble::create(12.5));
    EXPECT_EQ(conf->getNumber("ve.fps", 60), 12.5);

    conf->setObject("flag", VeString::create("false"));
    EXPECT_FALSE(conf->getBool("flag", true));
    conf->setObject("flag", VeString::create("yes"));
    EXPECT_TRUE(conf->getBool("flag", false));
    conf->setObject("flag", VeInteger::create(1));
    EXPECT_FALSE(conf->getBool("flag", false)); // an integer is not a truth value: default

    conf->setObject("text", VeInteger::create(3));
    EXPECT_STREQ(conf->getCString("text", "dflt"), "dflt");
}
