#pragma once
// What the phone's activity would show, drawn over the whole game on a computer: the banner
// strip, the interstitial card with its close control, the rewarded video with its countdown,
// the toast of a tip and a short shake of the view for a vibration. It only reads the desktop
// activity's state, and answers it where the player closes something.
#include "engine/core/engine.h"

namespace eng {
class UiText;
namespace java {
class DesktopActivity;
}
}  // namespace eng

class ActivityOverlay : public eng::Component {
  public:
    /// Seconds a rewarded video plays in the window before it counts as watched.
    static constexpr double kVideoLength = 5.0;
    /// Seconds a tip stays on screen.
    static constexpr double kToastTime = 2.0;
    /// Seconds the view shakes after a vibration.
    static constexpr double kShakeTime = 0.3;

    eng::Handle banner;
    eng::Handle interstitial;
    eng::Handle rewarded;
    eng::Handle toast;
    eng::Ref<eng::UiText> countdown;
    eng::Ref<eng::UiText> toastText;

    void update() override;
    void onDestroy() override;
    /// The interstitial's close control.
    void closeInterstitial();
    /// The rewarded video's close control: a video closed early earns nothing.
    void closeRewarded();

    /// The seconds left of the playing rewarded video, whole and rounded up; 0 when none plays.
    int secondsLeft() const;
    /// The activity shown, or null when the game runs on another bridge.
    static eng::java::DesktopActivity* activity();

  private:
    void shake(double now, double since);
    eng::Handle shakenCamera_;
    eng::Vec3 cameraRest_{};
    bool shaking_ = false;
};

/// The overlay on a canvas of its own ("ActivityOverlay"), drawn after the game's interface.
void buildActivityOverlay();
