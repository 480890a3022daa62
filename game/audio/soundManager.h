#pragma once
// Every piece of music and every effect goes through the one registered sound manager. Nothing
// starts while the player has switched sound off.
#include "engine/audio/audio.h"
#include "engine/core/engine.h"

class soundManager : public eng::Component {
public:
    static eng::Ref<soundManager> Instance;

    eng::Ref<eng::AudioSource> UISource;
    eng::Ref<eng::AudioSource> musicSource;
    eng::ClipPtr mainBgm;
    eng::ClipPtr battleBgm;
    eng::ClipPtr btn;
    eng::ClipPtr stick_Sound;
    eng::ClipPtr lose_Sound;
    eng::ClipPtr win_Sound;
    eng::ClipPtr line_Sound;

    void awake() override;

    static void playMainBgm(bool isMian);
    static void closeMainBgm();
    static void btnSound();
    static void playSound(const eng::ClipPtr& clip, eng::AudioSource* souce, float v, bool loop);
    static void playSound(const eng::ClipPtr& clip, eng::AudioSource* souce, float v);
    static void playSound(const eng::ClipPtr& clip, eng::AudioSource* souce);
    static void playSound(const eng::ClipPtr& clip);
    static void closeSound();
};
