// Audio: sources driven through the silent backend (SDL's dummy driver) as the game and the
// headless runs meet it, the same sources on a real mixer (SDL's disk driver), the file reader
// the silent backend times clips with, and the clips we ship.
#include "engine/audio/audio.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/sound_file.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

namespace fs = std::filesystem;
using eng::AudioClip;
using eng::AudioSource;
using eng::ClipPtr;
using eng::Log;

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kClose = 1e-6;

// A fresh folder per test: ctest runs tests as parallel processes, hence the pid.
fs::path freshDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    fs::path dir = fs::temp_directory_path() / ("buzz-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A quiet tone of the given length, faded in and out so that a real device plays no click.
std::string writeTone(const fs::path& dir, const std::string& name, double seconds,
                      int rate = 22050) {
    std::vector<float> s(static_cast<size_t>(std::lround(seconds * rate)));
    for (size_t i = 0; i < s.size(); ++i) {
        double fade = std::min({1.0, i / 200.0, (s.size() - i) / 200.0});
        s[i] = static_cast<float>(0.2 * fade * std::sin(6.2831853 * 440.0 * i / rate));
    }
    std::string path = (dir / name).string();
    EXPECT_TRUE(eng::soundfile::writeWavMono16(path, rate, s)) << path;
    return path;
}

size_t errorLines() {
    auto lines = Log::lines();
    return static_cast<size_t>(
        std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l.error; }));
}

// An engine with one object to hang sources on, and a folder to write clips into.
class AudioFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = freshDir();
        Log::clear();
        engine_ = std::make_unique<eng::Engine>();
        speaker_ = engine_->create("speaker");
    }
    void TearDown() override {
        engine_.reset();  // sources give their channels back before the device goes
        eng::audio::close();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    ClipPtr clipOf(double seconds) {
        std::string name = "tone" + std::to_string(clips_++) + ".wav";
        return AudioClip::load(writeTone(dir_, name, seconds));
    }
    AudioSource& source(ClipPtr clip, bool loop = false, float volume = 1.0f) {
        auto& s = speaker_->add<AudioSource>();
        s.clip = std::move(clip);
        s.loop = loop;
        s.volume = volume;
        return s;
    }
    void run(double seconds) {
        for (long i = std::lround(seconds * 60); i > 0; --i) engine_->frame(kFrame);
    }

    fs::path dir_;
    std::unique_ptr<eng::Engine> engine_;
    eng::Object* speaker_ = nullptr;
    int clips_ = 0;
};

class SilentAudio : public AudioFixture {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        AudioFixture::SetUp();
        ASSERT_FALSE(eng::audio::open());
    }
};

TEST_F(SilentAudio, DummyDriverMeansNoDeviceAndNoError) {
    EXPECT_FALSE(eng::audio::hasDevice());
    EXPECT_EQ(eng::audio::channelCount(), 0);
    ClipPtr clip = clipOf(0.5);
    EXPECT_EQ(clip->chunk(), nullptr);
    EXPECT_NEAR(clip->lengthSeconds(), 0.5, kClose);
    source(clip).play();
    EXPECT_EQ(errorLines(), 0u) << "no device is a normal way to run, not a fault";
}

TEST_F(SilentAudio, StateFollowsPlayStopLoopAndVolume) {
    ClipPtr clip = clipOf(2.0);
    AudioSource& s = source(clip, true, 0.25f);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.playedSeconds(), 0.0);

    s.play();
    EXPECT_TRUE(s.isPlaying());
    run(0.5);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.playedSeconds(), 0.5, 1e-4);
    EXPECT_EQ(s.clip, clip);
    EXPECT_FLOAT_EQ(s.volume, 0.25f);
    EXPECT_TRUE(s.loop);

    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.playedSeconds(), 0.0);
    run(3.0);
    EXPECT_FALSE(s.isPlaying()) << "a stopped looping source must stay stopped";

    s.play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.playedSeconds(), 0.0, kClose);
}

TEST_F(SilentAudio, OneShotEndsAfterItsLengthInGameTime) {
    for (double length : {0.06, 0.5, 1.25, 2.0}) {
        SCOPED_TRACE(length);
        AudioSource& s = source(clipOf(length));
        double started = engine_->time();
        s.play();
        int frames = 0;
        while (s.isPlaying() && frames < 600) {
            engine_->frame(kFrame);
            ++frames;
        }
        double lasted = engine_->time() - started;
        EXPECT_GE(lasted, length - kClose);
        EXPECT_LE(lasted, length + kFrame + kClose) << "played past its end";
        EXPECT_EQ(s.playedSeconds(), 0.0);
    }
}

