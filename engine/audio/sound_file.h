#pragma once
// Reading sound files without an audio device: the format and length of WAV and OGG files (so
// the silent backend knows how long a clip lasts), WAV samples for checks, and a WAV writer for
// the clips we synthesise ourselves.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace eng::soundfile {

/// What a file's header says about its sound.
struct Info {
    int rate = 0;
    int channels = 0;
    int bitsPerSample = 0;  // 0 for compressed streams
    uint64_t frames = 0;    // samples per channel
    /// Length in seconds.
    double seconds() const { return rate > 0 ? static_cast<double>(frames) / rate : 0.0; }
};

/// Parses a RIFF/WAVE file held in memory; nullopt when it is not one we can time.
std::optional<Info> parseWav(std::span<const uint8_t> bytes);
/// Parses an Ogg Vorbis or Ogg Opus file held in memory; nullopt when it is neither.
std::optional<Info> parseOgg(std::span<const uint8_t> bytes);
/// Reads a file and parses it as WAV or OGG, by its first bytes; nullopt when unreadable.
std::optional<Info> readInfo(const std::string& path);

/// Samples of a PCM WAV file mixed down to one channel, in -1..1.
struct Mono {
    int rate = 0;
    std::vector<float> samples;
};

/// Decodes an integer (8, 16, 24, 32 bit) or float (32 bit) PCM WAV file to mono.
std::optional<Mono> readWavMono(const std::string& path);
/// Writes 16-bit mono PCM; samples outside -1..1 are clamped. False when the file can't be made.
bool writeWavMono16(const std::string& path, int rate, std::span<const float> samples);

}  // namespace eng::soundfile
