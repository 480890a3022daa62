#include "tests/support/game_fixture.h"

#include <cmath>

#include "app/dump.h"
#include "engine/core/log.h"
#include "engine/input/input.h"

GameFixture::~GameFixture() { shutdown(); }

void GameFixture::shutdown() {
    control_.reset();
    runtime_.reset();
    engine_.reset();
    resetGameStatics();
}

bool GameFixture::boot(FixtureOptions o) {
    shutdown();  // a test may boot more than once
    eng::Log::clear();
    eng::Input::reset();
    eng::EngineConfig cfg;
    cfg.seed = o.seed;
    eng::DateTime t;
    if (!o.clock.empty() && eng::WallClock::parse(o.clock, t)) cfg.clock = eng::WallClock(t);
    cfg.screenWidth = o.width;
    cfg.screenHeight = o.height;
    engine_ = std::make_unique<eng::Engine>(cfg);
    BootOptions b;
    b.rewardedWatch = o.rewardedWatch;
    runtime_ = std::make_unique<GameRuntime>(*engine_, b);
    if (o.prepareStore) o.prepareStore();
    control_ = std::make_unique<GameControl>(
        *runtime_, o.draw ? GameControl::Mode::Headless : GameControl::Mode::Simulate);
    if (!control_->begin(o.throughLoading ? GameControl::Entry::Loading : GameControl::Entry::Main))
        return false;
    frames(1);
    return true;
}

void GameFixture::frames(int n) {
    for (int i = 0; i < n; ++i) control_->frame();
}

void GameFixture::run(double seconds) {
    frames(static_cast<int>(std::lround(seconds / eng::Engine::kFixedStep)));
}

void GameFixture::play(const std::string& scriptJson) {
    std::string error;
    auto actions = parseScript(scriptJson, error);
    ASSERT_TRUE(actions) << error;
    ScriptHooks hooks;
    hooks.press = [this](const std::string& p, bool down) { return control_->press(p, down); };
    hooks.start = [this](int pack, int level) { control_->startLevel(pack, level); };
    hooks.screenshot = [this](const std::string& f) { control_->screenshot(f); };
    hooks.dump = [this](const std::string& f) { writeDump(*runtime_, f); };
    ScriptPlayer player(std::move(*actions), hooks);
    // Bounded: a script never runs longer than ten minutes of game time.
    for (int i = 0; i < 36000 && !player.finished(); ++i) {
        player.beforeFrame();
        control_->frame();
        player.afterFrame();
    }
}

bool GameFixture::click(const std::string& path) {
    if (!control_->press(path, true)) return false;
    control_->frame();
    control_->press(path, false);
    control_->frame();
    return true;
}

void GameFixture::start(int pack, int level) { control_->startLevel(pack, level); }

bool GameFixture::screenshot(const std::string& file) { return control_->screenshot(file); }

nlohmann::ordered_json GameFixture::dump() { return buildDump(*runtime_); }

std::vector<nlohmann::json> GameFixture::callsTo(const std::string& method) {
    std::vector<nlohmann::json> out;
    for (const auto& c : runtime_->activity().callsJson())
        if (c.is_array() && !c.empty() && c[0] == method) out.push_back(c);
    return out;
}
