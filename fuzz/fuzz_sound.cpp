// Arbitrary bytes as a sound file in the resources (a resource update can replace one), through
// the program's SDL2_mixer player on SDL's silent audio driver: loaded and played as an effect,
// which decodes it whole, and as background music. The first byte picks the file's extension
// (WAV, OGG or MP3); the player goes by the bytes alone. Each input gets a player of its own,
// since players keep every effect they loaded.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/ScratchFile.h"
#include "platform/sound/SoundPlayer.h"

// The mixer computes some buffer sizes from a file's header; for a hostile header the count
// overflows, and calloc answers null as it does in the program (the mixer then refuses the
// file). The sanitizer would stop at such a call instead; very large allocations still fail
// the run through libFuzzer's malloc limit. This target's alone: the test build's seed program,
// which holds every target, applies it only when it runs this one (fuzz/driver).
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ScratchFile wav("fuzz_sound", ".wav");
    static const ScratchFile ogg("fuzz_sound", ".ogg");
    static const ScratchFile mp3("fuzz_sound", ".mp3");
    if (size < 1 || size > (1u << 20)) return 0;
    const ScratchFile* files[] = {&wav, &ogg, &mp3};
    const ScratchFile& file = *files[data[0] % 3];
    if (!file.write(data + 1, size - 1)) return 0;

    std::unique_ptr<ve::platform::SoundPlayer> player = ve::platform::createMixerSoundPlayer();
    player->preloadEffect(file.path());
    player->playEffect(file.path(), false);
    player->playBackgroundMusic(file.path(), false);
    player->stopAllEffects();
    player->stopBackgroundMusic(true);
    return 0;
}
