/*
 * Turns the points into screen pixels and submits them as untextured triangles.
 */
#include "engine/render/line_renderer.h"

#include "engine/render/renderer.h"

namespace eng {

void LineRenderer::draw(WorldPass& pass) {
    if (points.empty() || color.a <= 0) return;
    Affine toScreen =
        useWorldSpace ? pass.worldToScreen() : pass.worldToScreen() * object().worldMatrix();
    screen_.clear();
    for (Vec2 p : points) screen_.push_back(toScreen.apply(p));
    // Widths take only this factor: at 50 pixels per unit, 0.1 becomes 5 pixels.
    float ppu = pass.pixelsPerUnit();
    appendPolyline(screen_, startWidth * ppu, endWidth * ppu, toSdl(color), pass.vertices(),
                   pass.indices());
    pass.submit(nullptr);
}

}  // namespace eng
