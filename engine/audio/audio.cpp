/*
 * Plays clips through SDL_mixer while game time alone decides whether a voice still runs. play()
 * records the start and end from the clip's length, then AudioDevice passes the samples to the
 * mixer if a device is open. A source claims a channel on its first audible play, keeps it across
 * stops, and gives it back in onDestroy() or its destructor. The taken() flags and g_generation
 * tie sources to the current opening of the device, so a channel number from before a close() is
 * ignored. A changed loop or volume reaches a running voice only through refresh() or a new
 * play().
 */
#include "engine/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include "engine/audio/sound_file.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace eng {
namespace {

constexpr int kChannels = 32;
constexpr int kRate = 44100;
// At 44100 frames a second, 1024 frames hold about 23 ms of sound.
constexpr int kBufferFrames = 1024;

// Plain globals, not function statics: clips freed during static destruction still read them.
bool g_open = false;
// Set only when open() started SDL's audio subsystem itself, so close() leaves one that was
// already running alone.
bool g_sdlOpenedHere = false;
uint32_t g_generation = 1;  // bumped on every open and close, so stale channels are noticed

// One flag per mixer channel, indexed by channel number; its size must follow each
// Mix_AllocateChannels() call.
std::vector<bool>& taken() {
    static std::vector<bool> v;
    return v;
}

// Clips stay loaded for the life of the process: sounds are few and small, and a voice can
// never outlive the chunk it plays.
std::map<std::string, ClipPtr>& cache() {
    static std::map<std::string, ClipPtr> m;
    return m;
}

// Maps 0..1 to the mixer's 0..128, so 0.5 becomes 64. NaN and infinities become 0, because clamp()
// passes NaN through and lround() has no defined result for it.
int mixVolume(float v) {
    float c = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
    return static_cast<int>(std::lround(c * MIX_MAX_VOLUME));
}

}  // namespace

// Everything that touches SDL_mixer for clips and sources.
struct AudioDevice {
    // Safe to call repeatedly: load() calls it, and start() calls it again so that a clip loaded
    // before open() gets its samples on its first play.
    static void loadChunk(AudioClip& clip) {
        if (!g_open || clip.chunk_ || clip.chunkFailed_ || clip.length_ <= 0) return;
        clip.chunk_ = Mix_LoadWAV(clip.path_.c_str());
        if (!clip.chunk_) {
            clip.chunkFailed_ = true;
            Log::error("Audio clip '" + clip.path_ + "' could not be decoded: " + Mix_GetError());
        }
    }

    static void freeChunk(AudioClip& clip) {
        // Mix_FreeChunk() is called only while the mixer is open. Clearing chunkFailed_ as well
        // allows a fresh decoding attempt after the next open().
        if (clip.chunk_ && g_open) Mix_FreeChunk(static_cast<Mix_Chunk*>(clip.chunk_));
        clip.chunk_ = nullptr;
        clip.chunkFailed_ = false;
    }

    // After a close() and open() the same number may belong to another source; comparing
    // generations stops this one from halting or changing that voice.
    static bool hasChannel(const AudioSource& s) {
        return g_open && s.channel_ >= 0 && s.channelGen_ == g_generation;
    }

    // Returns the source's own channel if it still holds one, otherwise the lowest free one. With
    // all 32 taken the table grows to 64 and channel 32 is handed out.
    static int claimChannel(AudioSource& s) {
        if (hasChannel(s)) return s.channel_;
        auto& used = taken();
        auto it = std::find(used.begin(), used.end(), false);
        if (it == used.end()) {
            // More voices than channels: double them rather than steal one that plays.
            int grown = std::max(kChannels, static_cast<int>(used.size()) * 2);
            Mix_AllocateChannels(grown);
            used.resize(static_cast<size_t>(grown), false);
            // resize() may move the flags, which makes the earlier iterator invalid, so search
            // again.
            it = std::find(used.begin(), used.end(), false);
        }
        *it = true;
        s.channel_ = static_cast<int>(it - used.begin());
        s.channelGen_ = g_generation;
        return s.channel_;
    }

    // May run twice for one source, from onDestroy() and then the destructor: the second call
    // finds channel_ at -1 and does nothing.
    static void releaseChannel(AudioSource& s) {
        if (hasChannel(s)) {
            Mix_HaltChannel(s.channel_);
            taken()[static_cast<size_t>(s.channel_)] = false;
        }
        s.channel_ = -1;
    }

    static void start(AudioSource& s, bool looping) {
        if (!g_open || !s.voice_) return;
        loadChunk(*s.voice_);
        auto* chunk = static_cast<Mix_Chunk*>(s.voice_->chunk_);
        // Leaving before claimChannel() means a clip without samples never takes up a channel.
        if (!chunk) return;
        int ch = claimChannel(s);
        // Set before playing, so the voice does not begin at the volume the channel last had.
        Mix_Volume(ch, mixVolume(s.volume));
        if (Mix_PlayChannel(ch, chunk, looping ? -1 : 0) < 0)
            Log::error("Audio clip '" + s.voice_->path_ + "' could not play: " + Mix_GetError());
    }

    static void halt(AudioSource& s) {
        if (hasChannel(s)) Mix_HaltChannel(s.channel_);
    }
};

AudioClip::~AudioClip() {
    AudioDevice::freeChunk(*this);
}

