#pragma once
// The main view: an orthographic camera looking down the z axis at its object's position.
#include "engine/core/engine.h"

namespace eng {

class Camera : public Component {
  public:
    /// Half the visible height, in world units.
    float orthographicSize = 5.0f;
    Color background{0.53f, 0.81f, 0.92f, 1};

    /// Joins the list of cameras (the first one alive is the main view).
    void awake() override;
    /// Leaves the list of cameras.
    void onDestroy() override;
    /// The camera drawing the scene (the first one made that still lives), or null.
    static Camera* main();
    /// Pixel coordinates (origin top left, y down) to world coordinates.
    Vec2 screenToWorld(Vec2 pixel) const;
    /// World coordinates to pixel coordinates (origin top left, y down).
    Vec2 worldToScreen(Vec2 world) const;
    /// Visible half extents in world units for the current screen size.
    Vec2 halfExtents() const;
    /// Screen pixels per world unit for the current screen size.
    float pixelsPerUnit() const;
    /// The world-to-pixel mapping as one transform (the renderer applies it to every vertex).
    Affine worldToScreenMatrix() const;
};

}  // namespace eng
