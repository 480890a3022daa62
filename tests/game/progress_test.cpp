// The progress store: defaults, round trips and damaged values, as the game loads and saves them.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/prefs/store.h"
#include "game/core/DataManager.h"
#include "game/core/ToolLogic.h"
#include "game/services/AD_SDK.h"
#include "game/services/Platform_SDK.h"
#include "tests/support/game_fixture.h"

namespace {

class ProgressTest : public GameFixture {};

// The store on its own, before any scene has run.
class StoreOnlyTest : public ::testing::Test {
protected:
    // The store is installed as a raw pointer and stays owned by the member below. Members are
    // built before this body runs, so the pointer is already valid.
    StoreOnlyTest() { eng::installPrefs(store.get()); }
    // Uninstalls the store while it still exists, since members are destroyed only after this
    // body. The statics are reset because they outlive the test and would carry its values into
    // the next one.
    ~StoreOnlyTest() override {
        eng::installPrefs(nullptr);
        resetGameStatics();
    }
    eng::Engine engine;
    std::unique_ptr<eng::KeyValueStore> store = eng::makeMemoryStore();
};

TEST_F(StoreOnlyTest, EmptyStoreLoadsDefaults) {
    DataManager::loadData();
    EXPECT_EQ(DataManager::power, 50);
    EXPECT_EQ(DataManager::powerTime, 0);
    EXPECT_EQ(DataManager::timers, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(DataManager::checks, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(DataManager::checkUnlock, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(DataManager::firstCheck, 0);
    EXPECT_EQ(DataManager::keyNum, 1);
    EXPECT_TRUE(DataManager::voice);
    EXPECT_FALSE(DataManager::hadAddDesk);
    EXPECT_TRUE(DataManager::isDog);
}

TEST_F(ProgressTest, StoredValuesLoadAndSaveBackTheSameText) {
    // The values are put in before the game loads its progress, so the checks below see what
    // booting read, without a loadData call of their own.
    ASSERT_TRUE(boot({.prepareStore = [] {
        eng::prefs().setString("checks", "12,3,1");
        eng::prefs().setString("checkUnlock", "1,1,0");
        eng::prefs().setInt("keyNum", 4);
        eng::prefs().setInt("firstCheck", 7);
        eng::prefs().setInt("hadAddDesk", 0);
    }}));
    EXPECT_EQ(DataManager::checks, (std::vector<int>{12, 3, 1}));
    EXPECT_EQ(DataManager::keyNum, 4);
    EXPECT_EQ(DataManager::firstCheck, 7);
    EXPECT_TRUE(DataManager::hadAddDesk);  // the key's presence is what counts
    DataManager::saveData();
    EXPECT_EQ(eng::prefs().getString("checks"), "12,3,1");
    EXPECT_EQ(eng::prefs().getString("checkUnlock"), "1,1,0");
    // The default of -1 would expose a missing key. Saving has replaced the stored 0 with 1,
    // because loading had already turned the flag on.
    EXPECT_EQ(eng::prefs().getInt("hadAddDesk", -1), 1);
}

TEST_F(StoreOnlyTest, VoiceFlagReadsOneAsOnAndEverythingElseAsOff) {
    struct Case {
        std::function<void()> prepare;
        bool voice;
    } cases[] = {
        {[] {}, true},
        {[] { eng::prefs().setInt("voice", 1); }, true},
        {[] { eng::prefs().setInt("voice", 0); }, false},
        {[] { eng::prefs().setInt("voice", 2); }, false},
    };
    for (auto& c : cases) {
        // Removes what the case before left behind; the first case needs the key to be absent,
        // which counts as voice on.
        eng::prefs().deleteKey("voice");
        c.prepare();
        DataManager::loadData();
        EXPECT_EQ(DataManager::voice, c.voice);
    }
}

// saveData writes hadAddDesk when it is true but leaves the key alone when it is false, so a
// shortcut once recorded stays recorded. It does not write firstCheck at all: the key deleted here
// is not put back.
TEST_F(ProgressTest, SaveNeverClearsTheShortcutFlagAndSkipsClockKeys) {
    ASSERT_TRUE(boot());
    DataManager::hadAddDesk = true;
    DataManager::saveData();
    DataManager::hadAddDesk = false;
    eng::prefs().deleteKey("firstCheck");
    DataManager::saveData();
    EXPECT_TRUE(eng::prefs().hasKey("hadAddDesk"));
    EXPECT_FALSE(eng::prefs().hasKey("firstCheck"));
    DataManager::loadData();
    EXPECT_TRUE(DataManager::hadAddDesk);
}

TEST_F(ProgressTest, DamagedArraysFallBackToDefaultsWithAnErrorLine) {
    // Each text breaks one rule: no content, an empty item, a letter, two numbers where three are
    // needed, and the wrong separator. One bad item discards the whole array instead of keeping
    // its readable part.
    const char* damaged[] = {"", "1,,1", "1,a,1", "2,2", "1;1;1"};
    ASSERT_TRUE(boot());
    for (const char* text : damaged) {
        eng::Log::clear();
        eng::prefs().setString("checks", text);
        DataManager::loadData();
        EXPECT_EQ(DataManager::checks, (std::vector<int>{1, 1, 1})) << '"' << text << '"';
        EXPECT_TRUE(eng::Log::contains("\"checks\" is damaged")) << text;
    }
    // The timers need four numbers, so two are rejected and all four go back to zero.
    eng::prefs().setString("timers", "3,4");
    DataManager::loadData();
    EXPECT_EQ(DataManager::timers, (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(StoreOnlyTest, EveryLoadInstallsAFreshAndroidVariant) {
    DataManager::loadData();
    // Holding this copy keeps the first object alive, so the next one cannot reuse its address and
    // the comparison of pointers is meaningful.
    auto first = Platform_SDK::Instance()->SDK;
    DataManager::loadData();
    auto second = Platform_SDK::Instance()->SDK;
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    EXPECT_NE(dynamic_cast<AD_SDK*>(second.get()), nullptr);
    int power = DataManager::power;
    DataManager::loadData();
    EXPECT_EQ(DataManager::power, power);
}

TEST(ToolLogicTest, ReadsCommaSeparatedNumbers) {
    EXPECT_EQ(ToolLogic::StringToArry("5"), (std::vector<int>{5}));
    EXPECT_EQ(ToolLogic::StringToArry("12,3,1"), (std::vector<int>{12, 3, 1}));
    EXPECT_EQ(ToolLogic::StringToList("-1,0"), (std::vector<int>{-1, 0}));
    // The second argument is the least count accepted: two numbers fail against 3, while four pass
    // below and are all returned. A space after a comma is refused as well.
    EXPECT_FALSE(ToolLogic::parseStrict("1,2", 3));
    EXPECT_FALSE(ToolLogic::parseStrict("1, 2,3", 3));
    EXPECT_EQ(*ToolLogic::parseStrict("1,2,3,4", 3), (std::vector<int>{1, 2, 3, 4}));
}

}  // namespace
