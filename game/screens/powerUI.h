#pragma once
// The stamina dialog: sells stamina tiers for rewarded videos and starts the waiting level.
#include "engine/core/engine.h"
#include "game/services/rewardCallback_Delegate.h"

class powerUI : public eng::Component {
public:
    rewardCallback_Delegate getCallBack;
    rewardCallback_Delegate closeCallBack;
    bool shown = false;

    void start() override;
    void showPowerUI();
    void hidePowerUI();
    /// Runs and empties the purchase follow-up.
    void runGetCallBack();
    /// Runs and empties the close follow-up (the dialog was refused).
    void closeBtnClick();
};
