// The sound player whose device opens on a thread of its own: nothing waits for the opening,
// and what was asked for meanwhile reaches the real player once it is there.
#include "platform/sound/BackgroundOpenedPlayer.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <vector>

namespace ve::platform {
namespace {

// Records each call it receives as a short string in a vector the caller owns, so a test can
// compare the exact sequence that reached the opened player with an expected list.
class RecordingPlayer : public SoundPlayer {
public:
    // Holds a reference, so the vector must outlive this player; HeldOpening keeps it as its calls
    // member, which lives as long as the opening does.
    explicit RecordingPlayer(std::vector<std::string>& calls) : m_calls(calls) {}
    void playBackgroundMusic(const std::string& path, bool loop) override
    {
        m_calls.push_back((loop ? "loop " : "once ") + path);
    }
    void stopBackgroundMusic(bool) override { m_calls.push_back("stop music"); }
    void pauseBackgroundMusic() override { m_calls.push_back("pause music"); }
    void resumeBackgroundMusic() override { m_calls.push_back("resume music"); }
    void playEffect(const std::string& path, bool) override { m_calls.push_back("effect " + path); }
    // std::to_string gives six decimals, so 0.5f becomes "0.500000", and its first four
    // characters, "0.50", are what the expected lists name.
    void setEffectsVolume(float volume) override { m_calls.push_back("volume " + std::to_string(volume).substr(0, 4)); }

private:
    std::vector<std::string>& m_calls;
};

// An opening that ends only when the test lets it, on a thread that is not the test's.
struct HeldOpening {
    // Written by the RecordingPlayer that the opener builds, and read by the test only after
    // waitUntilOpen has returned.
    std::vector<std::string> calls;
    // The opener blocks on this promise's future until the test calls set_value, which lets a test
    // make calls while the opening is still in progress.
    std::promise<void> release;
    // Id of the thread that ran the opener; the tests compare it with their own thread to show the
    // opening ran elsewhere.
    std::thread::id openedOn;
    // When true, the opener returns nullptr once released, so the player sees a failed opening.
    bool fails = false;

    BackgroundOpenedPlayer::Opener opener()
    {
        // The future is taken here and shared so the lambda stays copyable; a promise gives its
        // future only once, so opener() may be called only once per HeldOpening. Because this is
        // captured, the HeldOpening must outlive the opening thread.
        return [this, released = release.get_future().share()]() -> std::unique_ptr<SoundPlayer> {
            openedOn = std::this_thread::get_id();
            released.wait();
            if (fails) return nullptr;
            return std::make_unique<RecordingPlayer>(calls);
        };
    }
};

TEST(BackgroundOpenedPlayer, CallsWhileOpeningAreKeptForThePlayerAndNothingWaits)
{
    struct Case {
        const char* name;
        // A plain function pointer, so each lambda in the table must capture nothing.
        void (*before)(BackgroundOpenedPlayer&);
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"the last music asked for plays", [](BackgroundOpenedPlayer& p) {
             p.playBackgroundMusic("title.mp3", false);
             p.playBackgroundMusic("town.mp3", true);
         }, {"loop town.mp3"}},
        {"a pause holds it", [](BackgroundOpenedPlayer& p) {
             p.playBackgroundMusic("title.mp3", true);
             p.pauseBackgroundMusic();
         }, {"loop title.mp3", "pause music"}},
        {"a resume undoes the pause", [](BackgroundOpenedPlayer& p) {
             p.playBackgroundMusic("title.mp3", true);
             p.pauseBackgroundMusic();
             p.resumeBackgroundMusic();
         }, {"loop title.mp3"}},
        {"a stopped music is not started", [](BackgroundOpenedPlayer& p) {
             p.playBackgroundMusic("title.mp3", true);
             p.stopBackgroundMusic(false);
         }, {}},
        {"the volume is handed on, an effect is dropped", [](BackgroundOpenedPlayer& p) {
             p.setEffectsVolume(0.5f);
             p.playEffect("click.wav", false);
         }, {"volume 0.50"}},
    };
    // A fresh opening and player for each case, so that nothing kept by one case reaches the next.
    for (const Case& c : cases) {
        HeldOpening opening;
        BackgroundOpenedPlayer player(opening.opener());
        // The opening is held: each call returns without it (else the test would hang here).
        c.before(player);
        EXPECT_FALSE(player.isOpen()) << c.name;
        EXPECT_TRUE(opening.calls.empty()) << c.name;
        // Release has to come before waitUntilOpen; waiting first would block forever on the held
        // opener.
        opening.release.set_value();
        player.waitUntilOpen();
        EXPECT_TRUE(player.isOpen()) << c.name;
        EXPECT_NE(opening.openedOn, std::this_thread::get_id()) << c.name;
        // Only the calls kept for the player arrive: two plays leave just the last, a play
        // followed by a stop leaves nothing, and an effect is not kept.
        EXPECT_EQ(opening.calls, c.expected) << c.name;
    }
}

TEST(BackgroundOpenedPlayer, OnceOpenCallsGoStraightThroughAndAFailedOpeningStaysSilent)
{
    HeldOpening opening;
    BackgroundOpenedPlayer player(opening.opener());
    opening.release.set_value();
    player.waitUntilOpen();
    player.playBackgroundMusic("title.mp3", true);
    player.playEffect("click.wav", false);
    player.pauseBackgroundMusic();
    EXPECT_EQ(opening.calls, (std::vector<std::string>{"loop title.mp3", "effect click.wav", "pause music"}));

    HeldOpening failing;
    failing.fails = true;
    // This player's opener returns nullptr once released, so the play made before the release has
    // no player to reach.
    BackgroundOpenedPlayer silent(failing.opener());
    silent.playBackgroundMusic("title.mp3", true);
    failing.release.set_value();
    silent.waitUntilOpen();
    // A failed opening still reports open, and the calls after it reach nothing, as the empty list
    // shows.
    EXPECT_TRUE(silent.isOpen());
    silent.playBackgroundMusic("town.mp3", true);
    silent.playEffect("click.wav", false);
    EXPECT_TRUE(failing.calls.empty());
}

} // namespace
} // namespace ve::platform
