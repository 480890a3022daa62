#pragma once
// Triangle building shared by the world drawables: convex clipping for sprite masks and
// round-jointed polylines. Everything appends to caller-owned buffers so a frame reuses them.
#include <SDL_render.h>

#include <span>
#include <vector>

#include "engine/core/math.h"

namespace eng {

/// A polygon corner with its texture coordinate.
struct ClipVertex {
    Vec2 pos;
    Vec2 uv;
};

/// Twice the signed area of a polygon (positive when counter-clockwise in a y-up space).
float signedArea2(std::span<const Vec2> poly);

/// Clips `poly` to the convex polygon `mask` (either winding), interpolating texture
/// coordinates; `poly` ends empty when nothing is inside. `scratch` is working space.
void clipToConvex(std::vector<ClipVertex>& poly, std::span<const Vec2> mask,
                  std::vector<ClipVertex>& scratch);

/// Appends a triangle fan over a convex polygon.
void appendFan(std::span<const ClipVertex> poly, SDL_Color color, std::vector<SDL_Vertex>& verts,
               std::vector<int>& indices);

/// Appends a polyline of width `startWidth` at its first point blending to `endWidth` at its last
/// (by length along it), with round joins and caps. Points and widths are in pixels.
void appendPolyline(std::span<const Vec2> points, float startWidth, float endWidth, SDL_Color color,
                    std::vector<SDL_Vertex>& verts, std::vector<int>& indices);

/// An SDL colour from a float colour.
SDL_Color toSdl(Color c);

}  // namespace eng
