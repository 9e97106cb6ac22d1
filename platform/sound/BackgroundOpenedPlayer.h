#pragma once
// A sound player whose device is opened on a thread of its own. Opening an audio device can
// take a long time (a sound server that does not answer, a driver probing cards), so the frame
// never waits for it: until the real player is there, the music asked for, its pause and the
// effects volume are remembered and handed to it once it is open; effects asked for meanwhile
// are dropped, as a moment's sound played late would be out of place.
#include "platform/sound/SoundPlayer.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace ve::platform {

class BackgroundOpenedPlayer final : public SoundPlayer {
public:
    using Opener = std::function<std::unique_ptr<SoundPlayer>()>;

    // Starts `open` on a thread of its own at once.
    explicit BackgroundOpenedPlayer(Opener open);
    // Waits for the opening to end: the player it makes goes with this one.
    ~BackgroundOpenedPlayer() override;

    // Whether the real player has come (tests, and nothing waits for it).
    bool isOpen() const;
    // Returns once the opening has ended.
    void waitUntilOpen();

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void preloadEffect(const std::string& path) override;
    void playEffect(const std::string& path, bool loop) override;
    void setEffectsVolume(float volume) override;
    void stopAllEffects() override;

private:
    void adopt(std::unique_ptr<SoundPlayer> player);

    mutable std::mutex m_mutex;
    std::unique_ptr<SoundPlayer> m_player;   // set once, under the lock
    bool m_bOpened = false;                  // the opening has ended (m_player may still be null)
    // What the player is to do once it is there.
    std::string m_strMusic;
    bool m_bMusicLoop = false;
    bool m_bMusicPaused = false;
    bool m_bVolumeSet = false;
    float m_fVolume = 1.0f;
    std::thread m_opening;
};

} // namespace ve::platform
