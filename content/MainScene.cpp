// The main scene: the view, the background, the interface root, the game centre with the level
// tables, the sound manager and the round controller with the play objects around it.
#include <memory>

#include "content/ActivityOverlay.h"
#include "content/PlayScene.h"
#include "content/screens/menuScreens.h"
#include "content/screens/playScreens.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_scaler.h"
#include "game/audio/soundManager.h"
#include "engine/core/files.h"
#include "game/core/GameCentre.h"
#include "game/round/BattleManager.h"

namespace {

std::string readText(const std::string& path) {
    std::optional<std::string> text = eng::readFile(path);
    if (!text) eng::Log::error("Cannot read " + path);
    return text.value_or("");
}

// What the later steps of the build take from the first one.
struct MainSceneParts {
    eng::Handle background;
    eng::Handle canvas;
    eng::Object* canvasObject() const { return eng::engine().resolve(canvas); }
};

std::string tablePath(const char* base) { return eng::dataDir() + "/Data/Json/" + base + ".json"; }
eng::ClipPtr clip(const char* name) { return eng::AudioClip::load(eng::dataDir() + "/sounds/" + name); }

}  // namespace

// The full reference width (8 grid units) shows at the reference ratio 750 / 1334.
constexpr float kViewSize = 4.0f / 0.5622189f;

void MainScene_build(eng::SceneBuild& build) {
    // The loading scene builds this one step a frame in the background, so its bar follows real
    // work. Nothing awakes before every step has run (the steps make one creation batch, and a
    // background build stays inactive until it is switched to), so a step may use the objects of
    // the steps before it, but no awake has run on them yet: the camera is made first because the
    // game centre's awake looks for it, and the sound manager's clips are set before its awake.
    auto parts = std::make_shared<MainSceneParts>();
    build.step([parts] {
        eng::Engine& e = eng::engine();
        eng::Object* cam = e.create("Main Camera");
        cam->add<eng::Camera>().orthographicSize = kViewSize;

        parts->background = e.create("BackGround")->handle();
        eng::Object* canvas = e.create("Canvas");
        canvas->add<eng::CanvasScaler>();
        parts->canvas = canvas->handle();
    });

    build.step([parts] {
        eng::Engine& e = eng::engine();
        eng::Object* centre = e.create("GameCentre");
        auto& gc = centre->add<GameCentre>();
        gc.mainCanvas = parts->canvas;
        gc.backGround = parts->background;
        gc.dataJson_dog_mian = readText(tablePath("battleData_dog"));
        gc.dataJson_dog_bee = readText(tablePath("battleData_dog_bee"));
        gc.dataJson_dog_had = readText(tablePath("battleData_dog_had"));
    });

    build.step([] {
        eng::Object* sound = eng::engine().create("soundManager");
        auto& sm = sound->add<soundManager>();
        // Clips are scene data: set before the manager's own awake in this batch runs.
        sm.mainBgm = clip("main_bgm.wav");
        sm.battleBgm = clip("battle_bgm.wav");
        sm.btn = clip("btn.wav");
        sm.stick_Sound = clip("stick.wav");
        sm.lose_Sound = clip("lose.wav");
        sm.win_Sound = clip("win.wav");
        sm.line_Sound = clip("line.wav");
    });

    build.step([parts] {
        eng::Engine& e = eng::engine();
        eng::Object* battle = e.create("BattleManager");
        auto& bm = battle->add<BattleManager>();
        bm.checkFrame = e.create("checkFrame", battle)->handle();
        bm.beeFrame = e.create("beeFrame", battle)->handle();
        bm.lineFrame = e.create("lineFrame", battle)->handle();
        buildPlayScene(bm, *e.resolve(parts->background));
    });

    // One screen a step.
    build.step([parts] { buildCheckUI(parts->canvasObject()); });
    build.step([parts] { buildMainUI(parts->canvasObject()); });
    build.step([parts] { buildGameUI(parts->canvasObject()); });
    build.step([parts] { buildTipUI(parts->canvasObject()); });
    build.step([parts] { buildWinUI(parts->canvasObject()); });
    build.step([parts] { buildLoseUI(parts->canvasObject()); });
    build.step([parts] { buildPowerUI(parts->canvasObject()); });
    build.step([] {
        buildFPSDisplay();
        buildActivityOverlay();
    });
}
