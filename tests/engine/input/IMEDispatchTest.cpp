/*
 * Tests the shared text-input dispatcher through probe delegates that write each callback into one
 * global log, so every test can compare the exact order of attach, detach, text and keyboard
 * events. Tests clear the log after their setup steps, so only the step under test is compared.
 * The cases show four rules. A switch needs the current delegate to let go and the newcomer to
 * accept. Text reaches only the current delegate. Keyboard notices reach every live delegate,
 * newest first. Destroying the current delegate frees the keyboard.
 */
#include "engine/input/VeIMEDispatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ve {
namespace {

// Shared by every ProbeDelegate; SetUp empties it before each test, and tests clear it again after
// setup steps.
std::vector<std::string> g_log;

// The two flags fix the answers to the can-attach and can-detach questions; they are public so
// DetachRules can flip m_canDetach mid-test.
class ProbeDelegate : public VeIMEDelegate {
public:
    ProbeDelegate(std::string name, bool canAttach, bool canDetach)
        : m_name(std::move(name)), m_canAttach(canAttach), m_canDetach(canDetach)
    {
    }

    bool canAttachWithIME() override { return m_canAttach; }
    bool canDetachWithIME() override { return m_canDetach; }
    void didAttachWithIME() override { g_log.push_back(m_name + " attached"); }
    void didDetachWithIME() override { g_log.push_back(m_name + " detached"); }
    // Only len bytes are copied, so insertText("hello", 3) logs "got hel".
    void insertText(const char* text, int len) override { g_log.push_back(m_name + " got " + std::string(text, len)); }
    void deleteBackward() override { g_log.push_back(m_name + " backspace"); }
    void keyboardWillShow(VeIMEKeyboardNotificationInfo&) override { g_log.push_back(m_name + " willShow"); }
    void keyboardDidHide(VeIMEKeyboardNotificationInfo&) override { g_log.push_back(m_name + " didHide"); }

    std::string m_name;
    bool m_canAttach;
    bool m_canDetach;
};

class IMEDispatchTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    // Every test reads the one dispatcher returned by sharedDispatcher, so a delegate left current
    // by one step would still be current in the next.
    VeIMEDispatcher* ime = VeIMEDispatcher::sharedDispatcher();
};

struct AttachCase {
    const char* name;
    bool firstAttached;               // attach A before the step
    bool aCanDetach, bCanAttach;
    bool expectResult;
    const char* expectCurrent;        // "A", "B" or "none"
    // Compared against the log cleared after the optional first attach, so A's own attach is never
    // part of it.
    std::vector<std::string> expectLog; // events of the step itself
};

TEST_F(IMEDispatchTest, AttachRules)
{
    const AttachCase cases[] = {
        {"free keyboard, willing", false, true, true, true, "B", {"B attached"}},
        {"free keyboard, unwilling", false, true, false, false, "none", {}},
        {"current refuses to let go", true, false, true, false, "A", {}},
        {"newcomer unwilling", true, true, false, false, "A", {}},
        {"switch", true, true, true, true, "B", {"A detached", "B attached"}},
    };
    // A and B are built anew each pass and destroyed at its end, so every case starts with no
    // current delegate.
    for (const AttachCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeDelegate a("A", true, c.aCanDetach);
        ProbeDelegate b("B", c.bCanAttach, true);
        if (c.firstAttached) {
            ASSERT_TRUE(a.attachWithIME());
        }
        g_log.clear();
        EXPECT_EQ(b.attachWithIME(), c.expectResult);
        EXPECT_EQ(g_log, c.expectLog);
        // Maps the dispatcher's current pointer back to a name so a mismatch reads as "A", "B" or
        // "none".
        const std::string current = ime->getCurrentDelegate() == &a   ? "A"
                                    : ime->getCurrentDelegate() == &b ? "B"
                                                                      : "none";
        EXPECT_EQ(current, c.expectCurrent);
    }
    EXPECT_EQ(ime->getCurrentDelegate(), nullptr) << "destroyed delegates must not stay current";
}

