/*
 * Turns pointer input into a physical line while the round has both canDrow and gameIng set. A
 * press creates the line, holding feeds it points, and a release or contact with a wall ends it. A
 * stroke of two or more points becomes dynamic, starts the battle and closes drawing; a shorter
 * one is destroyed and drawing stays open.
 */
#include "game/actors/lineControl.h"

#include "engine/core/template.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "game/actors/line.h"
#include "game/audio/soundManager.h"
#include "game/core/DataManager.h"
#include "game/core/GameCentre.h"
#include "game/round/BattleManager.h"
#include "game/screens/gameUI.h"

void lineControl::start() {
    auto& src = object().add<eng::AudioSource>();
    if (soundManager* sm = soundManager::Instance.get()) src.clip = sm->line_Sound;
    src.loop = true;
    lineSource = &src;
}

void lineControl::update() {
    GameCentre* gc = GameCentre::instance.get();
    BattleManager* bm = gc ? gc->battle_M.get() : nullptr;
    if (!bm || !bm->canDrow || !bm->gameIng) return;
    if (eng::Input::pointerDown()) startDraw();
    // Release is handled before the held state: endDraw clears mouseDown, so a DrawIng call in the
    // same frame stops at its guard.
    if (eng::Input::pointerUp()) endDraw();
    if (eng::Input::pointerHeld()) DrawIng();
}

void lineControl::startDraw() {
    mouseDown = true;
    eng::Object* obj = eng::Templates::instantiate(linePre, eng::engine().resolve(lineFrame));
    currenLine = obj ? obj->get<line>() : nullptr;
    if (line* l = currenLine.get()) {
        // The line stays kinematic with a trigger edge while it grows. Its width must be set
        // before any point arrives: 0.2 gives a point spacing of 0.16 and a circle radius of 0.1.
        l->usePhysics(false);
        l->setLineWidth(lineWidth);
    }
    playLineSound();
    if (GameCentre* gc = GameCentre::instance.get())
        if (gameUI* hud = gc->GameUI.get()) hud->hideGuideFrame();
}

void lineControl::DrawIng() {
    line* l = currenLine.get();
    if (!mouseDown || !l) return;
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    eng::Vec2 p = cam->screenToWorld(eng::Input::pointerPosition());
    // The probe is much thinner than the line: a width of 0.2 gives a radius of 0.04. A point that
    // hits a wall is not added, and the player has to press again to draw further.
    eng::Collider2D* hit = eng::Physics::get().overlapCircle(p, lineWidth * 0.2f);
    if (hit && hit->object().tag == "wall") {
        endDraw();
        return;
    }
    l->addPoint(p);
}

void lineControl::endDraw() {
    mouseDown = false;
    if (line* l = currenLine.get()) {
        if (l->pointsCount > 1) {
            l->usePhysics(true);
            // Dropped before the battle starts, so later input through this component cannot add
            // points to the finished line.
            currenLine = {};
            GameCentre* gc = GameCentre::instance.get();
            if (BattleManager* bm = gc ? gc->battle_M.get() : nullptr) {
                bm->startBattle();
                bm->canDrow = false;
            }
        } else {
            eng::engine().destroy(&l->object());
            currenLine = {};
        }
    }
    // Runs even when there was no line, because startDraw starts the looping sound whether or not
    // the template produced one.
    if (auto* src = lineSource.get()) src->stop();
}

void lineControl::playLineSound() {
    if (!DataManager::voice) return;
    if (auto* src = lineSource.get()) src->play();
}
