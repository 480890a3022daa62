#pragma once
// A headless screen of 376 x 668 pixels with the interface drawing on it: one canvas with a
// reference size of 752 x 1336 matching the width, so one reference unit is half a pixel and
// the canvas centre (376, 668) is the pixel corner (188, 334). Black background, no camera,
// input reset around every test.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/host/headless_host.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/helpers.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/pixels.h"

namespace uitest {

using pixeltest::kBlack;
using pixeltest::kBlue;
using pixeltest::kGreen;
using pixeltest::kRed;
using pixeltest::near;
using pixeltest::str;

/// Counts a button's clicks and its pointer downs and ups.
struct Presses {
    int clicks = 0, downs = 0, ups = 0;
    void watch(eng::Object* o) {
        auto* b = o->get<eng::Button>();
        b->addClickListener([this] { ++clicks; });
        b->addPointerDownListener([this] { ++downs; });
        b->addPointerUpListener([this] { ++ups; });
    }
};

class UiTest : public ::testing::Test {
  protected:
    static constexpr int kW = 376, kH = 668;
    static constexpr eng::Vec2 kMid{376, 668};

    UiTest() {
        eng::Log::clear();
        eng::Input::reset();
        canvas = eng::uiCanvas("Canvas");
        canvas->get<eng::CanvasScaler>()->referenceResolution = {752, 1336};
    }
    ~UiTest() override { eng::Input::reset(); }

    /// Screen pixel of a canvas point (reference units, origin bottom left).
    static eng::Vec2 px(eng::Vec2 canvasPoint) {
        return {canvasPoint.x * 0.5f, static_cast<float>(kH) - canvasPoint.y * 0.5f};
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
    /// The drawn pixel under a canvas point.
    eng::Rgba at(eng::Vec2 canvasPoint) const {
        eng::Vec2 p = px(canvasPoint);
        return pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    /// Pixels in the screen box [x0, x1) x [y0, y1) for which `pred` holds.
    int count(int x0, int y0, int x1, int y1, const std::function<bool(eng::Rgba)>& pred) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += pred(pixel(x, y)) ? 1 : 0;
        return n;
    }

    void down(eng::Vec2 canvasPoint) {
        eng::Input::feedDown(px(canvasPoint));
        host.step();
    }
    void moveTo(eng::Vec2 canvasPoint) {
        eng::Input::feedMove(px(canvasPoint));
        host.step();
    }
    void up(eng::Vec2 canvasPoint) {
        eng::Input::feedUp(px(canvasPoint));
        host.step();
    }
    /// A press and release at one point, a frame each.
    void tap(eng::Vec2 canvasPoint) {
        down(canvasPoint);
        up(canvasPoint);
    }

    eng::Engine engine;
    eng::HeadlessHost host{engine, {kW, kH}};
    eng::UiSystem ui{engine, &host.renderer()};
    eng::Object* canvas = nullptr;
};

}  // namespace uitest
