#pragma once
// The platform's sound player: one background-music channel and effects. Files are given as full
// paths. The base class is the silent player: every call is dropped, so code that plays sounds
// runs the same without a device. One player serves the process (the game's sound switch and the
// scene files' audio components alike).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ve::platform {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    virtual void preloadBackgroundMusic(const std::string& path) {}
    virtual void playBackgroundMusic(const std::string& path, bool loop) {}
    virtual void stopBackgroundMusic(bool releaseData = false) {}
    virtual void pauseBackgroundMusic() {}
    virtual void resumeBackgroundMusic() {}
    virtual void preloadEffect(const std::string& path) {}
    virtual void playEffect(const std::string& path, bool loop = false) {}
    // 0..1; callers clamp.
    virtual void setEffectsVolume(float volume) {}
    virtual void stopAllEffects() {}

    // The installed player, or the silent one.
    static SoundPlayer* instance();
    // Installs a player (not owned; null goes back to the silent player).
    static void setInstance(SoundPlayer* player);
};

// SDL2_mixer; when no audio device can be opened it stays silent (and says so once on stderr).
std::unique_ptr<SoundPlayer> createMixerSoundPlayer();
// SDL keeps data of its own (its error text) for every thread that calls it and frees it only
// for threads it started: a thread of ours that opened the mixer gives it back before it ends.
// Never on the thread that holds the window's GL context.
void releaseSoundThreadData();

}  // namespace ve::platform
