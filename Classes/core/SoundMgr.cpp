/*
 * Gates all sound on one saved on/off flag and forwards playback to a single process-wide player
 * created on first use.
 */
#include "Classes/core/SoundMgr.h"

#include "Classes/core/SaveData.h"
#include "engine/core/VeFileUtils.h"
#include "platform/sound/BackgroundOpenedPlayer.h"

SoundMgr& SoundMgr::instance()
{
    // The mixer also serves the scene files' audio components. Its device opens beside the
    // frame: no frame waits for a sound server.
    static std::unique_ptr<ve::platform::SoundPlayer> s_player = [] {
        auto player = std::make_unique<ve::platform::BackgroundOpenedPlayer>([] {
            auto mixer = ve::platform::createMixerSoundPlayer();
            ve::platform::releaseSoundThreadData();   // the opening thread ends here
            return mixer;
        });
        ve::platform::SoundPlayer::setInstance(player.get());
        return player;
    }();
    // Declared after the player, so it is destroyed first and never outlives the player it points
    // to.
    static SoundMgr s_instance(s_player.get());
    return s_instance;
}

SoundMgr::SoundMgr(ve::platform::SoundPlayer* player)
    : m_pPlayer(player), m_bSoundOn(SaveData::instance().getValue("savemusic") != "false")
{
}

std::string SoundMgr::fullPath(const std::string& file) const
{
    // An empty name stays empty instead of being looked up, as when turnOn runs before any music
    // was asked for.
    return file.empty() ? file : ve::VeFileUtils::sharedFileUtils()->fullPathForFilename(file.c_str());
}

void SoundMgr::playMusic(const std::string& file)
{
    // Remembered even while sound is off, so turnOn can start it later.
    m_strMusic = file;
    if (m_bSoundOn)
        m_pPlayer->playBackgroundMusic(fullPath(file), true);
}

void SoundMgr::playEffect(const std::string& file)
{
    if (m_bSoundOn)
        m_pPlayer->playEffect(fullPath(file));
}

void SoundMgr::turnOff()
{
    m_bSoundOn = false;
    // Stops whatever is already playing and saves the choice at once, so it holds across launches.
    m_pPlayer->stopAllEffects();
    m_pPlayer->stopBackgroundMusic();
    SaveData::instance().setStringValue("savemusic", "false");
    SaveData::instance().save();
}

void SoundMgr::turnOn()
{
    m_bSoundOn = true;
    // Once, not looped; the next playMusic loops again.
    m_pPlayer->playBackgroundMusic(fullPath(m_strMusic), false);
    SaveData::instance().setStringValue("savemusic", "true");
    SaveData::instance().save();
}

void SoundMgr::pauseMusic() { m_pPlayer->pauseBackgroundMusic(); }

void SoundMgr::resumeMusic() { m_pPlayer->resumeBackgroundMusic(); }
