// Music, effects and button feedback as the player meets them.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "game/audio/breathBtn.h"
#include "game/audio/btnSoundPlay.h"
#include "game/audio/soundManager.h"
#include "game/core/DataManager.h"
#include "tests/support/game_fixture.h"

namespace {

// Boots the game through the fixture and checks what a player would hear by reading the music and
// effects sources after calls to the static functions of soundManager. The saved "voice" setting
// and DataManager::voice decide whether sound starts, so tests change them before the call they
// check. Button tests add the components to new objects and read the object's scale and the shared
// effects source. Time moves only through run and frames, and the accessors dereference the
// manager's instance, so boot has to succeed first.
class SoundTest : public GameFixture {
protected:
    soundManager& sm() { return *soundManager::Instance.get(); }
    eng::AudioSource& music() { return *sm().musicSource.get(); }
    eng::AudioSource& effects() { return *sm().UISource.get(); }
};

TEST_F(SoundTest, MainMusicLoopsFromTheStartWithSoundOn) {
    ASSERT_TRUE(boot());
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(music().clip, sm().mainBgm);
    EXPECT_TRUE(music().loop);
    EXPECT_FLOAT_EQ(music().volume, 0.5f);
}

TEST_F(SoundTest, SoundOffAtStartKeepsMusicStopped) {
    // The setting goes into the store before start-up, because the music would otherwise begin
    // during boot.
    ASSERT_TRUE(boot({.prepareStore = [] { eng::prefs().setInt("voice", 0); }}));
    EXPECT_FALSE(music().isPlaying());
    soundManager::btnSound();
    EXPECT_FALSE(effects().isPlaying());
}

TEST_F(SoundTest, SwitchingOffStopsAndOnRestartsTheMainMusicFromTheBeginning) {
    ASSERT_TRUE(boot());
    // The argument picks the clip: false selects the battle music, true the main one.
    soundManager::playMainBgm(false);
    EXPECT_EQ(music().clip, sm().battleBgm);
    run(2);
    DataManager::voice = false;
    soundManager::playMainBgm(DataManager::voice);
    EXPECT_FALSE(music().isPlaying());
    DataManager::voice = true;
    soundManager::playMainBgm(DataManager::voice);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(music().clip, sm().mainBgm);
    // The two seconds run above would show up here if the source resumed instead of starting
    // again.
    EXPECT_LT(music().playedSeconds(), 0.05);
}

TEST_F(SoundTest, AWinSoundCutsOffAClick) {
    ASSERT_TRUE(boot());
    soundManager::btnSound();
    EXPECT_EQ(effects().clip, sm().btn);
    // Both sounds share one source, so the later clip replaces the click instead of mixing with
    // it.
    soundManager::playSound(sm().win_Sound);
    EXPECT_EQ(effects().clip, sm().win_Sound);
    EXPECT_TRUE(effects().isPlaying());
}

TEST_F(SoundTest, PlaySoundOverloadsSetVolumeAndLoop) {
    ASSERT_TRUE(boot());
    eng::AudioSource& src = engine().create("src")->add<eng::AudioSource>();
    soundManager::playSound(sm().line_Sound, &src, 0.3f, true);
    EXPECT_TRUE(src.loop);
    EXPECT_FLOAT_EQ(src.volume, 0.3f);
    soundManager::playSound(sm().stick_Sound, &src, 0.7f);
    // The overload without a loop argument keeps the value set by the call before it.
    EXPECT_TRUE(src.loop);  // unchanged
    soundManager::playSound(sm().stick_Sound, &src);
    // Without a volume argument the source goes back to full volume, not to the 0.7 used last.
    EXPECT_FLOAT_EQ(src.volume, 1.0f);
    DataManager::voice = false;
    // Stopped by hand, so that a playing source afterwards could only come from the next call.
    // With sound off that call leaves even the clip alone.
    src.stop();
    soundManager::playSound(sm().win_Sound, &src, 0.5f, false);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(src.clip, sm().stick_Sound);
}

TEST_F(SoundTest, SecondManagerRemovesItselfAndLeavesTheMusic) {
    ASSERT_TRUE(boot());
    run(1);
    double played = music().playedSeconds();
    eng::Object* extra = engine().create("soundManager2");
    extra->add<soundManager>();
    // The handle is taken while the object still exists; after the frame it resolves to null,
    // whereas the raw pointer would dangle.
    eng::Handle h = extra->handle();
    frames(1);
    EXPECT_EQ(engine().resolve(h), nullptr);
    EXPECT_GT(music().playedSeconds(), played);  // not restarted
}

TEST_F(SoundTest, ButtonsClickAndSqueezeOnlyWhenAsked) {
    ASSERT_TRUE(boot());
    for (bool squeeze : {true, false}) {
        eng::Object* o = engine().create(squeeze ? "squeeze" : "plain");
        auto& b = o->add<eng::Button>();
        o->add<btnSoundPlay>().scaleChange = squeeze;
        // The effects source is shared by both rounds, so the click of the first must not count
        // for the second.
        effects().stop();
        b.pointerDown();
        EXPECT_FLOAT_EQ(o->localScale().x, squeeze ? 0.9f : 1.0f);
        b.pointerUp();
        EXPECT_FLOAT_EQ(o->localScale().x, 1.0f);
        b.click();
        EXPECT_TRUE(effects().isPlaying());
        EXPECT_EQ(effects().clip, sm().btn);
    }
}

TEST_F(SoundTest, BreathingButtonPulsesEveryHalfSecond) {
    ASSERT_TRUE(boot());
    eng::Object* o = engine().create("pulse");
    o->add<breathBtn>();
    frames(12);  // 0.2 s: at the top of the pulse
    EXPECT_NEAR(o->localScale().x, 1.1f, 1e-3);
    frames(12);  // 0.4 s: back
    EXPECT_NEAR(o->localScale().x, 1.0f, 1e-3);
    // Six frames complete the 30-frame period and twelve more climb again, which puts the check at
    // frame 42, or 0.7 s.
    frames(6 + 12);  // 0.5 s rest ends, then the next top
    EXPECT_NEAR(o->localScale().x, 1.1f, 1e-3);
}

}  // namespace
