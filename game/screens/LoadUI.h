#pragma once
// The loading scene's behaviour: it reads the progress store, builds the main scene in the
// background while the bar fills one percent a frame, and lets the main scene take over once the
// bar is full, whatever the player did with the privacy-terms panel lying over it.
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/routine.h"

class LoadUI : public eng::Component {
  public:
    // Scene references, set when the scene is built and never replaced.
    eng::Handle prograss;
    eng::Handle ysxy;

    // The loading routine's state: the percentage shown and the one it moves toward.
    int uiProGrass = 0;
    int aimProGrass = 0;

    void awake() override;
    void start() override;

    void AgreeBtnClick();
    void DisAgreeBtnClick();
    void setProGrass(int grass);

    /// The background load of the main scene; null before the routine started it.
    const std::shared_ptr<eng::SceneLoad>& sceneLoad() const { return load_; }

  private:
    eng::Routine loginScene();
    std::shared_ptr<eng::SceneLoad> load_;
};
