/*
 * Prepares a hive at the start and opens it on its first collision. In pack 1, and in pack 0 when
 * `checks[0]` is one of the listed numbers, its collider stops being a trigger, so it blocks
 * bodies and gets collisions. Pack 1 also shows its child group piece by piece, and the first
 * touch hides that group and tells the battle manager.
 */
#include "game/actors/beeHive.h"

#include "engine/physics/colliders.h"
#include "engine/tween/tween.h"
#include "game/core/DataManager.h"
#include "game/core/GameCentre.h"
#include "game/round/BattleManager.h"

namespace {
bool solidInMainPack(int reached) {
    for (int n : {5, 10, 26, 27, 65})
        if (reached == n) return true;
    return false;
}
}  // namespace

void beeHive::start() {
    int pack = DataManager::checkType;
    bool solid = pack == 1 || (pack == 0 && !DataManager::checks.empty() &&
                               solidInMainPack(DataManager::checks[0]));
    if (!solid) return;
    if (auto* cap = object().get<eng::CapsuleCollider2D>()) cap->setTrigger(false);
    if (pack != 1) return;
    eng::Object* pic = object().child(0);
    eng::Object* group = object().child(1);
    if (pic && pic->child(0)) pic->child(0)->setActive(true);
    if (!group) return;
    group->setActive(true);
    group->setLocalPosition(object().worldPosition().x > 0 ? eng::Vec3{-0.2f, 0.9f, 0}
                                                           : eng::Vec3{0.7f, 0.9f, 0});
    for (size_t i = 0; i < group->childCount(); ++i) {
        eng::Handle h = group->child(i)->handle();
        // Staggers the children: the first is due after 0 s, the second after 0.2 s, the third
        // after 0.4 s.
        eng::delayCall(0.2f * static_cast<float>(i), [h] {
            if (eng::Object* o = eng::engine().resolve(h)) o->setActive(true);
        });
    }
}

void beeHive::onCollisionEnter(const eng::Collision&) {
    if (DataManager::checkType != 1 || isOut) return;
    // Set before anything else, so further collisions don't report the release again.
    isOut = true;
    if (GameCentre* gc = GameCentre::instance.get())
        if (BattleManager* bm = gc->battle_M.get()) bm->touchOutBee();
    if (eng::Object* pic = object().child(0))
        if (pic->child(0)) pic->child(0)->setActive(false);
    if (eng::Object* group = object().child(1)) group->setActive(false);
}
