// The game executable as tools and players start it: headless runs, stores prepared with the
// sqlite3 tool, scripts and dumps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// Gives every test its own empty directory, where the real executable runs as a shell child
// process. Scripts, stores and dumps are all files in that directory, so a test writes its input
// there, calls run() and reads back what the game left.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("buzz-cli-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The directory name repeats from one run to the next, so leftovers of an interrupted run
        // have to go first.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The cd makes relative names in args, such as d.json, land in dir. Returns the exit status,
    // or -1 when the shell itself did not exit normally.
    int run(const std::string& args) {
        std::string cmd = "cd '" + dir.string() + "' && XDG_DATA_HOME='" + dir.string() +
                          "/xdg' SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy '" +
                          std::string(BUZZ_BIN_DIR) + "/buzzline' --headless " + args +
                          " > out.txt 2> err.txt";
        int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    // Must return void because ASSERT_EQ returns from the function. A failure ends only this
    // helper, and the calling test goes on.
    void sql(const std::string& db, const std::string& statements) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // sqlite3 reads it.
        std::ofstream(dir / "prep.sql") << statements;
        std::string cmd = "sqlite3 '" + (dir / db).string() + "' < '" + (dir / "prep.sql").string() + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    // A missing or malformed file makes parse throw, which fails the test.
    nlohmann::json readJson(const std::string& name) {
        std::ifstream in(dir / name);
        return nlohmann::json::parse(in);
    }
    // Returns an empty string when the file is missing.
    std::string readText(const std::string& name) {
        std::ifstream in(dir / name);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    fs::path dir;
};

// The value column has no declared type, so SQLite keeps integers and text as inserted; the type
// column tells which one is meant.
const char* kSchema =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK (type IN "
    "('int','text')), value NOT NULL);\n";

TEST_F(CliTest, EmptyStoreDumpsDefaultsAfterTheDailyReset) {
    ASSERT_EQ(run("--prefs :memory: --clock 2026-05-17T08:09:10 --dump d.json"), 0) << readText("err.txt");
    auto d = readJson("d.json");
    EXPECT_EQ(d["data"]["power"], 30);
    EXPECT_EQ(d["data"]["powerTime"], 0);
    EXPECT_EQ(d["data"]["checks"], nlohmann::json({1, 1, 1}));
    EXPECT_EQ(d["data"]["checkUnlock"], nlohmann::json({1, 0, 0}));
    EXPECT_EQ(d["data"]["keyNum"], 1);
    EXPECT_EQ(d["data"]["voice"], true);
    EXPECT_EQ(d["data"]["hadAddDesk"], false);
    EXPECT_EQ(d["data"]["isDog"], true);
    EXPECT_EQ(d["data"]["firstCheck"], 0);
    // Saved when the main scene starts, after the loading scene's 1.7 s.
    EXPECT_EQ(d["prefs"]["timers"], "17,8,9,11");
    EXPECT_EQ(d["prefs"]["power"], 30);
    EXPECT_EQ(d["prefs"]["powerLV"], 0);
    EXPECT_TRUE(d["activity"].is_array());
    EXPECT_TRUE(d["log"].is_array());
}

TEST_F(CliTest, OfflineRegainFromAStorePreparedWithSqlite) {
    // The main scene credits the time away once the loading scene is done, 1.7 s after start.
    struct Case {
        // The expected figures fit one point per 180 s. At 10:10:00 the time away is 601 s: the
        // stored 100 s give point 26, the other 501 s give two more and leave 540 - 501 = 39 s to
        // wait. At 10:13:40 the power reaches 30 and the countdown is 0.
        const char* clock;
        int power, powerTime;
    } cases[] = {{"2026-03-10T10:10:00", 28, 39},
                 {"2026-03-10T10:01:00", 25, 39},
                 {"2026-03-10T10:13:10", 29, 29},
                 {"2026-03-10T10:13:40", 30, 0}};
    for (const auto& c : cases) {
        // The game saved into this store in the previous case, and CREATE TABLE needs a file
        // without the table.
        fs::remove(dir / "p.db");
        sql("p.db", std::string(kSchema) +
                        "INSERT INTO prefs VALUES ('power','int',25), ('powerTime','int',100), "
                        "('timers','text','10,10,0,0');\n");
        ASSERT_EQ(run(std::string("--prefs p.db --clock ") + c.clock + " --dump d.json"), 0)
            << readText("err.txt");
        auto d = readJson("d.json");
        EXPECT_EQ(d["data"]["power"], c.power) << c.clock;
        EXPECT_EQ(d["data"]["powerTime"], c.powerTime) << c.clock;
        // What the game saved is in the file, readable by the same tool.
        std::string cmd = "sqlite3 '" + (dir / "p.db").string() +
                          "' \"SELECT value FROM prefs WHERE key='power'\" > '" +
                          (dir / "q.txt").string() + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        // stoi stops at the newline that sqlite3 prints after the value.
        EXPECT_EQ(std::stoi(readText("q.txt")), c.power) << c.clock;
    }
}

TEST_F(CliTest, DefaultStoreLivesInTheUserDataFolder) {
    // Without --prefs the game picks the store itself, below the XDG_DATA_HOME that run() points
    // into dir.
    ASSERT_EQ(run("--clock 2026-05-17T08:09:10"), 0) << readText("err.txt");
    EXPECT_TRUE(fs::exists(dir / "xdg" / "buzzline" / "prefs.db"));
}

TEST_F(CliTest, MalformedScriptsAndOptionsAreRefusedBeforeAnythingRuns) {
    // Actions are counted from 1, so a valid wait followed by a bad click is reported as action 2.
    struct Case {
        const char* script;
        const char* expect;
    } cases[] = {
        {R"([{"wait": 1}, {"click": 5}])", "script action 2 (\"click\")"},
        {R"([{"jump": 1}])", "script action 1 (\"jump\"): unknown action"},
        {R"([{"drag": [[0,0],[1,1]]}])", "script action 1 (\"drag\")"},
        {R"([{"start": [4, 1]}])", "script action 1 (\"start\")"},
        {R"({"wait": 1})", "not a JSON array"},
    };
    for (const auto& c : cases) {
        std::ofstream(dir / "s.json") << c.script;
        EXPECT_EQ(run("--prefs :memory: --script s.json --dump d.json"), 2) << c.script;
        EXPECT_NE(readText("err.txt").find(c.expect), std::string::npos) << readText("err.txt");
        // No case may write the dump, so one left by an earlier case would show up here too.
        EXPECT_FALSE(fs::exists(dir / "d.json"));
    }
    EXPECT_EQ(run("--size 12"), 2);
    EXPECT_EQ(run("--rewarded maybe"), 2);
    EXPECT_EQ(run("--clock yesterday"), 2);
}

TEST_F(CliTest, ScriptedRunWaitsAndDumpsAlongTheWay) {
    std::ofstream(dir / "s.json") << R"([{"dump": "a.json"}, {"wait": 2.5}, {"dump": "b.json"}])";
    ASSERT_EQ(run("--prefs :memory: --clock 2026-05-17T08:09:10 --script s.json --dump c.json"), 0)
        << readText("err.txt");
    EXPECT_LT(readJson("a.json")["time"].get<double>(), 0.05);
    EXPECT_NEAR(readJson("b.json")["time"].get<double>(), 2.5, 0.02);
    // The closing dump has the same time as b.json: the run ends with its script.
    EXPECT_NEAR(readJson("c.json")["time"].get<double>(), 2.5, 0.02);
}

TEST_F(CliTest, SecondsLimitStopsTheRun) {
    ASSERT_EQ(run("--prefs :memory: --seconds 3 --dump d.json"), 0) << readText("err.txt");
    EXPECT_NEAR(readJson("d.json")["time"].get<double>(), 3.0, 0.02);
}

}  // namespace
