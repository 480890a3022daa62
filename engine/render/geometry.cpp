#include "engine/render/geometry.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

SDL_Vertex vertex(Vec2 p, SDL_Color c) {
    return {{p.x, p.y}, c, {0, 0}};
}

void appendDisc(Vec2 centre, float radius, SDL_Color color, std::vector<SDL_Vertex>& verts,
                std::vector<int>& indices) {
    if (radius <= 0) return;
    // About one corner per three pixels of rim keeps discs round at any size without wasting
    // triangles on thin lines.
    int n = std::clamp(static_cast<int>(std::ceil(2 * kPi * radius / 3.0f)), 8, 48);
    int base = static_cast<int>(verts.size());
    verts.push_back(vertex(centre, color));
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        verts.push_back(
            vertex({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)}, color));
    }
    for (int i = 0; i < n; ++i) {
        indices.push_back(base);
        indices.push_back(base + 1 + i);
        indices.push_back(base + 1 + (i + 1) % n);
    }
}

}  // namespace

SDL_Color toSdl(Color c) {
    auto ch = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

float signedArea2(std::span<const Vec2> poly) {
    float a = 0;
    for (size_t i = 0, n = poly.size(); i < n; ++i) a += cross(poly[i], poly[(i + 1) % n]);
    return a;
}

void clipToConvex(std::vector<ClipVertex>& poly, std::span<const Vec2> mask,
                  std::vector<ClipVertex>& scratch) {
    size_t m = mask.size();
    if (m < 3) {
        poly.clear();
        return;
    }
    // Inside is to the left of each edge of a counter-clockwise mask; flip the test otherwise.
    float side = signedArea2(mask) >= 0 ? 1.0f : -1.0f;
    for (size_t e = 0; e < m && !poly.empty(); ++e) {
        Vec2 a = mask[e], b = mask[(e + 1) % m];
        Vec2 edge = b - a;
        scratch.clear();
        size_t n = poly.size();
        for (size_t i = 0; i < n; ++i) {
            const ClipVertex& p = poly[i];
            const ClipVertex& q = poly[(i + 1) % n];
            float dp = side * cross(edge, p.pos - a);
            float dq = side * cross(edge, q.pos - a);
            if (dp >= 0) scratch.push_back(p);
            if ((dp >= 0) != (dq >= 0)) {
                float t = dp / (dp - dq);
                scratch.push_back({p.pos + (q.pos - p.pos) * t, p.uv + (q.uv - p.uv) * t});
            }
        }
        poly.swap(scratch);
    }
    if (poly.size() < 3) poly.clear();
}

namespace {
// An axis-aligned rectangle on screen whose picture runs across it turned by a quarter.
bool quarterTurnedRect(std::span<const ClipVertex> q) {
    constexpr float kEps = 1e-3f;
    Vec2 e0 = q[1].pos - q[0].pos, e1 = q[2].pos - q[1].pos;
    Vec2 u0 = q[1].uv - q[0].uv;
    bool aligned = (std::fabs(e0.x) < kEps || std::fabs(e0.y) < kEps) &&
                   (std::fabs(e1.x) < kEps || std::fabs(e1.y) < kEps);
    if (!aligned) return false;
    // The first edge is vertical on screen while the picture's x changes along it, or the
    // other way round.
    bool edgeVertical = std::fabs(e0.x) < kEps;
    bool pictureAcross = std::fabs(u0.x) > kEps;
    return edgeVertical == pictureAcross;
}
}  // namespace

void appendFan(std::span<const ClipVertex> poly, SDL_Color color, std::vector<SDL_Vertex>& verts,
               std::vector<int>& indices) {
    if (poly.size() < 3) return;
    int base = static_cast<int>(verts.size());
    if (poly.size() == 4 && quarterTurnedRect(poly)) {
        // SDL's software renderer takes two triangles forming an axis-aligned rectangle for a
        // plain copy and loses a quarter turn of the picture; a fan from the centre is never
        // taken for one. Other rectangles keep the plain copy, which also clips cheaply.
        ClipVertex c{};
        for (const ClipVertex& v : poly) {
            c.pos = c.pos + v.pos * 0.25f;
            c.uv = c.uv + v.uv * 0.25f;
        }
        verts.push_back({{c.pos.x, c.pos.y}, color, {c.uv.x, c.uv.y}});
        for (const ClipVertex& v : poly) verts.push_back({{v.pos.x, v.pos.y}, color, {v.uv.x, v.uv.y}});
        for (int i = 0; i < 4; ++i) {
            indices.push_back(base);
            indices.push_back(base + 1 + i);
            indices.push_back(base + 1 + (i + 1) % 4);
        }
        return;
    }
    for (const ClipVertex& v : poly) verts.push_back({{v.pos.x, v.pos.y}, color, {v.uv.x, v.uv.y}});
    for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i) {
        indices.push_back(base);
        indices.push_back(base + i);
        indices.push_back(base + i + 1);
    }
}

void appendPolyline(std::span<const Vec2> points, float startWidth, float endWidth, SDL_Color color,
                    std::vector<SDL_Vertex>& verts, std::vector<int>& indices) {
    size_t n = points.size();
    if (n == 0) return;
    float total = 0;
    for (size_t i = 1; i < n; ++i) total += (points[i] - points[i - 1]).length();
    auto widthAt = [&](float along) {
        float t = total > 0 ? along / total : 0.0f;
        return startWidth + (endWidth - startWidth) * t;
    };
    float along = 0;
    float w0 = widthAt(0);
    appendDisc(points[0], w0 * 0.5f, color, verts, indices);
    for (size_t i = 1; i < n; ++i) {
        Vec2 p = points[i - 1], q = points[i];
        Vec2 d = q - p;
        float len = d.length();
        along += len;
        float w1 = widthAt(along);
        if (len > 0) {
            Vec2 nrm{-d.y / len, d.x / len};
            int base = static_cast<int>(verts.size());
            verts.push_back(vertex(p + nrm * (w0 * 0.5f), color));
            verts.push_back(vertex(p - nrm * (w0 * 0.5f), color));
            verts.push_back(vertex(q - nrm * (w1 * 0.5f), color));
            verts.push_back(vertex(q + nrm * (w1 * 0.5f), color));
            for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
            // The disc at every corner is the round join; at the last point it is the cap.
            appendDisc(q, w1 * 0.5f, color, verts, indices);
        }
        w0 = w1;
    }
}

}  // namespace eng
