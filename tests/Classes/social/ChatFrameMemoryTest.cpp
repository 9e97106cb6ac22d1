// What a steady drawn frame of the chat panel allocates, in a binary of its own (its heap holds
// nothing from other cases). The software renderer keeps its frame in 64 KiB blocks that it
// allocates while the frame is drawn and frees once it is rasterised, one block for each draw
// that changes the texture or the uniforms; the C library may hand them back to the system
// after every frame and fault them in again the next. Counted by the sanitizer's allocation
// hooks, which see the renderer's allocations as well as the game's.
#include "tests/Classes/common/ScreenTestSupport.h"
#include "tests/Classes/social/MaximalTalk.h"

#include "Classes/core/LogicPlayer.h"
#include "Classes/modules/TalkModule.h"
#include "Classes/social/TalkLayer.h"
#include "cscommon/table/UITextTable.h"

#include <GLES2/gl2.h>

#include <atomic>
#include <cstddef>
#include <string>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VELM_ALLOCATION_HOOKS 1
#endif
#endif
#if !defined(VELM_ALLOCATION_HOOKS) && (defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__))
#define VELM_ALLOCATION_HOOKS 1
#endif
#ifdef VELM_ALLOCATION_HOOKS
#include <sanitizer/allocator_interface.h>
#endif

using namespace screentest;

namespace {

// One of the renderer's blocks or more.
constexpr std::size_t kLarge = 64 * 1024;
std::atomic<bool> g_counting{false};
std::atomic<unsigned> g_large{0};

[[maybe_unused]] void countMalloc(const volatile void*, std::size_t size)
{
    if (size >= kLarge && g_counting.load(std::memory_order_relaxed))
        g_large.fetch_add(1, std::memory_order_relaxed);
}
[[maybe_unused]] void ignoreFree(const volatile void*) {}

class ChatFrameMemoryTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        UITextTable::instance()->clearForTests();
        ASSERT_TRUE(UITextTable::instance()->loadDataCsv(fixtureText("uitext.csv") +
                                                         "shi_jie,World\nshi_jie_new,[World] \nmao_hao,: \n"));
        LogicPlayer::instance().setBaseId(1001);
        drain();
        runPlainScene();
    }

    void TearDown() override
    {
        drain();
        LogicPlayer::instance().setBaseId(-1);
        ScreenTest::TearDown();
    }

    static void drain()
    {
        SCTalkWraper ignored;
        while (TalkModule::instance().popTalk(ignored)) {
        }
    }

    // The large allocations of the frame drawn again as it stands, rasterised.
    unsigned largeInSteadyFrame()
    {
        director->drawPictureUnpresented();
        glFinish();
        g_large = 0;
        g_counting = true;
        director->drawPictureUnpresented();
        glFinish();
        g_counting = false;
        return g_large;
    }
};

// The panel minimised while eight maximal world messages arrived, then opened: its nine rows in
// sight cost a steady frame no more than one block, as a panel with no rows costs.
TEST_F(ChatFrameMemoryTest, TheRowsOfTheOpenedPanelAllocateNothingLargeInASteadyFrame)
{
#ifndef VELM_ALLOCATION_HOOKS
    GTEST_SKIP() << "the allocation hooks come with the sanitizers";
#else
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(countMalloc, ignoreFree) != 0;
    ASSERT_TRUE(installed);
    TalkLayer* chat = TalkLayer::create();
    ASSERT_NE(chat, nullptr);
    scene->addChild(chat, 100);
    for (int64_t from = 100; from < 108; ++from) {
        SCTalkWraper msg;
        msg.init(chattest::maximalTalk(from, "Trader" + std::to_string(from),
                                       "Selling [Dragon Blade] \xE6\xBC\xA2\xE5\xAD\x97 cheap, ask me "));
        TalkModule::instance().msgTalk(msg);
    }
    runFor(TalkLayer::TICK + 0.05f);
    ASSERT_TRUE(chat->isClosed());
    frame();
    chat->menuEventOpen(nullptr);
    runFor(0.5f);
    ASSERT_GE(chat->getContent()->getChildrenCount(), static_cast<unsigned>(TalkLayer::VISIBLE_ROWS));

    const unsigned withRows = largeInSteadyFrame();
    chat->getContent()->setVisible(false);
    const unsigned withoutRows = largeInSteadyFrame();
    EXPECT_LE(withRows, withoutRows + 1) << "blocks of the nine rows in sight: " << withRows - withoutRows;
#endif
}

} // namespace
