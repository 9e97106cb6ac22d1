#include "platform/sound/SoundPlayer.h"

#include "platform/sdl/SdlApi.h"

#include <cstdio>
#include <map>

namespace ve::platform {

namespace {

class MixerSoundPlayer final : public SoundPlayer {
public:
    MixerSoundPlayer()
    {
        std::string why;
        m_sdl = sdlApi(&why);
        m_mix = m_sdl ? mixerApi(&why) : nullptr;
        if (!m_mix) {
            std::fprintf(stderr, "velm: no sound: %s\n", why.c_str());
            return;
        }
        if (m_sdl->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "velm: no sound: %s\n", m_sdl->SDL_GetError());
            return;
        }
        if (m_mix->Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
            std::fprintf(stderr, "velm: no sound: %s\n", m_sdl->SDL_GetError());
            m_sdl->SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        m_mix->Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        m_open = true;
    }

    ~MixerSoundPlayer() override
    {
        if (instance() == this) setInstance(nullptr);
        if (!m_open) return;
        m_mix->Mix_HaltChannel(-1);
        m_mix->Mix_HaltMusic();
        if (m_music) m_mix->Mix_FreeMusic(m_music);
        for (auto& entry : m_effects) m_mix->Mix_FreeChunk(entry.second);
        m_mix->Mix_CloseAudio();
        m_mix->Mix_Quit();
        m_sdl->SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void playBackgroundMusic(const std::string& path, bool loop) override
    {
        if (!m_open) return;
        m_mix->Mix_HaltMusic();
        if (m_music) m_mix->Mix_FreeMusic(m_music);
        m_music = path.empty() ? nullptr : m_mix->Mix_LoadMUS(path.c_str());
        if (!m_music) return;
        m_mix->Mix_PlayMusic(m_music, loop ? -1 : 1);
    }
    void stopBackgroundMusic(bool releaseData) override
    {
        if (!m_open) return;
        m_mix->Mix_HaltMusic();
        if (releaseData && m_music) {
            m_mix->Mix_FreeMusic(m_music);
            m_music = nullptr;
        }
    }
    void pauseBackgroundMusic() override
    {
        if (m_open) m_mix->Mix_PauseMusic();
    }
    void resumeBackgroundMusic() override
    {
        if (m_open) m_mix->Mix_ResumeMusic();
    }
    void preloadEffect(const std::string& path) override { effect(path); }
    void playEffect(const std::string& path, bool loop) override
    {
        if (Mix_Chunk* chunk = effect(path)) m_mix->Mix_PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
    }
    void setEffectsVolume(float volume) override
    {
        if (m_open) m_mix->Mix_Volume(-1, static_cast<int>(volume * MIX_MAX_VOLUME));
    }
    void stopAllEffects() override
    {
        if (m_open) m_mix->Mix_HaltChannel(-1);
    }

private:
    // Loaded once per path and kept until the player ends.
    Mix_Chunk* effect(const std::string& path)
    {
        if (!m_open || path.empty()) return nullptr;
        Mix_Chunk*& chunk = m_effects[path];
        if (!chunk) chunk = m_mix->Mix_LoadWAV_RW(m_sdl->SDL_RWFromFile(path.c_str(), "rb"), 1);
        return chunk;
    }

    const SdlApi* m_sdl = nullptr;
    const MixerApi* m_mix = nullptr;
    bool m_open = false;  // both libraries loaded and the audio device open
    Mix_Music* m_music = nullptr;
    std::map<std::string, Mix_Chunk*> m_effects;
};

}  // namespace

std::unique_ptr<SoundPlayer> createMixerSoundPlayer() { return std::make_unique<MixerSoundPlayer>(); }

}  // namespace ve::platform
