// Pictures of the menu screens for the docs, drawn headless by a script as a player would see
// them: the consent panel, the main menu, the unlock dialog, the level select and the stamina
// dialog. Each must be written and show the screen it names.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/prefs/store.h"
#include "game/screens/checkUI.h"
#include "game/screens/mainUI.h"
#include "tests/game/menu_fixture.h"

namespace {

namespace fs = std::filesystem;

const fs::path kShots = fs::path(BUZZ_DATA_DIR) / ".." / "docs" / "screenshots";

class MenuScreenshots : public MenuTest {
  protected:
    void shoot(const std::string& name, const char* open) {
        std::string file = (kShots / name).string();
        play(std::string(R"([{"wait": 0.4}, {"screenshot": ")") + file + R"("}])");
        EXPECT_TRUE(screenOpen(open)) << name;
        ASSERT_TRUE(fs::exists(file)) << file;
        EXPECT_GT(fs::file_size(file), 20000u) << file;  // a drawn screen, not a blank one
    }
};

TEST_F(MenuScreenshots, EveryMenuScreenIsDrawn) {
    fs::create_directories(kShots);
    ASSERT_TRUE(boot({.draw = true, .prepareStore = [] {
                          eng::prefs().setString("checks", "3,1,1");
                          eng::prefs().setInt("keyNum", 4);
                      }}));
    shoot("consent.png", "mainUI");
    ASSERT_TRUE(shown("Canvas/mainUI/ysxy"));

    play(R"([{"click": "Canvas/mainUI/ysxy/agreeBtn"}, {"wait": 1}])");
    DataManager::power = 12;
    DataManager::powerTime = 125;
    shoot("main_menu.png", "mainUI");

    play(R"([{"click": "Canvas/mainUI/beeBtn"}])");
    shoot("unlock_dialog.png", "mainUI");
    play(R"([{"click": "Canvas/mainUI/unLockFrame/closeBtn"}, {"wait": 0.3}])");

    // The level select, as leaving a level in the main pack opens it.
    DataManager::checkType = 0;
    GameCentre::instance->mainUI->hiedMainUI();
    GameCentre::instance->checkUI->showCheckUI();
    shoot("level_select.png", "checkUI");

    play(R"([{"click": "Canvas/checkUI/backBtn"}, {"wait": 0.3}])");
    DataManager::power = 0;
    DataManager::powerLV = 1;
    play(R"([{"click": "Canvas/mainUI/startBtn"}])");
    shoot("stamina_dialog.png", "PowerUI");

    for (const auto& line : eng::Log::lines()) EXPECT_FALSE(line.error) << line.text;
}

}  // namespace
