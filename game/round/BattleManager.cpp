/*
 * Runs a round from set-up to result. gameStart clears the old state and sets the map, startBattle
 * sets bodies and bees moving and starts the clock, and the clock, a bite or a death leads to
 * gameWin or gameLose. gameIng marks a round in progress, and checkType 1 swaps what a bite and a
 * run-out clock mean. Delayed callbacks hold an eng::Ref and test it when they fire, because the
 * manager may be gone by then.
 */
#include "game/round/BattleManager.h"

#include "engine/core/log.h"
#include "engine/prefs/store.h"
#include "engine/core/template.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/text_mesh.h"
#include "engine/tween/tween.h"
#include "game/actors/bee.h"
#include "game/actors/cloudControl.h"
#include "game/audio/soundManager.h"
#include "game/core/DataManager.h"
#include "game/core/GameCentre.h"
#include "game/core/checkT.h"
#include "game/round/propPre.h"
#include "game/screens/checkUI.h"
#include "game/screens/gameUI.h"
#include "game/screens/mainUI.h"
#include "game/screens/winUI.h"
#include "game/services/Platform_SDK.h"

namespace {

// Null while there is no GameCentre or it has no game screen, so callers test the result before
// each use.
gameUI* hud() {
    GameCentre* gc = GameCentre::instance.get();
    return gc ? gc->GameUI.get() : nullptr;
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

void BattleManager::start() {
    if (GameCentre* gc = GameCentre::instance.get()) gc->battle_M = this;
    if (PropPres.empty()) PropPres.resize(1);
    PropPres[0] = DataManager::isDog ? dogPre : boyPre;
}

// ---- the round -------------------------------------------------------------------------------

void BattleManager::gameStart(int check) {
    Platform_SDK::Instance()->StartRecord();
    // -1 means the level already held in theCheck; any other value replaces it.
    if (check == -1) check = theCheck;
    theCheck = check;
    // Has to come before setMap: it empties the board frames, the lists and the prop grid, and run
    // afterwards it would wipe whatever had been put there.
    FreshGame();
    setMap();
    gameIng = true;
    if (gameUI* h = hud()) h->showGameUI();
    Platform_SDK::Instance()->ShowBanner(false);

    // A checkType outside the list counts as level 0 reached, which avoids indexing past the end
    // of checks.
    int ct = DataManager::checkType;
    int reached = ct >= 0 && ct < static_cast<int>(DataManager::checks.size())
                      ? DataManager::checks[ct]
                      : 0;
    // Passes once per new level. With firstCheck at 4, both the level played and the level reached
    // must be 5; firstCheck then becomes 5 and is stored, so replaying level 5 is not reported
    // again.
    if (theCheck == DataManager::firstCheck + 1 && reached == DataManager::firstCheck + 1) {
        eng::Log::info("第一关卡 " + std::to_string(DataManager::firstCheck));
        Platform_SDK::Instance()->ReportNormalType("battle", "startGame_" + std::to_string(theCheck),
                                                   "0");
        DataManager::firstCheck = theCheck;
        eng::prefs().setInt("firstCheck", DataManager::firstCheck);
    }
}

void BattleManager::FreshGame() {
    eng::Engine& e = eng::engine();
    timer = 10;
    propData.assign(8, std::vector<int>(10, 0));
    masters.clear();
    hivDatas.clear();
    canDrow = true;
    mastrNum = 0;
    battleType = BattleType::Save;
    isBone = false;
    if (eng::Object* t = e.resolve(timerNum)) t->setActive(false);
    if (eng::Object* frame = e.resolve(checkFrame))
        for (eng::Object* child : frame->children())
            if (!startsWith(child->name(), "0")) e.destroy(child);
    for (eng::Handle h : {beeFrame, lineFrame})
        if (eng::Object* frame = e.resolve(h))
            for (eng::Object* child : frame->children()) e.destroy(child);
    // A countdown step still waiting from the last round would otherwise fire into the new one.
    e.tweens().kill("timerRun");
}

void BattleManager::startBattle() {
    eng::Engine& e = eng::engine();
    // In type 1 the hives stay closed at the start; touchOutBee can release them through the same
    // outBee.
    if (DataManager::checkType != 1) outBee();
    if (eng::Object* t = e.resolve(timerNum)) t->setActive(true);
    timerRun();
    if (eng::Object* frame = e.resolve(checkFrame)) {
        // Walks a copy of the child list, because destroying an entry inside the loop could
        // disturb the original.
        for (eng::Object* child : std::vector<eng::Object*>(frame->children())) {
            // A destroyed object can still be listed for a while, and it must not be set moving.
            if (child->destroyPending()) continue;
            const std::string& n = child->name();
            // The test looks at the start of the name, so "15" does not fall into this branch.
            // Names with 5 are removed, 15 rises through negative gravity on its first child's
            // body, 17 to 19 fall by their own body, and 20 starts its rain.
            if (startsWith(n, "5")) {
                e.destroy(child);
            } else if (startsWith(n, "15")) {
                if (eng::Object* c0 = child->child(0))
                    if (auto* rb = c0->get<eng::Rigidbody2D>()) rb->setGravityScale(-1);
            } else if (startsWith(n, "17") || startsWith(n, "18") || startsWith(n, "19")) {
                if (auto* rb = child->get<eng::Rigidbody2D>()) rb->setGravityScale(1);
            } else if (startsWith(n, "20")) {
                if (auto* cloud = child->get<cloudControl>()) cloud->DropRain();
            }
        }
    }
    for (eng::Handle m : masters)
        if (eng::Object* o = e.resolve(m))
            if (auto* rb = o->get<eng::Rigidbody2D>()) rb->setGravityScale(1);
    if (gameUI* h = hud()) h->showTipButton(false);
}

void BattleManager::outBee() {
    eng::Ref<BattleManager> self(this);
    for (const hivData& hive : hivDatas) {
        // Copied out of the loop because the delayed calls run after hive has gone out of scope.
        eng::Handle biv = hive.hiv;
        auto schedule = [&](int count, bool big) {
            for (int j = 0; j < count; ++j) {
                // Spaces the bees 0.3 seconds apart: three of them come at 0, 0.3 and 0.6. Big and
                // small bees each count from 0, so the two series overlap.
                eng::delayCall(0.3f * static_cast<float>(j), [self, biv, big] {
                    BattleManager* bm = self.get();
                    // FreshGame sets canDrow back to true, so a call that comes due while it is
                    // still set adds no bee to a cleared board.
                    if (bm && !bm->canDrow) bm->setBee(big, biv);
                });
            }
        };
        schedule(hive.bigBee, true);
        schedule(hive.smallBee, false);
    }
}

void BattleManager::touchOutBee() { outBee(); }

void BattleManager::setBee(bool isBig, eng::Handle biv) {
    eng::Engine& e = eng::engine();
    // The hive is looked up again at spawn time, as it may have been destroyed during the delay.
    eng::Object* hive = e.resolve(biv);
    if (!hive) return;
    // Bees fly only where a character is: a level without one has nothing to chase.
    std::vector<eng::Handle> live;
    for (eng::Handle m : masters) live.push_back(m);
    if (live.empty()) return;
    eng::Object* beeObj = eng::Templates::instantiate(beePre, e.resolve(beeFrame));
    if (!beeObj) return;
    int pick = e.random().range(0, static_cast<int>(live.size()));
    if (auto* b = beeObj->get<bee>()) {
        b->isBig = isBig;
        b->aimObj = live[static_cast<size_t>(pick)];
    }
    eng::Vec3 p = hive->worldPosition();
    beeObj->setWorldPosition({p.x + 0.5f, p.y + 0.5f, 0});
}

// Shows the current number and schedules the next step, which calls this method again. From 10,
// the display reaches 0 after ten seconds, and the result follows one second later, when a step
// finds the timer already at 0.
void BattleManager::timerRun() {
    eng::Engine& e = eng::engine();
    eng::Object* t = e.resolve(timerNum);
    if (t) {
        // Each step leaves the number at double size, so the scale is reset before it grows again.
        t->setLocalScale({1, 1, 0});
        if (auto* text = t->get<eng::TextMesh>()) text->text = std::to_string(timer);
    }
    eng::Ref<BattleManager> self(this);
    eng::Sequence s;
    // Without a number object the animation is skipped, but the step below is still scheduled and
    // the round can end.
    if (t) s.insert(0, eng::scaleTo(*t, 2.0f, 0.5f));
    // One step a second: the growing number runs inside the step, not before it.
    s.insertCallback(1.0f, [self] {
         BattleManager* bm = self.get();
         if (!bm) return;
         if (bm->timer != 0) {
             bm->timer -= 1;
             bm->timerRun();
             return;
         }
         // A round that has already ended gets no second result from the clock.
         if (!bm->gameIng) return;
         // Running out of time wins a normal round, but loses it in type 1 or once isBone is set.
         if (DataManager::checkType == 1 || bm->isBone)
             bm->gameLose();
         else
             bm->gameWin();
     }).id("timerRun");
    eng::play(std::move(s));
}

void BattleManager::DogByBite() {
    // The reverse of the clock's rule: in type 1 a bite is the goal, elsewhere it loses the round.
    if (DataManager::checkType == 1)
        gameWin();
    else
        gameLose();
}

void BattleManager::DogDied() { gameLose(); }

void BattleManager::gameLose() {
    // Several hits can arrive close together; only the first one reports the loss and schedules
    // the restart.
    if (!gameIng) return;
    eng::engine().tweens().kill("timerRun");
    gameIng = false;
    Platform_SDK::Instance()->ReportNormalType("battle", "loseGame_" + std::to_string(theCheck), "0");
    if (soundManager* sm = soundManager::Instance.get()) soundManager::playSound(sm->lose_Sound);
    if (gameUI* h = hud()) h->showResoulPIc(false, false);
    eng::Ref<BattleManager> self(this);
    // Leaves the result picture up for 1.5 seconds before the restart is requested.
    eng::delayCall(1.5f, [self] {
        if (BattleManager* bm = self.get()) bm->restartGame();
    });
}

void BattleManager::gameWin() {
    eng::engine().tweens().kill("timerRun");
    Platform_SDK::Instance()->ReportNormalType("battle", "winGame_" + std::to_string(theCheck), "0");
    gameIng = false;
    if (gameUI* h = hud()) h->showResoulPIc(true, false);
    if (GameCentre* gc = GameCentre::instance.get())
        if (winUI* w = gc->winUI.get()) w->setShotPic();
    eng::Ref<BattleManager> self(this);
    // The board is cleared half a second later, after setShotPic has been called on the win
    // screen, because FreshGame destroys what is on it.
    eng::delayCall(0.5f, [self] {
        BattleManager* bm = self.get();
        if (!bm) return;
        bm->FreshGame();
        Platform_SDK::Instance()->StopRecord();
        bm->gameIng = false;
        if (gameUI* h = hud()) h->hiedGameUI();
        if (GameCentre* gc = GameCentre::instance.get())
            if (winUI* w = gc->winUI.get()) w->showWinUI();
    });
    if (soundManager* sm = soundManager::Instance.get()) soundManager::playSound(sm->win_Sound);
}

void BattleManager::restartGame() {
    GameCentre* gc = GameCentre::instance.get();
    if (!gc) return;
    eng::Ref<BattleManager> self(this);
    // Hands over the level and two callbacks: the first does nothing, the second clears the round
    // and goes back to the main screen.
    gc->startGame(
        theCheck, [] {},
        [self] {
            BattleManager* bm = self.get();
            if (!bm) return;
            bm->FreshGame();
            if (gameUI* h = hud()) h->hideGameUI();
            if (GameCentre* g = GameCentre::instance.get())
                if (mainUI* m = g->mainUI.get()) m->showMainUI();
        });
}

void BattleManager::nextCheck() {
    GameCentre* gc = GameCentre::instance.get();
    if (!gc) return;
    eng::Ref<BattleManager> self(this);
    gc->startGame(
        [self] {
            BattleManager* bm = self.get();
            if (!bm) return;
            int ct = DataManager::checkType;
            // Leaving the furthest level reached goes through a rewarded video, an earlier one
            // does not. With 7 reached, going on from 7 shows the video and then opens 8, while
            // going on from 5 starts 6 directly.
            if (bm->theCheck == DataManager::checks[ct]) {
                // Taken before the level is raised, so the start and finish reports carry the same
                // number.
                std::string n = std::to_string(DataManager::checks[ct]);
                Platform_SDK::Instance()->ReportVideoType("battle", "skipCheck_" + n + "_start", "1");
                Platform_SDK::Instance()->ShowRewardedVideoAd([self, n] {
                    BattleManager* b = self.get();
                    if (!b) return;
                    int type = DataManager::checkType;
                    Platform_SDK::Instance()->ReportVideoType("battle", "skipCheck_" + n + "_over", "2");
                    // Progress is raised and saved before the next level starts, so gameStart
                    // already sees the new level as reached.
                    DataManager::checks[type] += 1;
                    DataManager::saveData();
                    b->gameStart(DataManager::checks[type]);
                });
            } else {
                bm->gameStart(bm->theCheck + 1);
            }
        },
        nullptr);
}

void BattleManager::backMain() {
    // Leaving works only during a round. FreshGame stops the clock, and neither a win nor a loss
    // is reported.
    if (!gameIng) return;
    gameIng = false;
    FreshGame();
    if (gameUI* h = hud()) h->hideGameUI();
    if (GameCentre* gc = GameCentre::instance.get())
        if (checkUI* c = gc->checkUI.get()) c->showCheckUI();
}