TEST_F(SilentAudio, LoopKeepsPlayingUntilStopped) {
    AudioSource& s = source(clipOf(0.25), true);
    s.play();
    run(3.0);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.playedSeconds(), 3.0, 1e-4);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(SilentAudio, PlayWhilePlayingRestartsWithTheNewClip) {
    ClipPtr longer = clipOf(1.0), shorter = clipOf(0.5);
    AudioSource& s = source(longer);
    s.play();
    run(0.6);
    EXPECT_NEAR(s.playedSeconds(), 0.6, 1e-4);

    s.clip = shorter;
    s.play();
    EXPECT_NEAR(s.playedSeconds(), 0.0, kClose);
    run(0.45);  // past where the first clip would have ended, not yet where the second does
    EXPECT_TRUE(s.isPlaying());
    run(0.1);
    EXPECT_FALSE(s.isPlaying()) << "the restart must time the new clip, not the old one";

    // A change of clip alone does not touch the voice that plays.
    s.clip = longer;
    s.play();
    s.clip = shorter;
    run(0.75);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(SilentAudio, LoopChangesTakeEffectOnRefresh) {
    AudioSource& looped = source(clipOf(0.5), true);
    looped.play();
    run(1.2);
    looped.loop = false;
    EXPECT_TRUE(looped.isPlaying());
    looped.refresh();  // 0.2 s into the third pass: that pass ends at 1.5 s
    run(0.25);
    EXPECT_TRUE(looped.isPlaying());
    run(0.1);
    EXPECT_FALSE(looped.isPlaying());

    // A finished voice is not brought back by switching the loop on.
    looped.loop = true;
    EXPECT_FALSE(looped.isPlaying());
    looped.refresh();
    EXPECT_FALSE(looped.isPlaying());

    AudioSource& once = source(clipOf(0.5));
    once.play();
    run(0.2);
    once.loop = true;
    once.refresh();
    run(2.0);
    EXPECT_TRUE(once.isPlaying());
}

TEST_F(SilentAudio, UnreadableFilesLogAnErrorAndPlaySilently) {
    std::ofstream(dir_ / "notes.wav") << "this is not a sound";
    for (const char* file : {"missing.wav", "notes.wav"}) {
        SCOPED_TRACE(file);
        Log::clear();
        std::string path = (dir_ / file).string();
        ClipPtr clip = AudioClip::load(path);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->lengthSeconds(), 0.0);
        EXPECT_EQ(clip->name(), fs::path(file).stem().string());
        ASSERT_EQ(errorLines(), 1u);
        EXPECT_TRUE(Log::contains(path));

        AudioSource& once = source(clip);
        once.play();
        engine_->frame(kFrame);
        EXPECT_FALSE(once.isPlaying());
        AudioSource& looped = source(clip, true);
        looped.play();
        run(1.0);
        EXPECT_TRUE(looped.isPlaying()) << "a silent loop keeps its state like any other";
        looped.stop();
        EXPECT_FALSE(looped.isPlaying());
    }
}

TEST_F(SilentAudio, ClipsAreLoadedOncePerPath) {
    std::string a = writeTone(dir_, "a.wav", 0.3), b = writeTone(dir_, "b.wav", 0.7, 44100);
    ClipPtr first = AudioClip::load(a);
    EXPECT_EQ(AudioClip::load(a), first);
    ClipPtr other = AudioClip::load(b);
    EXPECT_NE(other, first);
    EXPECT_EQ(first->name(), "a");
    EXPECT_EQ(other->path(), b);
    EXPECT_NEAR(other->lengthSeconds(), 0.7, kClose);
}

// The same sources on SDL's disk driver: a real mixer whose output goes to a file.
class MixerAudio : public AudioFixture {
  protected:
    void SetUp() override {
        AudioFixture::SetUp();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (dir_ / "out.raw").c_str(), 1);
        if (!eng::audio::open()) GTEST_SKIP() << "SDL has no disk audio driver here";
    }
    // The volume of every channel that plays, in channel order.
    static std::vector<int> playingVolumes() {
        std::vector<int> out;
        for (int ch = 0; ch < eng::audio::channelCount(); ++ch)
            if (Mix_Playing(ch)) out.push_back(Mix_Volume(ch, -1));
        return out;
    }
};

