/*
 * Maps between world units and screen pixels for an orthographic view centred on the camera's
 * object, and tracks the cameras so that main() can pick one. The conversions read the screen size
 * and object position on every call, so they follow a resize or a move at once.
 */
#include "engine/render/camera.h"

#include <vector>

namespace eng {
namespace {
std::vector<Ref<Camera>>& cameras() {
    static std::vector<Ref<Camera>> v;
    return v;
}
}  // namespace

void Camera::awake() {
    cameras().push_back(Ref<Camera>(this));
}

void Camera::onDestroy() {
    // Dead references are dropped in the same pass; the rest keep their awake order, on which
    // main() relies.
    std::erase_if(cameras(), [this](const Ref<Camera>& r) { return !r || r.get() == this; });
}

Camera* Camera::main() {
    for (auto& r : cameras())
        if (Camera* c = r.get()) return c;
    return nullptr;
}

Vec2 Camera::halfExtents() const {
    Engine& e = object().engine();
    float aspect = static_cast<float>(e.screenWidth()) / static_cast<float>(e.screenHeight());
    return {orthographicSize * aspect, orthographicSize};
}

Vec2 Camera::screenToWorld(Vec2 pixel) const {
    Engine& e = object().engine();
    Vec2 half = halfExtents();
    Vec3 c = object().worldPosition();
    // Pixels become -1 to 1 across the view, with y flipped. On an 800 by 600 screen with size 5,
    // pixel (400, 0) gives (0, 1), which is 5 units above the camera.
    float nx = pixel.x / static_cast<float>(e.screenWidth()) * 2.0f - 1.0f;
    float ny = 1.0f - pixel.y / static_cast<float>(e.screenHeight()) * 2.0f;
    return {c.x + nx * half.x, c.y + ny * half.y};
}

Vec2 Camera::worldToScreen(Vec2 world) const {
    Engine& e = object().engine();
    Vec2 half = halfExtents();
    Vec3 c = object().worldPosition();
    float nx = (world.x - c.x) / half.x, ny = (world.y - c.y) / half.y;
    return {(nx + 1.0f) * 0.5f * static_cast<float>(e.screenWidth()),
            (1.0f - ny) * 0.5f * static_cast<float>(e.screenHeight())};
}

float Camera::pixelsPerUnit() const {
    return static_cast<float>(object().engine().screenHeight()) / (2.0f * orthographicSize);
}

Affine Camera::worldToScreenMatrix() const {
    Engine& e = object().engine();
    Vec2 half = halfExtents();
    Vec3 c = object().worldPosition();
    // Separate x and y factors keep this equal to worldToScreen even when the pixel grid is not
    // square to the view.
    float kx = static_cast<float>(e.screenWidth()) / (2.0f * half.x);
    float ky = static_cast<float>(e.screenHeight()) / (2.0f * half.y);
    // The last two terms put the camera's position at the screen centre. With height 600, size 5
    // and the camera at y = 2, ky is 60, so world y = 7 lands on -420 + 300 + 120 = 0, the top
    // edge.
    return {kx,
            0,
            0,
            -ky,
            static_cast<float>(e.screenWidth()) * 0.5f - kx * c.x,
            static_cast<float>(e.screenHeight()) * 0.5f + ky * c.y};
}

}  // namespace eng
