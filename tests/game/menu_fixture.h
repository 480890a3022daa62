#pragma once
// The booted game as a player meets its menus: presses go only to buttons a player can reach
// (shown, on a screen that takes input), and the analytics the activity received read as
// "page|name|type" lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/core/DataManager.h"
#include "game/core/GameCentre.h"
#include "game/round/BattleManager.h"
#include "tests/support/game_fixture.h"

class MenuTest : public GameFixture {
  protected:
    /// The object at `path`, or null.
    eng::Object* at(const std::string& path) { return engine().findPath(path); }

    /// Whether a player can press the object at `path` now: it is shown, on a screen that is
    /// opaque and takes input, and the topmost thing under its centre.
    bool reachable(const std::string& path) {
        eng::Object* o = at(path);
        if (!o || !o->activeInHierarchy() || !eng::groupInteractable(*o) ||
            !eng::groupBlocksRaycasts(*o) || eng::groupAlpha(*o) < 0.99f)
            return false;
        auto* rt = o->get<eng::RectTransform>();
        eng::UiSystem* ui = eng::UiSystem::current();
        if (!rt || !ui) return false;
        for (eng::Object* hit = ui->raycast(rt->screenRect().center()); hit; hit = hit->parent())
            if (hit == o) return true;
        return false;
    }

    /// Presses the object at `path` as a player would; fails the test when it is out of reach.
    void press(const std::string& path) {
        ASSERT_TRUE(reachable(path)) << path << " cannot be pressed now";
        ASSERT_TRUE(click(path)) << path;
    }

    /// The text of the label at `path` ("<missing>" when there is none).
    std::string textAt(const std::string& path) {
        eng::Object* o = at(path);
        auto* t = o ? o->get<eng::UiText>() : nullptr;
        return t ? t->text : "<missing>";
    }

    /// Whether the object at `path` is shown.
    bool shown(const std::string& path) {
        eng::Object* o = at(path);
        return o && o->activeInHierarchy();
    }

    /// A screen's entry of the dump ("mainUI", "checkUI", "PowerUI").
    nlohmann::ordered_json screen(const std::string& name) { return dump()["screens"][name]; }
    /// Whether a screen is fully shown and takes input.
    bool screenOpen(const std::string& name) {
        auto s = screen(name);
        return s["opacity"].get<float>() > 0.99f && s["input"].get<bool>();
    }
    /// Whether a screen is fully hidden and lets input through.
    bool screenClosed(const std::string& name) {
        auto s = screen(name);
        return s["opacity"].get<float>() < 0.01f && !s["input"].get<bool>();
    }

    /// Every analytics event the activity received, as "page|name|type".
    std::vector<std::string> reports() {
        std::vector<std::string> out;
        for (const auto& c : callsTo("postMessage")) {
            auto params = nlohmann::json::parse(c[2].get<std::string>());
            out.push_back(c[1].get<std::string>() + "|" +
                          params["page_location"].get<std::string>() + "|" +
                          params["type"].get<std::string>());
        }
        return out;
    }
    /// The events reported from now on.
    std::vector<std::string> reportsSince(size_t before) {
        auto all = reports();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())), all.end()};
    }

    BattleManager& battle() { return *GameCentre::instance->battle_M.get(); }
};
