#pragma once
// The stamina dialog: each watched rewarded video raises the stamina tier by one and grants
// stamina (tier 3 is unlimited). After the reward it runs the follow-up its opener left, or,
// when the player refuses, the opener's close follow-up.
#include "engine/core/engine.h"
#include "game/services/rewardCallback_Delegate.h"

class powerUI : public eng::Component {
  public:
    // Scene references, set when the dialog is built.
    /// Three tier marks; the first child of each is its reached mark.
    eng::Handle lvFrame;
    /// The reward popup, one child per tier.
    eng::Handle rewordFrame;
    /// The progress bar, moved along x.
    eng::Handle prograss;
    /// Run once when the player refuses; written by the stamina gate.
    rewardCallback_Delegate closeCallBack;
    /// Run once after a video raised the tier; written by the stamina gate.
    rewardCallback_Delegate getCallBack;
    eng::Handle videoBtn;

    void start() override;
    void showPowerUI();
    void showLvState();
    void videoGet();
    void showReword();
    void closePowerUI();
    void noClick();

    /// The bar's anchored x for a tier; false for a tier outside 0..3.
    static bool barPosition(int tier, float& x);

  private:
    void videoReward();
};