// Always returns a clip, never null. The cache key is the path as written, so two spellings of one
// file are loaded separately.
ClipPtr AudioClip::load(const std::string& path) {
    auto& clips = cache();
    if (auto it = clips.find(path); it != clips.end()) return it->second;
    auto clip = std::make_shared<AudioClip>();
    clip->path_ = path;
    clip->name_ = std::filesystem::path(path).stem().string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::error("Audio clip '" + path + "' not found: it will play silently");
        return clip;  // not kept: the file may be there on the next try
    }
    auto info = soundfile::readInfo(path);
    if (!info) {
        Log::error("Audio clip '" + path + "' is not a WAV or OGG file: it will play silently");
        return clip;
    }
    clip->length_ = info->seconds();
    // If decoding fails here the clip is still cached with its length, so it is silent but timed
    // as usual.
    AudioDevice::loadChunk(*clip);
    clips[path] = clip;
    return clip;
}

AudioSource::~AudioSource() {
    AudioDevice::releaseChannel(*this);
}

double AudioSource::now() const {
    return object().engine().time();
}

void AudioSource::play() {
    AudioDevice::halt(*this);
    // The voice keeps its own reference, so assigning another clip later does not affect the pass
    // that is running.
    voice_ = clip;
    playing_ = voice_ != nullptr;
    if (!playing_) return;
    looping_ = loop;
    startedAt_ = now();
    endsAt_ = startedAt_ + voice_->lengthSeconds();
    AudioDevice::start(*this, looping_);
}

void AudioSource::stop() {
    AudioDevice::halt(*this);
    playing_ = false;
    voice_.reset();
}

// A 2.5 s clip started at 10 counts as playing until just before 12.5. A clip of length 0 ends at
// once unless it loops.
bool AudioSource::isPlaying() const {
    return playing_ && (looping_ || now() < endsAt_);
}

double AudioSource::playedSeconds() const {
    return isPlaying() ? now() - startedAt_ : 0.0;
}

void AudioSource::refresh() {
    if (!isPlaying()) return;
    double t = now();
    bool hadChannel = AudioDevice::hasChannel(*this);
    if (looping_ && !loop) {
        double len = voice_->lengthSeconds();
        // For a 2 s loop started at 10 and switched off at 15, 1 s of the pass is done, so it ends
        // at 16 and the channel expires in 1000 ms.
        double into = len > 0 ? std::fmod(t - startedAt_, len) : 0.0;
        endsAt_ = t + (len - into);
        if (hadChannel) {
            // At least 1 ms, because 0 would remove the expiry and leave the channel looping.
            int ms = std::max(1, static_cast<int>(std::lround((endsAt_ - t) * 1000.0)));
            Mix_ExpireChannel(channel_, ms);
        }
    } else if (!looping_ && loop && hadChannel) {
        if (t == startedAt_) {
            // Switched on in the frame it started (play, then set the loop): nothing has been
            // heard yet, so start over as a loop.
            AudioDevice::start(*this, true);
        } else {
            // The mixer cannot add loops to a voice that plays: cancel any pending end, and
            // update() starts the next pass when this one runs out.
            Mix_ExpireChannel(channel_, 0);
        }
    }
    // Updated last, since the branches above compare the old setting with the new one.
    looping_ = loop;
    if (hadChannel) Mix_Volume(channel_, mixVolume(volume));
}

void AudioSource::update() {
    if (!looping_ || !playing_ || !AudioDevice::hasChannel(*this)) return;
    if (!Mix_Playing(channel_)) AudioDevice::start(*this, true);
}

void AudioSource::onDestroy() {
    stop();
    AudioDevice::releaseChannel(*this);
}

namespace audio {

bool open() {
    if (g_open) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::info(std::string("No audio device (") + SDL_GetError() + "): sounds are silent");
            return false;
        }
        g_sdlOpenedHere = true;
    }
    auto giveUp = [](const std::string& why) {
        if (g_sdlOpenedHere) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_sdlOpenedHere = false;
        Log::info("No audio device (" + why + "): sounds are silent");
        return false;
    };
    const char* driver = SDL_GetCurrentAudioDriver();
    // SDL's dummy driver plays nothing, so it is treated like a missing device.
    if (!driver || std::strcmp(driver, "dummy") == 0) return giveUp("dummy driver");
    Mix_Init(MIX_INIT_OGG);  // without it only OGG clips stay silent
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        // Copy the message first: the shutdown calls that follow may replace it.
        std::string why = Mix_GetError();
        Mix_Quit();
        return giveUp(why);
    }
    Mix_AllocateChannels(kChannels);
    taken().assign(kChannels, false);
    ++g_generation;
    g_open = true;
    return true;
}

void close() {
    if (!g_open) return;
    // Voices stop before their chunks are freed, and the chunks go before the mixer that must free
    // them closes.
    Mix_HaltChannel(-1);
    for (auto& [path, clip] : cache()) AudioDevice::freeChunk(*clip);
    Mix_CloseAudio();
    Mix_Quit();
    if (g_sdlOpenedHere) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_sdlOpenedHere = false;
    taken().clear();
    ++g_generation;
    g_open = false;
}

bool hasDevice() {
    return g_open;
}

int channelCount() {
    return g_open ? static_cast<int>(taken().size()) : 0;
}

}  // namespace audio
}  // namespace eng