TEST_F(MixerAudio, EachSourcePlaysOnItsOwnChannel) {
    ASSERT_TRUE(eng::audio::hasDevice());
    ClipPtr clip = clipOf(2.0);
    ASSERT_NE(clip->chunk(), nullptr);
    AudioSource& quiet = source(clip, true, 0.25f);
    AudioSource& loud = source(clip, true, 1.0f);
    quiet.play();
    loud.play();
    EXPECT_EQ(Mix_Playing(-1), 2);
    std::vector<int> volumes = playingVolumes();
    std::sort(volumes.begin(), volumes.end());
    EXPECT_EQ(volumes, (std::vector<int>{MIX_MAX_VOLUME / 4, MIX_MAX_VOLUME}));

    loud.play();  // a restart keeps to the source's own channel
    EXPECT_EQ(Mix_Playing(-1), 2);
    quiet.volume = 0.5f;
    quiet.refresh();
    volumes = playingVolumes();
    std::sort(volumes.begin(), volumes.end());
    EXPECT_EQ(volumes, (std::vector<int>{MIX_MAX_VOLUME / 2, MIX_MAX_VOLUME}));

    quiet.stop();
    EXPECT_EQ(playingVolumes(), std::vector<int>{MIX_MAX_VOLUME});
    engine_->destroy(speaker_);
    engine_->frame(kFrame);
    EXPECT_EQ(Mix_Playing(-1), 0) << "a destroyed source must not keep sounding";
}

TEST_F(MixerAudio, PlayingStateIsGameTimeAsWithoutDevice) {
    AudioSource& s = source(clipOf(0.5));
    s.play();
    EXPECT_EQ(Mix_Playing(-1), 1);
    run(0.6);  // no real time passes: the mixer may still play, the game says it is over
    EXPECT_FALSE(s.isPlaying());
}

// The mixer plays in real time: wait for it (boundedly), running frames as the game would.
bool frameUntil(eng::Engine& e, const std::function<bool()>& done, double realSeconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        e.frame(kFrame);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST_F(MixerAudio, LoopSwitchedOnAsItStartsLoopsOnTheMixer) {
    AudioSource& s = source(clipOf(0.1));
    s.play();
    s.loop = true;
    s.refresh();
    // No frame runs, so only the mixer itself can keep the voice going.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(MixerAudio, LoopSwitchesReachTheMixer) {
    AudioSource& s = source(clipOf(0.1));
    s.play();
    engine_->frame(kFrame);
    s.loop = true;
    s.refresh();
    // Several passes later the voice must still sound. The mixer cannot add loops to a voice
    // that plays, so the next pass starts on the frame after one ends: look right after a frame.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < until) {
        engine_->frame(kFrame);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    engine_->frame(kFrame);
    EXPECT_EQ(Mix_Playing(-1), 1) << "no pass followed the one playing when the loop came on";

    s.loop = false;
    s.refresh();
    EXPECT_TRUE(frameUntil(
        *engine_, [] { return Mix_Playing(-1) == 0; }, 3.0))
        << "a loop switched off must end with its pass";
}

TEST_F(MixerAudio, MoreSourcesThanChannelsStillEachGetOne) {
    ClipPtr clip = clipOf(1.0);
    const int count = eng::audio::channelCount() + 8;
    for (int i = 0; i < count; ++i) source(clip, true).play();
    EXPECT_GE(eng::audio::channelCount(), count);
    EXPECT_EQ(Mix_Playing(-1), count);
}

TEST_F(MixerAudio, SilentClipTakesNoChannel) {
    Log::clear();
    AudioSource& s = source(AudioClip::load((dir_ / "gone.wav").string()), true);
    s.play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(errorLines(), 1u);
}

TEST_F(MixerAudio, ClosingFallsBackToTheSilentBackend) {
    ClipPtr clip = clipOf(1.0);
    AudioSource& s = source(clip, true, 0.5f);
    s.play();
    eng::audio::close();
    EXPECT_FALSE(eng::audio::hasDevice());
    EXPECT_EQ(clip->chunk(), nullptr);
    EXPECT_TRUE(s.isPlaying());
    run(0.5);
    s.stop();
    EXPECT_FALSE(s.isPlaying());

    ASSERT_TRUE(eng::audio::open());
    s.play();  // the clip is decoded again for the new device
    EXPECT_NE(clip->chunk(), nullptr);
    EXPECT_EQ(playingVolumes(), std::vector<int>{MIX_MAX_VOLUME / 2});
}

}  // namespace
