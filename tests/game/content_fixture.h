#pragma once
// A booted game inside level 1 of the main pack with every prop cleared away, so a test places
// exactly the props it needs through the level builder and reads what they became.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "game/core/GameCentre.h"
#include "game/round/BattleManager.h"
#include "tests/support/game_fixture.h"

class ContentTest : public GameFixture {
  protected:
    void SetUp() override { enter(); }

    /// Boots (again), starts level 1 of the main pack and clears it.
    void enter(FixtureOptions options = {}) {
        ASSERT_TRUE(boot(std::move(options)));
        start(0, 1);
        frames(1);
        ASSERT_NE(bm(), nullptr);
        clear();
    }

    BattleManager* bm() {
        GameCentre* gc = GameCentre::instance.get();
        return gc ? gc->battle_M.get() : nullptr;
    }
    BattleManager& battle() { return *bm(); }
    eng::Object& props() { return *engine().resolve(battle().checkFrame); }

    /// Clears the level (the permanent scenery stays) and lets the clear happen.
    void clear() {
        battle().FreshGame();
        frames(1);
    }
    /// Places one prop text on column `x`, row `y` and returns the placed object.
    eng::Object& place(int x, int y, const std::string& text) {
        size_t before = props().childCount();
        battle().setProp(x, y, text);
        EXPECT_EQ(props().childCount(), before + 1) << text;
        return *props().child(props().childCount() - 1);
    }
    /// Starts the battle the way a finished line does.
    void startBattle() {
        battle().startBattle();
        battle().canDrow = false;
    }
    /// The world position of the bottom-left corner of cell (x, y).
    static eng::Vec2 cell(int x, int y) {
        return {static_cast<float>(x - 4), static_cast<float>(y - 5)};
    }
};

inline void expectNear(eng::Vec2 got, eng::Vec2 want, const std::string& what, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
}
