#pragma once
// The gate in front of the mixer's decoders. A sound file (an update can replace any) reaches
// SDL_mixer only as one of the three kinds the game ships, with a header whose numbers its
// decoders are known to handle: a WAV file's channels, rate, block alignment and sample size
// once made one decoder divide by zero. Left to itself the mixer also guesses the kind from
// the bytes and hands anything it does not recognise to its tracker-module decoder.
#include <cstdint>
#include <string>
#include <vector>

namespace ve::platform {

enum class SoundKind { Wav, OggVorbis, Mp3 };

// The limits a checked file keeps to (the mixer converts every file to its device's format,
// and these are what that conversion takes).
constexpr unsigned kMinSoundChannels = 1;
constexpr unsigned kMaxSoundChannels = 8;
constexpr std::uint32_t kMinSoundRate = 8000;
constexpr std::uint32_t kMaxSoundRate = 192000;

// True when `bytes` is a WAV (PCM of 8, 16, 24 or 32 bits, or 32-bit float), Ogg Vorbis or MP3
// file within those limits; `kind` then says which. A WAV file is rewritten to its format and
// data chunks alone, so the decoder reads nothing that was not checked. Otherwise false with
// `why` naming the fault.
bool checkSoundFile(std::vector<std::uint8_t>& bytes, SoundKind& kind, std::string& why);

// Cuts the first chunk of a RIFF (WAV) file that claims more bytes than follow it to what
// follows; true when one was cut. Other files are left alone.
bool clampRiffChunks(std::vector<std::uint8_t>& bytes);

}  // namespace ve::platform
