/*
 * Counts collisions with objects tagged "Bee" and reports a loss on the third, or at once on
 * contact with a deadly layer. Collisions and triggers both end in roleDied, whose dieh flag lets
 * just the first call through, so overlapping contacts cannot report the loss twice.
 */
#include "game/actors/master.h"

#include "engine/physics/contact.h"
#include "game/core/GameCentre.h"
#include "game/round/BattleManager.h"
#include "game/services/Platform_SDK.h"

namespace {
bool deadly(const std::string& layer) { return layer == "Di" || layer == "Water"; }
}  // namespace

void master::awake() { bitNum = 0; }

void master::onCollisionEnter(const eng::Collision& c) {
    if (c.tag == "Bee" && !byBite) cryChange();
    if (deadly(c.layer)) roleDied();
}

void master::onTriggerEnter(const eng::TriggerEvent& t) {
    if (deadly(t.layer)) roleDied();
}

void master::cryChange() {
    Platform_SDK::Instance()->VibrateShort();
    bitNum += 1;
    // The first hit shows child 0 and the third calls roleDied, while the second just vibrates and
    // counts. The children are found by index, so their order in the scene matters.
    if (bitNum == 1)
        if (eng::Object* cry = object().child(0)) cry->setActive(true);
    if (bitNum == 3) roleDied();
}

void master::roleDied() {
    if (dieh) return;
    dieh = true;
    if (eng::Object* dead = object().child(1)) dead->setActive(true);
    if (GameCentre* gc = GameCentre::instance.get())
        if (BattleManager* bm = gc->battle_M.get()) bm->gameLose();
}
