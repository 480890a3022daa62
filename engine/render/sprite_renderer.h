#pragma once
// A picture drawn in the world: a quad of `size` world units around its pivot, carried by its
// object's full world transform (position, rotation, scale; a negative scale mirrors it).
#include <array>

#include "engine/render/drawable.h"
#include "engine/render/picture.h"

namespace eng {

enum class Pivot { Center, BottomLeft };
enum class MaskInteraction { None, VisibleInsideMask };

class SpriteRenderer : public Drawable {
  public:
    PicturePtr picture;
    /// Width and height in world units (before the object's scale).
    Vec2 size{1, 1};
    Pivot pivot = Pivot::Center;
    /// Multiplies the picture's colour; alpha fades it.
    Color color{1, 1, 1, 1};
    /// With VisibleInsideMask the sprite is clipped to every mask whose range holds its sorting
    /// order; outside every mask's range it draws whole.
    MaskInteraction maskInteraction = MaskInteraction::None;

    /// The sprite's corners in world space, counter-clockwise from its bottom left.
    std::array<Vec2, 4> worldCorners() const;
    /// Draws the quad, clipped to its masks when it shows only inside them.
    void draw(WorldPass& pass) override;

  private:
    std::array<Vec2, 4> localCorners() const;
};

}  // namespace eng
