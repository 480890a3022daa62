#pragma once
// The main menu: key and stamina counters, one start button per level pack, the pack-unlock
// dialog, the key video, the sound switch, the home-screen shortcut and the consent panel.
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "game/services/rewardCallback_Delegate.h"

class mainUI : public eng::Component {
  public:
    // Scene references, set when the menu is built.
    eng::Handle ysxy;
    eng::Handle keyTop;
    eng::Handle addDeskBtn;
    eng::Handle voiceBtn;
    eng::Handle powerTop;
    eng::Handle unLockFrame;
    eng::Ref<eng::UiText> tipF;

    void awake() override;
    void start() override;
    void update() override;

    void showMainUI();
    void hiedMainUI();
    void startGame();
    void startBeeGame();
    void startHeadGame();
    void showUnLockFrame();
    void hideUnlockFrame();
    void videoUnlcokCheckType();
    void videoGetKey();
    void changeVoice();
    void showVoiceLogo();
    void AddDeskTop();
    void showAddDeskBtnPo();
    void showLogTip(const std::string& msg);
    void AgreeBtnClick();
    void DisAgreeBtnClick();

    /// The countdown as the menu writes it: minutes, then two-digit seconds (185 -> "3:05").
    static std::string countdownText(int seconds);

  private:
    void startPack(int pack);
    // The key video's reward: one callback serves every request.
    rewardCallback_Delegate keyReward_;
};
