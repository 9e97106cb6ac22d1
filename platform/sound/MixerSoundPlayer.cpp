#include "platform/sound/SoundPlayer.h"

#include "platform/files/FileSystem.h"
#include "platform/sdl/SdlApi.h"
#include "platform/sound/SoundFileCheck.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

namespace ve::platform {

// Largest files read: effects are decoded whole, music streams from memory.
constexpr std::size_t kMaxEffectBytes = 16u << 20;
constexpr std::size_t kMaxMusicBytes = 64u << 20;

namespace {

class MixerSoundPlayer final : public SoundPlayer {
public:
    MixerSoundPlayer()
    {
        std::string why;
        m_sdl = sdlApi(&why);
        if (!m_sdl) {
            std::fprintf(stderr, "velm: no sound: %s\n", why.c_str());
            return;
        }
        if (m_sdl->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "velm: no sound: %s\n", m_sdl->SDL_GetError());
            return;
        }
        // The mixer pulls in a dozen decoder libraries: it is loaded only once a device opens.
        if (!deviceOpens()) {
            std::fprintf(stderr, "velm: no sound: %s\n", m_sdl->SDL_GetError());
            m_sdl->SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        m_mix = mixerApi(&why);
        if (!m_mix) {
            std::fprintf(stderr, "velm: no sound: %s\n", why.c_str());
            m_sdl->SDL_QuitSubSystem(SDL_INIT_AUDIO);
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
        freeMusic();
        for (auto& entry : m_effects) m_mix->Mix_FreeChunk(entry.second);
        m_mix->Mix_CloseAudio();
        m_mix->Mix_Quit();
        m_sdl->SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void playBackgroundMusic(const std::string& path, bool loop) override
    {
        if (!m_open) return;
        m_mix->Mix_HaltMusic();
        freeMusic();
        if (path.empty()) return;
        SoundKind kind = SoundKind::Wav;
        if (!readChecked(path, kMaxMusicBytes, m_musicBytes, kind)) return;
        // The music streams from these bytes while it plays. The stream is closed here, after
        // the music, whatever the load did.
        m_musicStream = m_sdl->SDL_RWFromConstMem(m_musicBytes.data(), static_cast<int>(m_musicBytes.size()));
        if (!m_musicStream) {
            freeMusic();
            return;
        }
        m_music = m_mix->Mix_LoadMUSType_RW(m_musicStream, musicType(kind), 0);
        if (!m_music) {
            report(path, m_sdl->SDL_GetError());
            freeMusic();
            return;
        }
        m_mix->Mix_PlayMusic(m_music, loop ? -1 : 1);
    }
    void stopBackgroundMusic(bool releaseData) override
    {
        if (!m_open) return;
        m_mix->Mix_HaltMusic();
        if (releaseData) freeMusic();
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
    // The device the mixer will ask for, opened and closed again.
    bool deviceOpens()
    {
        SDL_AudioSpec wanted{};
        wanted.freq = 44100;
        wanted.format = MIX_DEFAULT_FORMAT;
        wanted.channels = 2;
        wanted.samples = 2048;
        const SDL_AudioDeviceID device = m_sdl->SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (device == 0) return false;
        m_sdl->SDL_CloseAudioDevice(device);
        return true;
    }

    // Loaded once per path and kept until the player ends.
    Mix_Chunk* effect(const std::string& path)
    {
        if (!m_open || path.empty()) return nullptr;
        Mix_Chunk*& chunk = m_effects[path];
        if (!chunk) chunk = load(path);
        return chunk;
    }

    // Effects are decoded whole: only a checked file reaches the decoder.
    Mix_Chunk* load(const std::string& path)
    {
        std::vector<std::uint8_t> bytes;
        SoundKind kind = SoundKind::Wav;
        if (!readChecked(path, kMaxEffectBytes, bytes, kind)) return nullptr;
        SDL_RWops* memory = m_sdl->SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        if (!memory) return nullptr;
        // Closed here whatever the load did: the mixer leaves it open when it refuses some files.
        Mix_Chunk* chunk = m_mix->Mix_LoadWAV_RW(memory, 0);
        m_sdl->SDL_RWclose(memory);
        if (!chunk) report(path, m_sdl->SDL_GetError());
        return chunk;
    }
    // The file's bytes when it is a sound file the mixer may decode; said once per file when not.
    bool readChecked(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes, SoundKind& kind)
    {
        std::string error;
        if (!readFile(path, bytes, error, maxBytes)) {
            report(path, error);
            return false;
        }
        const bool cut = clampRiffChunks(bytes);
        if (!checkSoundFile(bytes, kind, error)) {
            report(path, error);
            bytes.clear();
            return false;
        }
        if (cut) report(path, "a chunk of the WAV file runs past its end; what it holds is played");
        return true;
    }
    static Mix_MusicType musicType(SoundKind kind)
    {
        switch (kind) {
        case SoundKind::OggVorbis: return MUS_OGG;
        case SoundKind::Mp3: return MUS_MP3;
        case SoundKind::Wav: break;
        }
        return MUS_WAV;
    }
    void freeMusic()
    {
        if (m_music) m_mix->Mix_FreeMusic(m_music);
        if (m_musicStream) m_sdl->SDL_RWclose(m_musicStream);
        m_music = nullptr;
        m_musicStream = nullptr;
        m_musicBytes.clear();
    }
    // Said once per file.
    void report(const std::string& path, const std::string& why)
    {
        if (m_refused.size() < 64 && m_refused.insert(path).second)
            std::fprintf(stderr, "velm: sound %s not loaded: %s\n", path.c_str(), why.c_str());
    }

    const SdlApi* m_sdl = nullptr;
    const MixerApi* m_mix = nullptr;
    std::set<std::string> m_refused;
    bool m_open = false;  // both libraries loaded and the audio device open
    Mix_Music* m_music = nullptr;
    SDL_RWops* m_musicStream = nullptr;       // over m_musicBytes, what m_music plays
    std::vector<std::uint8_t> m_musicBytes;
    std::map<std::string, Mix_Chunk*> m_effects;
};

}  // namespace

std::unique_ptr<SoundPlayer> createMixerSoundPlayer() { return std::make_unique<MixerSoundPlayer>(); }

void releaseSoundThreadData()
{
    if (const SdlApi* sdl = sdlApi()) sdl->SDL_TLSCleanup();
}

}  // namespace ve::platform
