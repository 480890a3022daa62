#pragma once
// Audio clips and sources over SDL2_mixer. With no audio device a silent backend keeps the same
// state (clip, volume, loop, playing) so the game behaves the same everywhere.
#include <memory>
#include <string>

#include "engine/core/object.h"

namespace eng {

class AudioClip {
public:
    /// Loads a WAV or OGG file; a clip that failed to load plays silently (and logs an error).
    static std::shared_ptr<AudioClip> load(const std::string& path);
    const std::string& name() const { return name_; }
    double lengthSeconds() const { return length_; }
    void* chunk() const { return chunk_; }
    ~AudioClip();

private:
    std::string name_;
    double length_ = 0;
    void* chunk_ = nullptr;  // Mix_Chunk when a device is open
};
using ClipPtr = std::shared_ptr<AudioClip>;

/// One playing voice on an object: the clip, volume 0..1, looping, play and stop.
class AudioSource : public Component {
public:
    ClipPtr clip;
    float volume = 1.0f;
    bool loop = false;
    /// Starts `clip` from the beginning (restarts it when already playing).
    void play();
    void stop();
    /// True while the clip plays: a looping clip until stopped, otherwise until its length ran out.
    bool isPlaying() const;
    /// Applies a changed `loop` or `volume` to the voice already playing.
    void refresh();
    void onDestroy() override;
    /// Seconds of game time since the last play (for tests of restarts).
    double playedSeconds() const;

private:
    int channel_ = -1;
    bool playing_ = false;
    double startedAt_ = 0;
};

namespace audio {
/// Opens the audio device; false (and the silent backend) when there is none.
bool open();
void close();
/// True when a real device is open.
bool hasDevice();
}  // namespace audio

}  // namespace eng
