#pragma once
// The win dialog: the level's title, the picture of the screen taken at the win, and next,
// back and share. Opening it records the win in the progress store.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/routine.h"
#include "engine/render/picture.h"
#include "engine/ui/rect.h"
#include "game/services/rewardCallback_Delegate.h"

namespace eng {
class CanvasGroup;
class UiText;
}  // namespace eng

class winUI : public eng::Component {
  public:
    /// Title n is the title of level n, in every pack.
    std::vector<std::string> winLabelGroup;
    /// Shows the screen picture; its parent's width sets the picture's scale.
    eng::Handle sharePic;
    eng::Handle nextBtn;
    eng::Handle BackBtn;
    eng::Ref<eng::UiText> winLabel;

    void start() override;
    void setShotPic();
    void showWinUI();
    void hideWinUI();
    void backMain();
    void nextCheck();
    void shareVideo();
    /// The screen pixels of `rect` (pixels, origin bottom left), opaque; null when nothing is
    /// drawn.
    eng::ImagePtr CaptureScreenshot2(const eng::Rect& rect);

    /// The latest screen picture; null before the first win that was drawn.
    const eng::PicturePtr& shotPicture() const { return shot_; }

  private:
    eng::Routine setScreemShot();
    eng::CanvasGroup* group() const;
    eng::ImagePtr shotImage_;
    eng::PicturePtr shot_;
    rewardCallback_Delegate shareCallBack_;
};
