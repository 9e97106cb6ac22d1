/*
 * Wraps a sound player that is built on a thread of its own, so callers never block on it. The
 * constructor starts that thread, which hands its result to adopt. Every other call takes the same
 * mutex and forwards to the real player once there is one. Until then it records the music, pause
 * and volume for adopt to replay, or drops the call. The destructor joins the thread before the
 * members go.
 */
#include "platform/sound/BackgroundOpenedPlayer.h"

#include <utility>

namespace ve::platform {

// The thread starts in the initializer list, but m_opening is declared last, so the mutex and the
// pending fields already exist when it runs; an empty opener ends the opening with no player.
BackgroundOpenedPlayer::BackgroundOpenedPlayer(Opener open)
    : m_opening([this, open = std::move(open)] { adopt(open ? open() : nullptr); })
{
}

BackgroundOpenedPlayer::~BackgroundOpenedPlayer()
{
    // The thread is joined first so it cannot call adopt on members being destroyed, and because
    // destroying a joinable std::thread terminates the process.
    waitUntilOpen();
    if (instance() == this) setInstance(nullptr);
}

void BackgroundOpenedPlayer::waitUntilOpen()
{
    if (m_opening.joinable()) m_opening.join();
}

bool BackgroundOpenedPlayer::isOpen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bOpened;
}

// The music is started under the lock, so a call that comes meanwhile follows it.
void BackgroundOpenedPlayer::adopt(std::unique_ptr<SoundPlayer> player)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_player = std::move(player);
    m_bOpened = true;
    // With no player the pending fields stay in use, and later calls keep recording or dropping.
    if (!m_player) return;
    if (m_bVolumeSet) m_player->setEffectsVolume(m_fVolume);
    if (!m_strMusic.empty()) {
        m_player->playBackgroundMusic(m_strMusic, m_bMusicLoop);
        if (m_bMusicPaused) m_player->pauseBackgroundMusic();
    }
}

void BackgroundOpenedPlayer::preloadBackgroundMusic(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_player) m_player->preloadBackgroundMusic(path);
}

void BackgroundOpenedPlayer::playBackgroundMusic(const std::string& path, bool loop)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_player) {
        m_player->playBackgroundMusic(path, loop);
        return;
    }
    // A new request replaces the pending one and clears an earlier pause.
    m_strMusic = path;
    m_bMusicLoop = loop;
    m_bMusicPaused = false;
}

void BackgroundOpenedPlayer::stopBackgroundMusic(bool releaseData)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_player) m_player->stopBackgroundMusic(releaseData);
    else m_strMusic.clear();
}

void BackgroundOpenedPlayer::pauseBackgroundMusic()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_player) m_player->pauseBackgroundMusic();
    else m_bMusicPaused = true;
}

void BackgroundOpenedPlayer::resumeBackgroundMusic()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_player) m_player->resumeBackgroundMusic();
    else m_bMusicPaused = false;
}

void BackgroundOpenedPlayer::preloadEffect(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_player) m_player->preloadEffect(path);
}

void BackgroundOpenedPlayer::playEffect(const std::string& path, bool loop)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_player) m_player->playEffect(path, loop);
}

void BackgroundOpenedPlayer::setEffectsVolume(float volume)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_player) {
        m_player->setEffectsVolume(volume);
        return;
    }
    m_bVolumeSet = true;
    m_fVolume = volume;
}

void BackgroundOpenedPlayer::stopAllEffects()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_player) m_player->stopAllEffects();
}

} // namespace ve::platform
