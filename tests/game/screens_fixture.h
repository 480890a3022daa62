#pragma once
// The headless game with handy reads for the screens over the play: the screens themselves,
// their group faders, the reports the game sent and world-point drawing.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/core/DataManager.h"
#include "game/core/GameCentre.h"
#include "game/round/BattleManager.h"
#include "game/screens/TipUI.h"
#include "game/screens/gameUI.h"
#include "game/screens/loseUI.h"
#include "game/screens/winUI.h"
#include "tests/support/game_fixture.h"

class ScreensFixture : public GameFixture {
  protected:
    using Report = std::tuple<std::string, std::string, std::string>;

    GameCentre& centre() { return *GameCentre::instance.get(); }
    BattleManager& battle() { return *centre().battle_M.get(); }
    gameUI& hud() { return *centre().GameUI.get(); }
    TipUI& tip() { return *centre().TipUI.get(); }
    winUI& win() { return *centre().winUI.get(); }

    eng::Object* at(const std::string& path) { return engine().findPath(path); }
    /// Whether the object at `path` exists and is shown itself.
    bool shown(const std::string& path) {
        eng::Object* o = at(path);
        return o && o->activeSelf();
    }
    eng::CanvasGroup& groupOf(const std::string& path) {
        return *at(path)->get<eng::CanvasGroup>();
    }
    /// Fully shown: opaque and taking input.
    bool open(const std::string& path) {
        eng::CanvasGroup& g = groupOf(path);
        return g.alpha == 1.0f && g.interactable && g.blocksRaycasts;
    }
    /// Fully hidden: transparent and letting input through.
    bool closed(const std::string& path) {
        eng::CanvasGroup& g = groupOf(path);
        return g.alpha == 0.0f && !g.interactable && !g.blocksRaycasts;
    }
    eng::Vec2 anchored(const std::string& path) {
        return at(path)->get<eng::RectTransform>()->anchoredPosition;
    }

    /// Every analytics report as (page, name, type), oldest first.
    std::vector<Report> reports() {
        std::vector<Report> out;
        for (const auto& c : callsTo("postMessage")) {
            auto params = nlohmann::json::parse(c[2].get<std::string>());
            out.emplace_back(c[1].get<std::string>(), params["page_location"].get<std::string>(),
                             params["type"].get<std::string>());
        }
        return out;
    }
    bool reported(const std::string& name) {
        for (const auto& r : reports())
            if (std::get<1>(r) == name) return true;
        return false;
    }

    /// Plays the level with the stored progress `reached` in its pack, past the HUD's fade.
    void playLevel(int pack, int level, int reached) {
        DataManager::checks[pack] = reached;
        start(pack, level);
        run(0.35);
    }
};
