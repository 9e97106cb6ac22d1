#pragma once
// The one background-music and sound-effect player of the process. Until a backend installs
// itself every call is silently dropped, so code that plays sounds runs the same without one.

#include <string>

namespace ve::platform {

class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;

    virtual void preloadBackgroundMusic(const std::string& path) {}
    virtual void playBackgroundMusic(const std::string& path, bool loop) {}
    virtual void stopBackgroundMusic(bool releaseData) {}
    virtual void preloadEffect(const std::string& path) {}
    virtual void playEffect(const std::string& path, bool loop) {}
    // Clamped to 0..1 by the caller of the backend.
    virtual void setEffectsVolume(float volume) {}
    virtual void stopAllEffects() {}

    static AudioPlayer* instance();
    // Installs a backend (not owned; null goes back to the silent player).
    static void setInstance(AudioPlayer* player);
};

} // namespace ve::platform
