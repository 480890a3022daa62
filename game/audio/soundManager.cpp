/*
 * Plays music and interface sounds through two audio sources on one registered instance, and
 * starts nothing while DataManager::voice is off. The first awake registers itself, and a later
 * instance destroys its own object. The static functions that use these sources do nothing until
 * an instance exists; the playSound overloads taking a source work without one.
 */
#include "game/audio/soundManager.h"

#include "game/core/DataManager.h"

eng::Ref<soundManager> soundManager::Instance;

void soundManager::awake() {
    if (Instance && Instance.get() != this) {
        eng::engine().destroy(&object());
        return;
    }
    Instance = this;
    UISource = &object().add<eng::AudioSource>();
    musicSource = &object().add<eng::AudioSource>();
    // DataManager::loadData has to run before this: voice is false until then, and the call would
    // stop the music instead of starting it.
    playMainBgm(true);
}

void soundManager::playMainBgm(bool isMian) {
    soundManager* m = Instance.get();
    if (!m) return;
    eng::AudioSource* music = m->musicSource.get();
    if (!music) return;
    // With sound off the call also silences music that is already playing, so calling it after the
    // setting changes works in both directions.
    if (!DataManager::voice) {
        music->stop();
        return;
    }
    music->clip = isMian ? m->mainBgm : m->battleBgm;
    music->volume = 0.5f;
    music->loop = true;
    music->play();
}

void soundManager::closeMainBgm() {
    if (soundManager* m = Instance.get())
        if (eng::AudioSource* music = m->musicSource.get()) music->stop();
}

void soundManager::btnSound() {
    soundManager* m = Instance.get();
    if (!m || !DataManager::voice) return;
    if (eng::AudioSource* ui = m->UISource.get()) {
        // The click shares UISource with the one-argument playSound, so each replaces the clip the
        // other had set.
        ui->clip = m->btn;
        ui->play();
    }
}

void soundManager::playSound(const eng::ClipPtr& clip, eng::AudioSource* souce, float v,
                             bool loop) {
    if (!DataManager::voice || !souce) return;
    souce->clip = clip;
    souce->volume = v;
    souce->play();
    souce->loop = loop;
    souce->refresh();
}

// Leaves the source's loop flag as it was, unlike the overload with four arguments; a source that
// looped before still has the flag set.
void soundManager::playSound(const eng::ClipPtr& clip, eng::AudioSource* souce, float v) {
    if (!DataManager::voice || !souce) return;
    souce->clip = clip;
    souce->volume = v;
    souce->play();
}

void soundManager::playSound(const eng::ClipPtr& clip, eng::AudioSource* souce) {
    playSound(clip, souce, 1.0f);
}

void soundManager::playSound(const eng::ClipPtr& clip) {
    soundManager* m = Instance.get();
    if (!m || !DataManager::voice) return;
    if (eng::AudioSource* ui = m->UISource.get()) {
        ui->clip = clip;
        ui->play();
    }
}

void soundManager::closeSound() {}
