#pragma once
// Levels made for a test: a fixture that swaps a pack's table for a few rows of its own and
// reads the round's state.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/core/DataManager.h"
#include "game/core/GameCentre.h"
#include "game/round/BattleManager.h"
#include "tests/support/game_fixture.h"

class PlayFixture : public GameFixture {
protected:
    struct Row {
        int y;                  // 1 bottom .. 10 top
        std::vector<std::string> cells;  // x1.. (missing cells are empty)
    };

    /// Boots with unlimited stamina, every pack open and reached far enough.
    bool bootPlay(FixtureOptions o = {}) {
        auto prepare = o.prepareStore;
        o.prepareStore = [prepare] {
            eng::prefs().setString("checks", "20,20,20");
            eng::prefs().setString("checkUnlock", "1,1,1");
            eng::prefs().setInt("powerLV", 3);
            eng::prefs().setString("timers", "10,10,0,0");
            if (prepare) prepare();
        };
        return boot(o);
    }

    /// Replaces level 1 of `pack` with `rows` (and nothing else in that pack).
    void level(int pack, const std::vector<Row>& rows) {
        std::vector<checkT> table;
        for (const Row& r : rows) {
            checkT t;
            t.check = "1";
            t.y = std::to_string(r.y);
            std::string* cells[] = {&t.x1, &t.x2, &t.x3, &t.x4, &t.x5, &t.x6, &t.x7, &t.x8};
            for (size_t c = 0; c < 8; ++c) *cells[c] = c < r.cells.size() ? r.cells[c] : "0";
            table.push_back(t);
        }
        GameCentre& gc = *GameCentre::instance.get();
        (pack == 0 ? gc.checkData_main : pack == 1 ? gc.checkData_bee : gc.checkData_had) = table;
        gc.getCheckLength();
    }

    /// Starts level 1 of `pack` and lets its first frame run.
    void startLevel(int pack) {
        start(pack, 1);
        frames(1);
    }

    /// Draws a stroke through `points` (world coordinates) over `seconds`.
    void drawLine(const std::vector<eng::Vec2>& points, double seconds = 0.3) {
        std::string s = "[{\"drag\": [";
        for (size_t i = 0; i < points.size(); ++i)
            s += (i ? "," : "") + std::string("[") + std::to_string(points[i].x) + "," +
                 std::to_string(points[i].y) + "]";
        s += "], \"seconds\": " + std::to_string(seconds) + "}]";
        play(s);
    }

    BattleManager& bm() { return *GameCentre::instance->battle_M.get(); }
    eng::Object* frameOf(eng::Handle h) { return engine().resolve(h); }
    size_t bees() { return frameOf(bm().beeFrame)->childCount(); }
    size_t lines() { return frameOf(bm().lineFrame)->childCount(); }
    /// Placed props of prop code `code` ("1" finds characters, not "16stone"), or of a
    /// template name ("rainDrop").
    std::vector<eng::Object*> props(const std::string& code) {
        std::vector<eng::Object*> out;
        for (eng::Object* c : frameOf(bm().checkFrame)->children()) {
            const std::string& n = c->name();
            if (c->destroyPending() || n.rfind(code, 0) != 0) continue;
            if (n.size() > code.size() && std::isdigit(static_cast<unsigned char>(n[code.size()])))
                continue;
            out.push_back(c);
        }
        return out;
    }
    /// The analytics events reported so far, by name.
    std::vector<std::string> events() {
        std::vector<std::string> out;
        for (const auto& c : callsTo("postMessage"))
            out.push_back(nlohmann::json::parse(c[2].get<std::string>())["page_location"]);
        return out;
    }
    size_t reportCount(const std::string& name) {
        auto all = events();
        return static_cast<size_t>(std::count(all.begin(), all.end(), name));
    }
    bool reported(const std::string& name) {
        for (const auto& e : events())
            if (e == name) return true;
        return false;
    }
};