TEST_F(IMEDispatchTest, ReattachingTheCurrentDelegateDetachesAndAttachesAgain)
{
    ProbeDelegate a("A", true, true);
    ASSERT_TRUE(a.attachWithIME());
    g_log.clear();
    // Attaching the delegate that is already current still runs the full switch: detach first,
    // then attach.
    EXPECT_TRUE(a.attachWithIME());
    EXPECT_EQ(g_log, (std::vector<std::string>{"A detached", "A attached"}));
}

TEST_F(IMEDispatchTest, DetachRules)
{
    ProbeDelegate a("A", true, true);
    ProbeDelegate stubborn("S", true, false);
    EXPECT_FALSE(a.detachWithIME()) << "not attached";
    ASSERT_TRUE(stubborn.attachWithIME());
    // Only the current delegate can detach, even when it is willing.
    EXPECT_FALSE(a.detachWithIME()) << "not the current delegate";
    EXPECT_FALSE(stubborn.detachWithIME()) << "refuses";
    EXPECT_EQ(ime->getCurrentDelegate(), &stubborn);
    stubborn.m_canDetach = true;
    g_log.clear();
    EXPECT_TRUE(stubborn.detachWithIME());
    EXPECT_EQ(g_log, (std::vector<std::string>{"S detached"}));
    EXPECT_EQ(ime->getCurrentDelegate(), nullptr);
}

TEST_F(IMEDispatchTest, TextReachesOnlyTheAttachedDelegate)
{
    ProbeDelegate a("A", true, true);
    ProbeDelegate b("B", true, true);
    ime->dispatchInsertText("x", 1);
    ime->dispatchDeleteBackward();
    EXPECT_TRUE(g_log.empty()) << "nobody attached";

    ASSERT_TRUE(b.attachWithIME());
    g_log.clear();
    // Only the first 3 bytes arrive, giving "hel"; the zero length, the negative length and the
    // null text that follow produce no log entries.
    ime->dispatchInsertText("hello", 3);
    ime->dispatchInsertText("ignored", 0);
    ime->dispatchInsertText("ignored", -4);
    ime->dispatchInsertText(nullptr, 4);
    ime->dispatchDeleteBackward();
    EXPECT_EQ(g_log, (std::vector<std::string>{"B got hel", "B backspace"}));
}

TEST_F(IMEDispatchTest, DestroyingTheCurrentDelegateDropsLaterText)
{
    ProbeDelegate a("A", true, true);
    {
        auto doomed = std::make_unique<ProbeDelegate>("D", true, true);
        ASSERT_TRUE(doomed->attachWithIME());
    }
    // Going out of scope cleared the dispatcher's pointer, so the text below has no receiver.
    EXPECT_EQ(ime->getCurrentDelegate(), nullptr);
    g_log.clear();
    ime->dispatchInsertText("abc", 3);
    EXPECT_TRUE(g_log.empty());
    EXPECT_TRUE(a.attachWithIME()) << "the keyboard is free again";
}

TEST_F(IMEDispatchTest, KeyboardNotificationsReachEveryDelegateNewestFirst)
{
    ProbeDelegate first("1", true, true);
    ProbeDelegate second("2", true, true);
    ProbeDelegate third("3", true, true);
    ASSERT_TRUE(first.attachWithIME());
    g_log.clear();
    VeIMEKeyboardNotificationInfo info;
    // Only "1" is attached, yet all three are notified, newest first: 3, 2, 1.
    ime->dispatchKeyboardWillShow(info);
    ime->dispatchKeyboardDidHide(info);
    EXPECT_EQ(g_log, (std::vector<std::string>{"3 willShow", "2 willShow", "1 willShow", "3 didHide", "2 didHide",
                                               "1 didHide"}));
}

} // namespace
} // namespace ve
