/*
 * Turns contacts into the character's fate and passes it on to the battle manager. Bites add up in
 * `cryChange`, deadly layers end in `roleDied` at once, and objects named "16..." or "17..." are
 * handled as stone and bone. `Died` is final: no method here leaves it except `awake`, so later
 * bites and bones change nothing.
 */
#include "game/actors/head.h"

#include <algorithm>

#include "engine/anim/skeleton.h"
#include "engine/physics/colliders.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"
#include "game/core/GameCentre.h"
#include "game/round/BattleManager.h"

namespace {
bool deadly(const std::string& layer) { return layer == "Di" || layer == "Water" || layer == "trap"; }

BattleManager* round() {
    GameCentre* gc = GameCentre::instance.get();
    return gc ? gc->battle_M.get() : nullptr;
}

eng::SkeletonAnimation* animationOf(eng::Object* o) {
    eng::Object* c0 = o ? o->child(0) : nullptr;
    return c0 ? c0->get<eng::SkeletonAnimation>() : nullptr;
}
}  // namespace

void head::awake() {
    stoneTouchLsit.clear();
    body = object().get<eng::Rigidbody2D>();
    bitNum = 0;
    headState = HeadState::Idle;
}

bool head::gravityOn() const {
    eng::Rigidbody2D* rb = body.get();
    return rb && rb->gravityScale() != 0;
}

void head::play(const char* animation) {
    if (auto* a = animationOf(&object())) a->setAnimation(animation);
}

void head::onCollisionEnter(const eng::Collision& c) {
    // Collisions count only while the body has gravity; triggers are not held back by this.
    if (!gravityOn()) return;
    if ((c.tag == "Bee" || c.layer == "rain") && !byBite) cryChange();
    if (deadly(c.layer)) {
        roleDied();
        if (BattleManager* bm = round()) bm->DogDied();
    }
    triggerStone(c.object());
    triggerBone(c.object());
}

void head::onCollisionStay(const eng::Collision& c) {
    // A stone already touching when gravity comes on had its enter event ignored, so the lasting
    // contact picks it up here.
    if (gravityOn()) triggerStone(c.object());
}

void head::onTriggerEnter(const eng::TriggerEvent& t) {
    if (!deadly(t.layer)) return;
    roleDied();
    if (BattleManager* bm = round()) bm->DogDied();
}

void head::cryChange() {
    if (headState == HeadState::Died) return;
    // The first bite plays "bz", the second just counts and the third kills.
    bitNum += 1;
    if (bitNum == 1) play("bz");
    if (bitNum == 3) {
        roleDied();
        if (BattleManager* bm = round()) bm->DogByBite();
    }
}

void head::roleDied() {
    if (headState == HeadState::Died) return;
    headState = HeadState::Died;
    play("bz2");
}

void head::triggerStone(eng::Object* other) {
    // Matches the start of the name: "16a" fits, "216" does not.
    if (!other || other->name().rfind("16", 0) != 0) return;
    eng::Handle h = other->handle();
    if (std::find(stoneTouchLsit.begin(), stoneTouchLsit.end(), h) != stoneTouchLsit.end()) return;
    // Remembered because `onCollisionStay` keeps reporting the same stone, which would restart its
    // animation and queue another delay each time.
    stoneTouchLsit.push_back(h);
    if (auto* a = animationOf(other)) a->setAnimation("doudong");
    eng::delayCall(2.0f, [h] {
        eng::Object* stone = eng::engine().resolve(h);
        if (!stone) return;
        // As a trigger the stone no longer holds anything up, so bodies pass through it.
        if (auto* box = stone->get<eng::BoxCollider2D>()) box->setTrigger(true);
        if (auto* a = animationOf(stone)) {
            a->loop = false;
            a->setAnimation("animation");
        }
    });
}

void head::triggerBone(eng::Object* other) {
    // Eating needs `Idle`, so a dead head or one that has already eaten leaves the bone in place.
    if (headState != HeadState::Idle || !other || other->name().rfind("17", 0) != 0) return;
    headState = HeadState::Eat;
    play("eat");
    if (BattleManager* bm = round()) bm->isBone = false;
    eng::engine().destroy(other);
}
