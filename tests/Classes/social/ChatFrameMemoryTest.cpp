// What a steady drawn frame of the chat panel allocates, in a binary of its own (its heap holds
// nothing from other cases). The software renderer keeps its frame in 64 KiB blocks that it
// allocates while the frame is drawn and frees once it is rasterised, one block for each draw
// that changes the texture or the uniforms; the C library may hand them back to the system
// after every frame and fault them in again the next. Counted by the sanitizer's allocation
// hooks, which see the renderer's allocations as well as the game's.
#include "tests/Classes/social/ChatTestFixture.h"
#include "tests/Classes/social/MaximalTalk.h"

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

class ChatFrameMemoryTest : public chattest::ChatTest {
protected:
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

// The panel minimised while eight maximal world messages arrived, then opened: a steady frame
// takes at most one block more with its nine rows in sight than with them hidden.
TEST_F(ChatFrameMemoryTest, TheRowsOfTheOpenedPanelAllocateNothingLargeInASteadyFrame)
{
#ifndef VELM_ALLOCATION_HOOKS
    GTEST_SKIP() << "the allocation hooks come with the sanitizers";
#else
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(countMalloc, ignoreFree) != 0;
    ASSERT_TRUE(installed);
    TalkLayer* chat = addChat();
    ASSERT_NE(chat, nullptr);
    for (int64_t from = 100; from < 108; ++from) {
        SCTalkWraper msg;
        msg.init(chattest::maximalTalk(from, "Trader" + std::to_string(from),
                                       "Selling [Dragon Blade] \xE6\xBC\xA2\xE5\xAD\x97 cheap, ask me "));
        TalkModule::instance().msgTalk(msg);
    }
    tick();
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
