#include "platform/sound/SoundPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <map>

namespace ve::platform {

namespace {

class MixerSoundPlayer final : public SoundPlayer {
public:
    MixerSoundPlayer()
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "velm: no sound: %s\n", SDL_GetError());
            return;
        }
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
            std::fprintf(stderr, "velm: no sound: %s\n", Mix_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        m_open = true;
    }

    ~MixerSoundPlayer() override
    {
        if (instance() == this) setInstance(nullptr);
        if (!m_open) return;
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        if (m_music) Mix_FreeMusic(m_music);
        for (auto& entry : m_effects) Mix_FreeChunk(entry.second);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void playBackgroundMusic(const std::string& path, bool loop) override
    {
        if (!m_open) return;
        Mix_HaltMusic();
        if (m_music) Mix_FreeMusic(m_music);
        m_music = path.empty() ? nullptr : Mix_LoadMUS(path.c_str());
        if (!m_music) return;
        Mix_PlayMusic(m_music, loop ? -1 : 1);
    }
    void stopBackgroundMusic(bool releaseData) override
    {
        if (!m_open) return;
        Mix_HaltMusic();
        if (releaseData && m_music) {
            Mix_FreeMusic(m_music);
            m_music = nullptr;
        }
    }
    void pauseBackgroundMusic() override
    {
        if (m_open) Mix_PauseMusic();
    }
    void resumeBackgroundMusic() override
    {
        if (m_open) Mix_ResumeMusic();
    }
    void preloadEffect(const std::string& path) override { effect(path); }
    void playEffect(const std::string& path, bool loop) override
    {
        if (Mix_Chunk* chunk = effect(path)) Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    void setEffectsVolume(float volume) override
    {
        if (m_open) Mix_Volume(-1, static_cast<int>(volume * MIX_MAX_VOLUME));
    }
    void stopAllEffects() override
    {
        if (m_open) Mix_HaltChannel(-1);
    }

private:
    // Loaded once per path and kept until the player ends.
    Mix_Chunk* effect(const std::string& path)
    {
        if (!m_open || path.empty()) return nullptr;
        Mix_Chunk*& chunk = m_effects[path];
        if (!chunk) chunk = Mix_LoadWAV(path.c_str());
        return chunk;
    }

    bool m_open = false;
    Mix_Music* m_music = nullptr;
    std::map<std::string, Mix_Chunk*> m_effects;
};

}  // namespace

std::unique_ptr<SoundPlayer> createMixerSoundPlayer() { return std::make_unique<MixerSoundPlayer>(); }

}  // namespace ve::platform
