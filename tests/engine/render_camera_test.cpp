#include <gtest/gtest.h>

#include "engine/render/camera.h"

using namespace eng;

namespace {

TEST(CameraMapping, RoundTripsAndFramesTheViewAtAnyAspect) {
    struct Case {
        int w, h;
        Vec2 at;
        float size;
    };
    // The reference 750 x 1334 and ratios away from it: square, wide, a tall phone.
    for (Case c : {Case{750, 1334, {0, 0}, 7.1147f}, Case{1000, 1000, {1.5f, -2}, 5},
                   Case{1334, 750, {-3, 4}, 6}, Case{450, 1000, {0.25f, 0.75f}, 7.1147f}}) {
        Engine engine({.screenWidth = c.w, .screenHeight = c.h});
        Object* o = engine.create("cam");
        o->setLocalPosition({c.at.x, c.at.y, -10});
        Camera& cam = o->add<Camera>();
        cam.orthographicSize = c.size;
        float w = static_cast<float>(c.w), h = static_cast<float>(c.h);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));

        Vec2 half = cam.halfExtents();
        EXPECT_FLOAT_EQ(half.y, c.size);
        EXPECT_NEAR(half.x, c.size * w / h, 1e-4f);
        EXPECT_NEAR(cam.pixelsPerUnit(), h / (2 * c.size), 1e-4f);

        // The camera's position is the screen centre; the view's corners are the screen's.
        Vec2 centre = cam.worldToScreen(c.at);
        EXPECT_NEAR(centre.x, w / 2, 1e-3f);
        EXPECT_NEAR(centre.y, h / 2, 1e-3f);
        Vec2 topLeft = cam.worldToScreen({c.at.x - half.x, c.at.y + half.y});
        EXPECT_NEAR(topLeft.x, 0, 1e-2f);
        EXPECT_NEAR(topLeft.y, 0, 1e-2f);
        Vec2 bottomRight = cam.screenToWorld({w, h});
        EXPECT_NEAR(bottomRight.x, c.at.x + half.x, 1e-4f);
        EXPECT_NEAR(bottomRight.y, c.at.y - half.y, 1e-4f);

        Affine m = cam.worldToScreenMatrix();
        for (Vec2 p : {Vec2{3, 1}, Vec2{17, 1}, Vec2{w - 1, h - 5}, Vec2{w * 0.3f, h * 0.9f}}) {
            Vec2 world = cam.screenToWorld(p);
            Vec2 back = cam.worldToScreen(world);
            EXPECT_NEAR(back.x, p.x, 1e-2f);
            EXPECT_NEAR(back.y, p.y, 1e-2f);
            Vec2 viaMatrix = m.apply(world);
            EXPECT_NEAR(viaMatrix.x, p.x, 1e-2f);
            EXPECT_NEAR(viaMatrix.y, p.y, 1e-2f);
        }
        // Up in the world is up on the screen (smaller pixel rows).
        EXPECT_LT(cam.worldToScreen({c.at.x, c.at.y + 1}).y, centre.y);
    }
}

TEST(CameraMapping, ReferenceSizeShowsTheFullGridWidth) {
    // With the reference ratio and half height 4 / (750 / 1334) the 8-unit grid fills the width.
    Engine engine({.screenWidth = 750, .screenHeight = 1334});
    Camera& cam = engine.create("cam")->add<Camera>();
    cam.orthographicSize = 4.0f * 1334.0f / 750.0f;
    EXPECT_NEAR(cam.worldToScreen({-4, 0}).x, 0, 1e-2f);
    EXPECT_NEAR(cam.worldToScreen({4, 0}).x, 750, 1e-2f);
}

}  // namespace
