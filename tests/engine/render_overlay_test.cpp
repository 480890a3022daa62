#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "render_fixture.h"

using namespace eng;
using namespace rendertest;

namespace {

// Fills a screen rectangle, as an interface panel would.
struct Panel : Overlay {
    SDL_Rect rect;
    Rgba colour;
    std::vector<std::string>* log;
    const char* name;
    Panel(SDL_Rect r, Rgba c, std::vector<std::string>* l, const char* n)
        : rect(r), colour(c), log(l), name(n) {}
    void drawOverlay(Renderer& r) override {
        log->push_back(name);
        SDL_SetRenderDrawColor(r.sdl(), colour.r, colour.g, colour.b, colour.a);
        SDL_RenderFillRect(r.sdl(), &rect);
    }
};

// Draws a sprite and records when, to see that the world comes before the interface.
struct WorldProbe : SpriteRenderer {
    std::vector<std::string>* log = nullptr;
    void draw(WorldPass& pass) override {
        log->push_back("world");
        SpriteRenderer::draw(pass);
    }
};

class OverlayTest : public RenderTest {};

TEST_F(OverlayTest, OverlaysDrawAfterTheWorldInTheOrderAdded) {
    std::vector<std::string> log;
    Panel first({0, 0, 100, 100}, kGreen, &log, "first");
    Panel second({50, 50, 100, 100}, kBlue, &log, "second");
    host.renderer().addOverlay(&first);
    host.renderer().addOverlay(&second);
    host.renderer().addOverlay(&first);  // already there: still drawn once

    // The sprite is made after the overlays were added and has a high order; it still draws
    // first.
    auto& probe = engine.create("probe")->add<WorldProbe>();
    probe.log = &log;
    probe.picture = solid(kRed);
    probe.size = {8, 12};
    probe.sortingOrder = 1000;
    host.step();
    EXPECT_EQ(log, (std::vector<std::string>{"world", "first", "second"}));
    EXPECT_EQ(pixel(10, 10), kGreen);
    EXPECT_EQ(pixel(75, 75), kBlue);
    EXPECT_EQ(pixel(155, 200), kRed);

    host.renderer().removeOverlay(&first);
    log.clear();
    host.step();
    EXPECT_EQ(log, (std::vector<std::string>{"world", "second"}));
    EXPECT_EQ(pixel(10, 10), kRed);
}

}  // namespace
