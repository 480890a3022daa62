/*
 * Drops rain by a sequence that waits 0.2 s, spawns one drop and calls `DropRain` again. One call
 * therefore keeps going by itself, and a second call would run another chain beside it.
 */
#include "game/actors/cloudControl.h"

#include "engine/core/template.h"
#include "engine/tween/tween.h"
#include "game/core/GameCentre.h"
#include "game/round/BattleManager.h"

void cloudControl::DropRain() {
    eng::Ref<cloudControl> self(this);
    eng::Sequence s;
    s.interval(0.2f)
        .callback([self] {
            cloudControl* c = self.get();
            if (!c) return;
            c->setRainDrop();
            c->DropRain();
        })
        .id("dropRain");
    eng::play(std::move(s));
}

void cloudControl::setRainDrop() {
    GameCentre* gc = GameCentre::instance.get();
    BattleManager* bm = gc ? gc->battle_M.get() : nullptr;
    eng::Engine& e = eng::engine();
    eng::Object* drop = eng::Templates::instantiate(RanDrop, bm ? e.resolve(bm->checkFrame) : nullptr);
    if (!drop) return;
    eng::Vec3 p = object().worldPosition();
    // Drops fall to the right of the cloud's position: at x 3 they start between 3.2 and 4.8.
    drop->setWorldPosition({p.x + e.random().range(0.2f, 1.8f), p.y, 0});
}

void cloudControl::onDestroy() { eng::engine().tweens().kill("dropRain"); }
