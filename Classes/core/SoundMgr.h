#pragma once
// The one switch for all game sound. It remembers whether sound is on (save key "savemusic")
// and the background music last asked for, and forwards playback to the sound player only
// while sound is on.
#include "platform/sound/SoundPlayer.h"

#include <memory>
#include <string>

class SoundMgr {
public:
    // The game's manager, over the platform player (made on first use).
    static SoundMgr& instance();
    // A manager over the given player; reads "savemusic" from the open save store.
    explicit SoundMgr(ve::platform::SoundPlayer* player);

    bool isSoundOn() const { return m_bSoundOn; }
    void playMusic(const std::string& file);
    void playEffect(const std::string& file);
    void turnOff();
    void turnOn();

    // The application's own pause and resume around the background.
    void pauseMusic();
    void resumeMusic();

    const std::string& getMusic() const { return m_strMusic; }

private:
    std::string fullPath(const std::string& file) const;

    ve::platform::SoundPlayer* m_pPlayer;
    bool m_bSoundOn = true;
    std::string m_strMusic;
};
