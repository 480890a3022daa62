#pragma once
// Audio clips and sources over SDL2_mixer. With no audio device a silent backend keeps the same
// state (clip, volume, loop, playing) so the game behaves the same everywhere: whether a voice
// still plays is always decided by game time and the clip's length, never by the device.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/object.h"

namespace eng {

struct AudioDevice;

class AudioClip {
  public:
    /// Loads a WAV or OGG file once per path; a clip that failed to load has length 0, plays
    /// silently and logs an error.
    static std::shared_ptr<AudioClip> load(const std::string& path);
    /// The file name without folder and extension ("btn" for "sounds/btn.wav").
    const std::string& name() const { return name_; }
    /// The path the clip was loaded from.
    const std::string& path() const { return path_; }
    /// Length of one pass, seconds (0 when the file could not be read).
    double lengthSeconds() const { return length_; }
    /// The Mix_Chunk while a device is open and the samples could be decoded, else null.
    void* chunk() const { return chunk_; }
    /// Frees the decoded samples.
    ~AudioClip();

  private:
    friend struct AudioDevice;
    std::string name_;
    std::string path_;
    double length_ = 0;
    void* chunk_ = nullptr;     // Mix_Chunk when a device is open
    bool chunkFailed_ = false;  // decoding failed once: don't retry (and log) on every play
};
using ClipPtr = std::shared_ptr<AudioClip>;

/// One playing voice on an object: the clip, volume 0..1, looping, play and stop.
class AudioSource : public Component {
  public:
    AudioSource() = default;
    /// Gives the mixer channel back even when the source was never awoken.
    ~AudioSource() override;

    ClipPtr clip;
    float volume = 1.0f;
    bool loop = false;
    /// Starts `clip` from the beginning (restarts it, with the current clip, when playing).
    void play();
    /// Silences the voice; isPlaying() is false until the next play().
    void stop();
    /// True while the clip plays: a looping clip until stopped, otherwise until its length ran out.
    bool isPlaying() const;
    /// Applies a changed `loop` or `volume` to the voice already playing (switching the loop off
    /// lets the current pass finish).
    void refresh();
    /// Seconds of game time since the last play while the voice plays; 0 when it does not.
    double playedSeconds() const;
    /// Starts the next pass on the mixer when the loop was switched on during a single pass.
    void update() override;
    /// Silences the voice and gives its mixer channel back.
    void onDestroy() override;

  private:
    friend struct AudioDevice;
    double now() const;

    ClipPtr voice_;            // the clip the voice was started with
    int channel_ = -1;         // the mixer channel this source owns, once it played on a device
    uint32_t channelGen_ = 0;  // the device opening the channel belongs to
    bool playing_ = false;
    bool looping_ = false;  // the loop setting the voice was started or refreshed with
    double startedAt_ = 0;
    double endsAt_ = 0;  // game time the last pass ends when not looping
};

namespace audio {
/// Opens the audio device; false (and the silent backend) when there is none.
bool open();
/// Stops every voice and closes the device; sources fall back to the silent backend.
void close();
/// True when a real device is open.
bool hasDevice();
/// Mixer channels allocated while a device is open (grows when sources outnumber them).
int channelCount();
}  // namespace audio

}  // namespace eng
