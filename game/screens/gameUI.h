#pragma once
// The in-game HUD: level number, next-level button, hint buttons, goal labels, the drawing
// guide and the result pictures. The round tells it what to show; it knows nothing of the round
// beyond the level number and whether the level holds a bone.
#include "engine/core/engine.h"
#include "game/services/rewardCallback_Delegate.h"

namespace eng {
class CanvasGroup;
class UiText;
}  // namespace eng

class gameUI : public eng::Component {
  public:
    /// First child: the marker for "going on from here costs a video".
    eng::Handle nextBtn;
    eng::Ref<eng::UiText> checkLabel;
    eng::Handle tipBtn0;
    eng::Handle tipBtn1;
    /// First child the win picture (filled in), second the lose picture.
    eng::Handle resoulFrame;
    /// Second child is the hand.
    eng::Handle guideFrame;
    /// Goal of a saving level, of a bone level, of the bee pack.
    eng::Handle aimLabelFrame;

    void start() override;
    void showGameUI();
    void hideGameUI();
    void hiedGameUI();
    void showTipButton(bool isShow);
    void showResoulPIc(bool isWin, bool isFresh);
    void showGuideFrame();
    void runGuideHand();
    void hideGuideFrame();
    void keyShowTip();
    void videoShowTip();

  private:
    eng::CanvasGroup* group() const;
    rewardCallback_Delegate videoCallBack_;
};
