#pragma once
// The hint overlay: the solution picture of the level in play, from its pack's hint atlas.
// Drawing is blocked while it is open.
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/sprite_atlas.h"

namespace eng {
class CanvasGroup;
}

/// One pack's hint pictures, read from their art folder the first time a hint of that pack is
/// shown: a pack holds up to 84 screen-sized pictures, too many to keep from the start.
struct TipAtlas {
    /// The art folder ("tips/0"); the pictures are named by level number.
    std::string folder;
    /// Set once read (or set directly by the scene).
    std::optional<eng::SpriteAtlas> atlas;

    /// The atlas, read on first use; empty (with a log line) when the folder is missing.
    const eng::SpriteAtlas& get();
};

class TipUI : public eng::Component {
  public:
    /// The art folder of pack `checkType`'s hint pictures: "tips/0", "tips/1", "tips/2".
    static std::string tipFolder(int checkType);

    /// The object whose image shows the picture.
    eng::Handle tipPic;
    TipAtlas tipAtlas_dog{tipFolder(0), {}};
    TipAtlas tipAtlas_dog_bee{tipFolder(1), {}};
    TipAtlas tipAtlas_dog_had{tipFolder(2), {}};

    void start() override;
    void showTipUI();
    void hideTipUI();

  private:
    eng::CanvasGroup* group() const;
};
