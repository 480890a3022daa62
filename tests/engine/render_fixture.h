#pragma once
// A small headless screen for drawing tests: 160 x 240 pixels, a black background and a camera
// showing 12 world units top to bottom, so one world unit is 20 pixels and the world origin is
// pixel (80, 120).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/host/headless_host.h"
#include "engine/render/camera.h"
#include "engine/render/picture.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/pixels.h"

namespace rendertest {

using pixeltest::kBlack;
using pixeltest::kBlue;
using pixeltest::kGreen;
using pixeltest::kRed;
using pixeltest::near;
using pixeltest::str;

/// A fixed picture of one colour.
inline eng::PicturePtr solid(eng::Rgba c, int w = 4, int h = 4) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    return eng::Picture::fromImage("solid", eng::Image::adopt(s));
}

/// Points the data folder at tests/data while alive.
class TestData {
  public:
    TestData() {
        if (const char* old = std::getenv("BUZZ_DATA")) old_ = old;
        setenv("BUZZ_DATA", BUZZ_TEST_DATA, 1);
        eng::Picture::clearCache();
    }
    ~TestData() {
        if (old_)
            setenv("BUZZ_DATA", old_->c_str(), 1);
        else
            unsetenv("BUZZ_DATA");
        eng::Picture::clearCache();
    }

  private:
    std::optional<std::string> old_;
};

class RenderTest : public ::testing::Test {
  protected:
    static constexpr int kW = 160, kH = 240;

    RenderTest() {
        eng::Log::clear();
        eng::Object* cam = engine.create("Main Camera");
        camera = &cam->add<eng::Camera>();
        camera->orthographicSize = 6;
        camera->background = {0, 0, 0, 1};
    }

    /// A sprite of `picture` centred at `pos`.
    eng::SpriteRenderer& sprite(eng::PicturePtr picture, eng::Vec2 pos, int order = 0,
                                eng::Vec2 size = {1, 1}, eng::Object* parent = nullptr) {
        eng::Object* o = engine.create("sprite", parent);
        o->setLocalPosition({pos.x, pos.y, 0});
        auto& s = o->add<eng::SpriteRenderer>();
        s.picture = std::move(picture);
        s.size = size;
        s.sortingOrder = order;
        return s;
    }

    /// The drawn pixel at column `x`, row `y`.
    eng::Rgba pixel(int x, int y) const {
        SDL_Surface* s = host.surface();
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        Uint32 v = reinterpret_cast<const Uint32*>(row)[x];
        eng::Rgba c;
        SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    /// The drawn pixel under a world point.
    eng::Rgba at(eng::Vec2 world) const {
        eng::Vec2 p = camera->worldToScreen(world);
        return pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    eng::Engine engine;
    eng::HeadlessHost host{engine, {kW, kH}};
    eng::Camera* camera = nullptr;
};

}  // namespace rendertest
