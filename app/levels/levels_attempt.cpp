#include "app/levels/levels_attempt.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "app/script.h"
#include "content/Boot.h"
#include "content/GameControl.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/java/desktop_activity.h"
#include "engine/prefs/store.h"
#include "game/core/DataManager.h"
#include "game/core/GameCentre.h"
#include "game/round/BattleManager.h"
#include "game/screens/FPSDisplay.h"
#include "game/screens/mainUI.h"

namespace {

// Any fixed day works: the stored stamina timers name the same day, so the unlimited tier
// set below is kept when the game counts the stamina at start-up.
constexpr const char* kClock = "2026-03-10T10:00:00";

// The level reachable, every pack open, and stamina that never runs out.
void prepareStore(int pack, int level) {
    eng::KeyValueStore& s = eng::prefs();
    std::vector<int> checks{1, 1, 1};
    checks[static_cast<size_t>(pack)] = level;
    s.setString("checks", DataManager::join(checks));
    s.setString("checkUnlock", "1,1,1");
    s.setInt("powerLV", 3);
    s.setInt("power", 30);
    s.setString("timers", "10,10,0,0");
    s.setInt("powerTime", 0);
    // The privacy terms were accepted long ago: no panel covers the level.
    s.setInt("IsAgree", 1);
    // The first-play report is not what is checked here.
    s.setInt("firstCheck", level);
}

// The round's verdict as reported to analytics: the level's win or loss event.
class ResultWatch {
  public:
    ResultWatch(const eng::java::DesktopActivity& activity, int level)
        : activity_(activity),
          win_("winGame_" + std::to_string(level)),
          lose_("loseGame_" + std::to_string(level)) {}

    AttemptResult::Outcome poll() {
        const auto& calls = activity_.calls();
        for (; seen_ < calls.size(); ++seen_) {
            const auto& c = calls[seen_];
            if (c.method != "postMessage" || c.args.size() < 2) continue;
            const std::string* params = std::get_if<std::string>(&c.args[1]);
            if (!params) continue;
            auto j = nlohmann::json::parse(*params, nullptr, false);
            if (!j.is_object() || !j.contains("page_location")) continue;
            const auto& name = j["page_location"];
            if (name == win_) return AttemptResult::Outcome::Won;
            if (name == lose_) return AttemptResult::Outcome::Lost;
        }
        return AttemptResult::Outcome::Undecided;
    }

  private:
    const eng::java::DesktopActivity& activity_;
    std::string win_, lose_;
    size_t seen_ = 0;
};

constexpr int kSettleFrames = 30;

// What the main menu's start does, for a chosen level: the stamina gate, then the menu hides.
void startFromMenu(int pack, int level) {
    DataManager::checkType = pack;
    GameCentre* gc = GameCentre::instance.get();
    if (!gc) return;
    gc->startGame(
        level,
        [] {
            GameCentre* g = GameCentre::instance.get();
            if (mainUI* menu = g ? g->mainUI.get() : nullptr) menu->hiedMainUI();
        },
        nullptr);
}

int beesIn(eng::Engine& e, const BattleManager& bm) {
    eng::Object* frame = e.resolve(bm.beeFrame);
    if (!frame) return 0;
    int n = 0;
    for (eng::Object* b : frame->children())
        if (!b->destroyPending()) ++n;
    return n;
}

}  // namespace

AttemptResult runAttempt(const AttemptSetup& setup) {
    AttemptResult result;
    eng::Log::clear();
    eng::Input::reset();
    eng::EngineConfig cfg;
    cfg.seed = setup.seed;
    eng::DateTime t;
    if (eng::WallClock::parse(kClock, t)) cfg.clock = eng::WallClock(t);
    cfg.screenWidth = setup.width;
    cfg.screenHeight = setup.height;
    bool drawing = !setup.picture.empty();

    AttemptResult::Outcome outcome = AttemptResult::Outcome::Undecided;
    {
        auto engine = std::make_unique<eng::Engine>(cfg);
        auto runtime = std::make_unique<GameRuntime>(*engine, BootOptions{});
        prepareStore(setup.pack, setup.level);
        auto control = std::make_unique<GameControl>(
            *runtime, drawing ? GameControl::Mode::Headless : GameControl::Mode::Simulate);
        if (!control->begin()) {
            result.problem = "the game did not start";
        } else {
            control->frame();
            startFromMenu(setup.pack, setup.level);
            // Let the menu fade away first: a press over a screen starts no line.
            for (int f = 0; f < kSettleFrames; ++f) control->frame();

            ScriptAction drag;
            drag.kind = ScriptAction::Drag;
            drag.points = setup.line.points;
            drag.seconds = setup.line.seconds;
            ScriptHooks hooks;
            ScriptPlayer player({drag}, hooks);
            ResultWatch watch(runtime->activity(), setup.level);
            GameCentre* gc = GameCentre::instance.get();

            int battleFrame = -1;
            bool pictureTaken = false;
            bool playOnly = false;
            const int drawFrames = static_cast<int>(setup.line.seconds * 60) + 4;
            for (int f = 0;; ++f) {
                player.beforeFrame();
                control->frame();
                player.afterFrame();
                BattleManager* bm = gc ? gc->battle_M.get() : nullptr;
                if (!bm) {
                    result.problem = "no round controller";
                    break;
                }
                if (battleFrame < 0 && !bm->canDrow) battleFrame = f;
                result.mostBees = std::max(result.mostBees, beesIn(*engine, *bm));
                double since = battleFrame < 0 ? 0 : (f - battleFrame) * eng::Engine::kFixedStep;
                if (outcome == AttemptResult::Outcome::Undecided) {
                    outcome = watch.poll();
                    if (outcome != AttemptResult::Outcome::Undecided) result.battleSeconds = since;
                }
                if (drawing && !pictureTaken && battleFrame >= 0 && since >= setup.pictureAt &&
                    !playOnly) {
                    // A hint shows the level and its line alone: the interface, the frame-time
                    // text and the countdown step aside for the next drawn frame.
                    playOnly = true;
                    for (const char* name : {"Canvas", "ActivityOverlay"})
                        if (eng::Object* o = engine->findPath(name)) o->setActive(false);
                    if (bm->timerNum)
                        if (eng::Object* t = engine->resolve(bm->timerNum)) t->setActive(false);
                    for (eng::Object* root : engine->roots())
                        if (auto* fps = root->getInChildren<FPSDisplay>()) fps->enabled = false;
                    continue;
                }
                if (drawing && !pictureTaken && playOnly) {
                    pictureTaken = true;
                    if (!control->screenshot(setup.picture)) result.problem = "picture not written";
                    // A picture is all that is wanted from this attempt.
                    break;
                }
                // A picture may be wanted after the result (a level that is lost at once).
                if (outcome != AttemptResult::Outcome::Undecided && !drawing) {
                    break;
                }
                // A line that never started the battle decides nothing, however long we wait.
                if (battleFrame < 0 && f > drawFrames + 30) break;
                if (battleFrame >= 0 && since > kBattleLimit) {
                    result.battleSeconds = since;
                    break;
                }
            }
            result.battleStarted = battleFrame >= 0;
        }
        control.reset();
        runtime.reset();
        engine.reset();
    }
    resetGameStatics();
    result.outcome = outcome;
    return result;
}
