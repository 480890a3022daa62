// The interface's cost per frame: routing the pointer and drawing a screen of buttons with
// labels, and laying out one deeply nested element.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/host/headless_host.h"
#include "engine/input/input.h"
#include "engine/ui/helpers.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace {

// A level grid: `n` buttons with a number each, as the level list shows them.
void buildGrid(eng::Object* canvas, int n) {
    eng::Object* screen = eng::uiPanel(canvas, "levels", eng::anchor::stretch, {0, 0}, {0, 0});
    eng::uiGroup(screen);
    for (int i = 0; i < n; ++i) {
        float x = -300.0f + 120.0f * static_cast<float>(i % 6);
        float y = 600.0f - 110.0f * static_cast<float>(i / 6 % 12);
        eng::Object* b = eng::uiButton(screen, "level" + std::to_string(i), eng::anchor::center,
                                       {x, y}, {100, 100}, nullptr);
        b->add<eng::UiImage>().color = {0.3f, 0.6f, 0.2f, 1};
        eng::uiText(b, "n", eng::anchor::stretch, {0, 0}, {0, 0}, std::to_string(i + 1), 40);
    }
}

void BM_UiFrame(benchmark::State& state) {
    eng::Engine engine;
    eng::HeadlessHost host(engine, {750, 1334});
    eng::UiSystem ui(engine, &host.renderer());
    buildGrid(eng::uiCanvas("Canvas"), static_cast<int>(state.range(0)));
    eng::Input::reset();
    host.step();  // the labels render once here
    float t = 0;
    for (auto _ : state) {
        // The pointer wanders so hit testing runs against a moving point.
        t += 1.0f;
        eng::Input::feedMove({375.0f + 300.0f * std::sin(t * 0.1f), 667.0f});
        host.step();
    }
    eng::Input::reset();
}
BENCHMARK(BM_UiFrame)->Arg(24)->Arg(72)->Unit(benchmark::kMicrosecond);

void BM_NestedLayout(benchmark::State& state) {
    eng::Engine engine;
    eng::Object* parent = eng::uiCanvas("Canvas");
    for (int i = 0; i < state.range(0); ++i)
        parent = eng::uiPanel(parent, "level", eng::anchor::stretch, {2, 2}, {-4, -4});
    auto* rt = parent->get<eng::RectTransform>();
    for (auto _ : state) benchmark::DoNotOptimize(rt->screenRect());
}
BENCHMARK(BM_NestedLayout)->Arg(4)->Arg(16);

}  // namespace

BENCHMARK_MAIN();
