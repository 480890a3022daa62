// The cost of one frame of a full battle (bees chasing, a line, rain, props) against the cost of
// stepping the same Box2D world alone. Run: build/<dir>/bin/battle_bench
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <memory>

#include "app/script.h"
#include "content/Boot.h"
#include "content/GameControl.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/prefs/store.h"
#include "engine/render/camera.h"
#include "game/actors/head.h"
#include "game/actors/master.h"
#include "game/core/DataManager.h"
#include "game/core/GameCentre.h"
#include "game/round/BattleManager.h"

namespace {

// A busy level: two hives of ten bees, two clouds, a character to chase, props to bounce off.
const char* kCells[][8] = {
    {"0", "0", "2", "1", "0", "2", "0", "0"},                          // y = 1
    {"0", "0", "0", "0", "0", "0", "0", "0"},                          // y = 2
    {"0", "18/1,0", "0", "0", "0", "0", "19/2,0", "0"},                // y = 3
    {"0", "0", "0", "0", "0", "0", "0", "0"},                          // y = 4
    {"0", "0", "0", "0", "0", "0", "0", "0"},                          // y = 5
    {"0", "0", "0", "0", "0", "0", "0", "0"},                          // y = 6
    {"20", "0", "0", "0", "20", "0", "0", "0"},                        // y = 7
    {"0", "0", "0", "0", "0", "0", "0", "0"},                          // y = 8
    {"6/0/0/0/3,7", "0", "0", "0", "0", "0", "0", "6/0/0/0/3,7"},      // y = 9
};

struct Battle {
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<GameRuntime> runtime;
    std::unique_ptr<GameControl> control;

    Battle() {
        eng::Log::clear();
        eng::Input::reset();
        eng::DateTime t;
        eng::WallClock::parse("2026-03-10T10:00:00", t);
        eng::EngineConfig cfg;
        cfg.clock = eng::WallClock(t);
        engine = std::make_unique<eng::Engine>(cfg);
        runtime = std::make_unique<GameRuntime>(*engine, BootOptions{});
        eng::prefs().setInt("powerLV", 3);
        eng::prefs().setString("timers", "10,10,0,0");
        control = std::make_unique<GameControl>(*runtime, GameControl::Mode::Simulate);
        control->begin();
        control->frame();

        std::vector<checkT> table;
        for (int y = 0; y < 9; ++y) {
            checkT row;
            row.check = "1";
            row.y = std::to_string(y + 1);
            std::string* cells[] = {&row.x1, &row.x2, &row.x3, &row.x4,
                                    &row.x5, &row.x6, &row.x7, &row.x8};
            for (int c = 0; c < 8; ++c) *cells[c] = kCells[y][c];
            table.push_back(row);
        }
        GameCentre& gc = *GameCentre::instance.get();
        gc.checkData_main = table;
        gc.getCheckLength();
        DataManager::checkType = 0;
        gc.startGame(1, [] {}, nullptr);
        control->frame();

        // The battle never ends here: the countdown is far away and bites are ignored.
        BattleManager& bm = *gc.battle_M.get();
        for (eng::Handle m : bm.masters)
            if (eng::Object* o = engine->resolve(m)) {
                if (auto* h = o->get<head>()) h->byBite = true;
                if (auto* b = o->get<master>()) b->byBite = true;
            }
        std::string error;
        auto line = parseScript(
            R"([{"drag": [[-3, 1.5], [-1.5, 1.2], [0, 1.0], [1.5, 1.2], [3, 1.5]], "seconds": 0.5}])",
            error);
        ScriptPlayer player(std::move(*line), {});
        while (!player.finished()) {
            player.beforeFrame();
            control->frame();
            player.afterFrame();
        }
        bm.timer = 1000000;
        for (int i = 0; i < 120; ++i) control->frame();  // every bee out, rain falling
    }
    ~Battle() {
        control.reset();
        runtime.reset();
        engine.reset();
        resetGameStatics();
    }
};

// Box2D times its own steps (b2Profile): summed over the frames, that is the world's share of
// the very same frames, with the world evolving exactly as the game drives it.
void BM_FullBattleFrame(benchmark::State& state) {
    Battle b;
    b2World* world = b.runtime->physics().world();
    double stepMs = 0;
    for (auto _ : state) {
        b.control->frame();
        stepMs += world->GetProfile().step;
    }
    state.counters["box2d_step_us"] =
        benchmark::Counter(stepMs * 1000.0, benchmark::Counter::kAvgIterations);
    BattleManager& bm = *GameCentre::instance->battle_M.get();
    state.counters["bees"] = static_cast<double>(b.engine->resolve(bm.beeFrame)->childCount());
    state.counters["props"] = static_cast<double>(b.engine->resolve(bm.checkFrame)->childCount());
}

// The same world stepped with no game around it: from the moment of the setup on, bees are no
// longer steered, so the world drifts away from the game's; the in-frame share above is the
// fair comparison, this one shows Box2D's cost for the same bodies at rest of steering.
void BM_Box2DStepAlone(benchmark::State& state) {
    Battle b;
    b2World* world = b.runtime->physics().world();
    for (auto _ : state) world->Step(eng::Engine::kFixedStep, 8, 3);
    state.counters["bodies"] = static_cast<double>(world->GetBodyCount());
}

BENCHMARK(BM_FullBattleFrame)->Iterations(600)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_Box2DStepAlone)->Iterations(600)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
