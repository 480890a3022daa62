/*
 * Reports a running round as JSON: the controller's flags and counts, then the screens over the
 * level and the labels under three of them. Everything is reached through the game centre, and a
 * centre, controller or screen that is absent just leaves its entry out. Handles are resolved at
 * the moment of the dump, so destroyed objects do not break it.
 */
#include "content/StateDumpPlay.h"

#include <string>

#include "content/StateDumpScreens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/actors/head.h"
#include "game/actors/master.h"
#include "game/core/GameCentre.h"
#include "game/round/BattleManager.h"
#include "game/screens/TipUI.h"
#include "game/screens/gameUI.h"
#include "game/screens/loseUI.h"
#include "game/screens/winUI.h"

namespace {

// A handle that no longer resolves counts as an empty container.
size_t childCount(eng::Handle h) {
    eng::Object* o = eng::engine().resolve(h);
    return o ? o->childCount() : 0;
}

nlohmann::ordered_json battleSection(const BattleManager& bm) {
    eng::Engine& e = eng::engine();
    size_t props = 0;
    if (eng::Object* frame = e.resolve(bm.checkFrame))
        for (eng::Object* c : frame->children())
            // Names beginning with "0" are the permanent scenery, not the level's props.
            if (c->name().rfind('0', 0) != 0 && !c->destroyPending()) ++props;
    // A stale handle, or an object with neither component, adds nothing. The list can therefore be
    // shorter than "characters", which counts the handles themselves, and its indexes need not
    // match bm.masters.
    nlohmann::ordered_json bites = nlohmann::ordered_json::array();
    for (eng::Handle h : bm.masters) {
        eng::Object* o = e.resolve(h);
        if (!o) continue;
        if (auto* m = o->get<master>())
            bites.push_back(m->bitNum);
        else if (auto* hd = o->get<head>())
            bites.push_back(hd->bitNum);
    }
    nlohmann::ordered_json b;
    b["theCheck"] = bm.theCheck;
    b["gameIng"] = bm.gameIng;
    b["canDrow"] = bm.canDrow;
    b["timer"] = bm.timer;
    b["isBone"] = bm.isBone;
    b["characters"] = bm.masters.size();
    b["hives"] = bm.hivDatas.size();
    b["bees"] = childCount(bm.beeFrame);
    b["lines"] = childCount(bm.lineFrame);
    b["props"] = props;
    b["bites"] = std::move(bites);
    return b;
}

// The object path is the key, so two labels with the same path leave only the later text. A null
// label adds nothing.
void addText(nlohmann::ordered_json& dump, const eng::UiText* t) {
    if (t) dump["texts"][t->object().path()] = t->text;
}

// Walks depth first and drops a whole branch at the first child switched off. The starting
// object's own label and active flag are not looked at, and empty labels are kept.
void addTextsUnder(nlohmann::ordered_json& dump, const eng::Object* o) {
    if (!o) return;
    for (const eng::Object* c : o->children()) {
        if (!c->activeSelf()) continue;
        addText(dump, c->get<eng::UiText>());
        addTextsUnder(dump, c);
    }
}

}  // namespace

void addPlaySections(nlohmann::ordered_json& dump) {
    GameCentre* gc = GameCentre::instance.get();
    if (!gc) return;
    if (BattleManager* bm = gc->battle_M.get()) dump["battle"] = battleSection(*bm);
    addScreenSection(dump, "GameUI", gc->GameUI.get());
    addScreenSection(dump, "TipUI", gc->TipUI.get());
    addScreenSection(dump, "winUI", gc->winUI.get());
    addScreenSection(dump, "loseUI", gc->loseUI.get());
    // The labels shown now, by their object path.
    if (gameUI* hud = gc->GameUI.get()) addTextsUnder(dump, &hud->object());
    if (winUI* w = gc->winUI.get()) addTextsUnder(dump, &w->object());
    if (loseUI* l = gc->loseUI.get()) addTextsUnder(dump, &l->object());
}
