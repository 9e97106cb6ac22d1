#pragma once
// The platform's sound player: one background-music channel and fire-and-forget effects.
// Files are given as full paths.
#include <memory>
#include <string>

namespace ve::platform {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual void playEffect(const std::string& path) = 0;
    virtual void stopAllEffects() = 0;
};

// SDL2_mixer; when no audio device can be opened it stays silent (and says so once on stderr).
std::unique_ptr<SoundPlayer> createMixerSoundPlayer();

}  // namespace ve::platform
