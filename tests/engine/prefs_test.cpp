// The key-value store: one behaviour table run against both backends, then what only the SQLite
// file can show (reopening, the table on disk, other readers, damaged and foreign files).
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <utility>

#include "engine/core/log.h"
#include "engine/prefs/store.h"

namespace {

namespace fs = std::filesystem;
using Value = std::variant<int, std::string>;
using Entries = std::vector<std::pair<std::string, Value>>;

// Used both to build files by hand and to compare with the text SQLite keeps in sqlite_master, so
// even a change of spacing here matters. `value` has no declared type, so SQLite stores what it is
// given without converting it: the text '007' does not become the number 7.
constexpr const char* kSchema =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK (type IN "
    "('int','text')), value NOT NULL)";

// A fresh folder per test; ctest runs tests as parallel processes, hence the pid.
class TempDir : public ::testing::Test {
  protected:
    // Names of typed tests contain a slash, as in "KeyValueStoreTest/0", which would turn one
    // folder into two levels, so slashes are replaced. The folder is removed before it is created
    // because a killed run with the same pid may have left files in it.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = fs::temp_directory_path() / ("buzz-" + name + "-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

// Binary mode gives the exact bytes, as the unchanged-file check needs. A file that cannot be
// opened reads as an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies the entries into plain pairs, so one == checks keys, values, kinds and order together.
Entries listed(eng::KeyValueStore& store) {
    Entries out;
    for (auto& e : store.entries()) out.emplace_back(e.key, e.value);
    return out;
}

// The alternative held by the variant picks the setter, so a text such as "42" goes through
// setString and stays a text.
void put(eng::KeyValueStore& store, const std::string& key, const Value& value) {
    if (const int* i = std::get_if<int>(&value))
        store.setInt(key, *i);
    else
        store.setString(key, std::get<std::string>(value));
}

// Checks every getter against what `key` should hold (nothing, an integer or a text), with
// fallbacks that differ from the stored value so a fallback can never pass for it.
void expectHolds(eng::KeyValueStore& store, const std::string& key,
                 const std::optional<Value>& expected) {
    SCOPED_TRACE("key \"" + key + "\"");
    EXPECT_EQ(store.hasKey(key), expected.has_value());
    // At most one of `i` and `s` is set, and both are null for an absent key. The getter of the
    // other kind must then give its fallback: for a stored "42", getString returns "42" and getInt
    // returns -77.
    const int* i = expected ? std::get_if<int>(&*expected) : nullptr;
    const std::string* s = expected ? std::get_if<std::string>(&*expected) : nullptr;
    // The usual fallback is -77. If that is the stored value, -78 is used, so the two can still be
    // told apart.
    const int intFallback = (i && *i == -77) ? -78 : -77;
    EXPECT_EQ(store.getInt(key, intFallback), i ? *i : intFallback);
    const std::string textFallback = (s && *s == "fallback") ? "other fallback" : "fallback";
    EXPECT_EQ(store.getString(key, textFallback), s ? *s : textFallback);
}

// --- The same behaviour from both backends ---------------------------------------------------

struct MemoryBackend {
    // Takes a folder it does not use, so that the fixture can open both backends with the same
    // call.
    static std::unique_ptr<eng::KeyValueStore> open(const fs::path&) {
        return eng::makeMemoryStore();
    }
};
struct SqliteBackend {
    static std::unique_ptr<eng::KeyValueStore> open(const fs::path& dir) {
        return eng::openSqliteStore((dir / "prefs.db").string());
    }
};

template <class Backend>
class KeyValueStoreTest : public TempDir {
  protected:
    // The base SetUp must come first, since it creates the folder that the SQLite backend puts its
    // file in.
    void SetUp() override {
        TempDir::SetUp();
        store_ = Backend::open(dir_);
    }
    void TearDown() override {
        // The store closes before the base class removes the folder, so no database file is still
        // open when it is deleted.
        store_.reset();
        TempDir::TearDown();
    }
    std::unique_ptr<eng::KeyValueStore> store_;
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
// Runs every TYPED_TEST of this suite once per backend. The base class depends on the template
// parameter, which is why the tests reach the store through `this->store_`.
TYPED_TEST_SUITE(KeyValueStoreTest, Backends);

TYPED_TEST(KeyValueStoreTest, AbsentKeysGiveTheFallbacks) {
    auto& store = *this->store_;
    EXPECT_TRUE(listed(store).empty());
    // Neighbours of the asked keys: a prefix and another case must not match.
    store.setInt("coin", 5);
    store.setString("Coins", "many");
    // Besides the near misses, the list has the empty key, a pattern character and a piece of SQL.
    // A lookup that matched by pattern or pasted the key into a statement would show up here.
    for (const std::string key : {"", "coins", "COINS", "coin ", "%", "a'; DROP TABLE prefs; --"}) {
        expectHolds(store, key, std::nullopt);
        EXPECT_EQ(store.getInt(key), 0);
        EXPECT_EQ(store.getString(key), "");
    }
    // Looking up absent keys must not create them. "Coins" comes first because 'C' is a lower byte
    // than 'c'.
    EXPECT_EQ(listed(store), (Entries{{"Coins", "many"}, {"coin", 5}}));
}

TYPED_TEST(KeyValueStoreTest, IntegersRoundTrip) {
    auto& store = *this->store_;
    // The last two are the ends of the int range, where a narrower or unsigned conversion on the
    // way would show.
    const std::vector<int> values = {0, 1, -1, 250, INT_MAX, INT_MIN};
    // Everything is written before anything is read, so one slot cannot mask another.
    for (size_t i = 0; i < values.size(); ++i) store.setInt("int" + std::to_string(i), values[i]);
    for (size_t i = 0; i < values.size(); ++i)
        expectHolds(store, "int" + std::to_string(i), values[i]);
}

TYPED_TEST(KeyValueStoreTest, TextsRoundTrip) {
    auto& store = *this->store_;
    // A hex escape runs on through every hex digit that follows it, so the space before "bee" is
    // needed: without it the 'b' and both 'e's would be read as part of the last escape.
    const std::vector<std::string> values = {
        "",  // empty is a value, not an absence
        "hello",
        "蜜蜂来了！",            // the win titles are Chinese
        "\xF0\x9F\x90\x9D bee",  // outside the basic plane
        "line one\nline two",
        "it's \"quoted\"",
        "42",  // looks like a number but stays a text
        std::string(10000, 'x'),
    };
    for (size_t i = 0; i < values.size(); ++i)
        store.setString("text" + std::to_string(i), values[i]);
    for (size_t i = 0; i < values.size(); ++i)
        expectHolds(store, "text" + std::to_string(i), values[i]);
}

TYPED_TEST(KeyValueStoreTest, SettingTheOtherKindReplacesTheValue) {
    struct Case {
        Value first, second;
    };
    // Covers both directions between the kinds as well as replacement within one kind. The pairs
    // of "" and 0 are there because a store that treated empty or zero as unset would fail only on
    // them.
    const std::vector<Case> cases = {
        {7, std::string("seven")},
        {std::string("seven"), 7},
        {std::string(""), 0},
        {0, std::string("")},
        {7, 8},
        {std::string("old"), std::string("new")},
    };
    auto& store = *this->store_;
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string key = "slot" + std::to_string(i);
        put(store, key, cases[i].first);
        put(store, key, cases[i].second);
        expectHolds(store, key, cases[i].second);
    }
    // One entry per key: the first value is gone, not kept in a second slot.
    const Entries all = listed(store);
    // ASSERT, because the loop below indexes `all`. Matching by index also relies on the keys
    // sorting in number order, which holds up to ten cases: "slot10" would sort before "slot2".
    ASSERT_EQ(all.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(all[i].second, cases[i].second);
}

TYPED_TEST(KeyValueStoreTest, DeleteRemovesOnlyThatKey) {
    auto& store = *this->store_;
    store.setInt("best", 3);
    store.setString("name", "bee");
    store.setInt("level", 12);

    store.deleteKey("missing");  // nothing to delete is not an error
    // The listing is in key order, not in the order of the calls, so "level" comes before "name"
    // although it was set last.
    EXPECT_EQ(listed(store), (Entries{{"best", 3}, {"level", 12}, {"name", "bee"}}));

    for (const std::string key : {"name", "best"}) {
        store.deleteKey(key);
        expectHolds(store, key, std::nullopt);
    }
    EXPECT_EQ(listed(store), (Entries{{"level", 12}}));

    store.setString("best", "again");  // a deleted key can be set anew
    expectHolds(store, "best", std::string("again"));
}

TYPED_TEST(KeyValueStoreTest, EntriesAreSortedByKeyBytes) {
    auto& store = *this->store_;
    // The expected order needs bytes compared as unsigned: 0xC3, the first byte of the accented
    // key, must count as 195 and come after 'l', not as a negative char before everything. The
    // empty key is a real key and sorts first.
    const Entries scrambled = {{"level", 4}, {"Level", "cap"}, {"\xC3\xA9t\xC3\xA9", 1},
                               {"bee", "b"}, {"level2", 5},    {"", "empty key"},
                               {"a'b", 0}};
    for (const auto& [key, value] : scrambled) put(store, key, value);
    // Byte order: upper case before lower, a prefix before its extensions, UTF-8 last.
    const Entries sorted = {
        {"", "empty key"}, {"Level", "cap"},        {"a'b", 0}, {"bee", "b"}, {"level", 4},
        {"level2", 5},     {"\xC3\xA9t\xC3\xA9", 1}};
    EXPECT_EQ(listed(store), sorted);
}

TYPED_TEST(KeyValueStoreTest, KeysWithQuotesAndSqlAreJustKeys) {
    auto& store = *this->store_;
    const std::vector<std::string> keys = {
        "a'; DROP TABLE prefs; --", "x' OR '1'='1", "'", "\"", "%", "_", "key = ?1", ");",
    };
    // Each key gets its own number, so an answer taken from another key's row would be noticed.
    for (size_t i = 0; i < keys.size(); ++i) store.setInt(keys[i], static_cast<int>(i) + 100);
    for (size_t i = 0; i < keys.size(); ++i) expectHolds(store, keys[i], static_cast<int>(i) + 100);

    // A key that reads as "always true" must delete itself only.
    store.deleteKey("x' OR '1'='1");
    expectHolds(store, "x' OR '1'='1", std::nullopt);
    // Eight keys went in and seven must be left. A condition that became true for every row would
    // have emptied the store.
    EXPECT_EQ(listed(store).size(), keys.size() - 1);
}

// --- The SQLite file ---------------------------------------------------------------------------

// A plain connection of our own, as a tool or a second program would open the file.
class RawDb {
  public:
    // Errors are reported with ADD_FAILURE because the ASSERT macros return from the function,
    // which a constructor does not allow. Callers that must not create or change the file pass
    // SQLITE_OPEN_READONLY.
    explicit RawDb(const fs::path& path, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(db_);
    }
    ~RawDb() { sqlite3_close_v2(db_); }
    // The object owns the connection, and a copy would close it a second time.
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void exec(const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << (message ? message : "?");
        // SQLite allocates the error text, so it has to be released with sqlite3_free, which
        // accepts null when there was no error.
        sqlite3_free(message);
    }

    // Every row of `sql` (with `key` bound to ?1 when given), each column as text or "NULL".
    std::vector<std::vector<std::string>> rows(const std::string& sql,
                                               const std::optional<std::string>& key = {}) {
        std::vector<std::vector<std::string>> out;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return out;
        }
        // The null destructor argument tells SQLite not to copy the text, so `key` must stay alive
        // until the statement is finalized. It does: it is the caller's argument and the statement
        // never leaves this function.
        if (key) sqlite3_bind_text(s, 1, key->data(), static_cast<int>(key->size()), nullptr);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                // The text is fetched before its length on purpose. sqlite3_column_text may
                // convert the value, as with the integer 250 into "250", and sqlite3_column_bytes
                // then gives the length of that text. Using the length also keeps zero bytes
                // inside a value. A null pointer here means SQL NULL.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
                row.push_back(text ? std::string(text, sqlite3_column_bytes(s, c)) : "NULL");
            }
            out.push_back(std::move(row));
        }
        // The loop ends on anything that is not a row. Only SQLITE_DONE means that all rows were
        // read; any other code is reported, and the rows read so far are still returned.
        if (rc != SQLITE_DONE) ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
        sqlite3_finalize(s);
        return out;
    }

  private:
    sqlite3* db_ = nullptr;
};

// Sets the path but opens nothing, so each test can first put the file into the state it needs.
class SqliteStoreTest : public TempDir {
  protected:
    void SetUp() override {
        TempDir::SetUp();
        path_ = (dir_ / "prefs.db").string();
    }
    std::string path_;
};

TEST_F(SqliteStoreTest, ValuesSurviveClosingAndReopening) {
    const Entries expected = {{"best", 40}, {"name", "小蜜蜂"}, {"sound", ""}};
    {
        // The store lives only inside this block, so it is closed before the file is opened again.
        // "best" is written twice and "gone" is deleted, so the file must hold the final state and
        // not the first writes.
        auto store = eng::openSqliteStore(path_);
        store->setInt("best", 12);
        store->setString("gone", "soon");
        store->setString("name", "小蜜蜂");
        store->setString("sound", "");
        store->setInt("best", 40);
        store->deleteKey("gone");
    }
    for (int round = 0; round < 2; ++round) {  // opening again must not reset the table
        auto store = eng::openSqliteStore(path_);
        EXPECT_EQ(listed(*store), expected);
    }
}

TEST_F(SqliteStoreTest, TheFileHoldsExactlyThePrefsTable) {
    // The store is a temporary and is destroyed at the end of this statement, so the file is
    // already closed when `raw` opens it.
    eng::openSqliteStore(path_)->setInt("coins", 1);
    RawDb raw(path_);
    const std::vector<std::vector<std::string>> expected = {
        {"table", "prefs", "prefs", kSchema},
        {"index", "sqlite_autoindex_prefs_1", "prefs", "NULL"},  // from the primary key
    };
    // The whole result is compared, so an extra table or index fails too. Descending order puts
    // "table" before "index".
    EXPECT_EQ(raw.rows("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type DESC"),
              expected);
}

TEST_F(SqliteStoreTest, EachCallIsVisibleToAnotherConnectionAtOnce) {
    using Row = std::vector<std::string>;
    struct Step {
        std::function<void(eng::KeyValueStore&)> call;
        std::string key;
        std::optional<Row> row;  // type, value, SQL type of the value
    };
    // The steps run in order on one store and build on each other: "name" starts as a text and
    // later becomes an integer, and "coins" goes from integer to text to deleted. The third column
    // is SQLite's own typeof, which tells the text '007' from a number.
    const std::vector<Step> steps = {
        {[](auto& s) { s.setInt("coins", 250); }, "coins", Row{"int", "250", "integer"}},
        {[](auto& s) { s.setString("name", "小蜜蜂"); }, "name", Row{"text", "小蜜蜂", "text"}},
        {[](auto& s) { s.setString("code", "007"); }, "code", Row{"text", "007", "text"}},
        {[](auto& s) { s.setString("empty", ""); }, "empty", Row{"text", "", "text"}},
        {[](auto& s) { s.setInt("name", -3); }, "name", Row{"int", "-3", "integer"}},
        {[](auto& s) { s.setString("coins", "x"); }, "coins", Row{"text", "x", "text"}},
        {[](auto& s) { s.deleteKey("coins"); }, "coins", std::nullopt},
    };
    // This connection stays open through all the steps, so the readers see the writes without the
    // store being closed.
    auto store = eng::openSqliteStore(path_);
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        steps[i].call(*store);
        // A new reader sees only committed data, so this proves the call committed.
        RawDb reader(path_, SQLITE_OPEN_READONLY);
        const auto rows = reader.rows("SELECT type, value, typeof(value) FROM prefs WHERE key = ?1",
                                      steps[i].key);
        if (steps[i].row)
            EXPECT_EQ(rows, std::vector<Row>{*steps[i].row});
        else
            EXPECT_TRUE(rows.empty());
    }
}

// The process is killed (no destructors, no closing) right after the calls return. The default
// death test style forks, so the child writes to this test's file.
TEST_F(SqliteStoreTest, WritesSurviveTheProcessBeingKilled) {
    // No store is open in the parent at this point, which matters because an SQLite connection
    // must not be carried across a fork. The child opens its own, and the parent opens the file
    // only after the child has died.
    EXPECT_EXIT(
        {
            auto store = eng::openSqliteStore(path_);
            store->setInt("best", 9);
            store->setString("name", "bee");
            store->setInt("best", 10);
            std::raise(SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    auto store = eng::openSqliteStore(path_);
    EXPECT_EQ(listed(*store), (Entries{{"best", 10}, {"name", "bee"}}));
}

TEST_F(SqliteStoreTest, ReadsAFileMadeByHand) {
    {
        RawDb raw(path_);
        raw.exec(kSchema);
        // The CHECK looks only at the name in `type`, so the damaged rows are accepted. 4294967296
        // is 2 to the power 32: cut down to 32 bits it would read as 0, so the store has to check
        // the range. The last value is a blob, although its row says text.
        raw.exec(
            "INSERT INTO prefs VALUES ('coins', 'int', 250), ('name', 'text', '小蜜蜂'), "
            "('code', 'text', '007'), ('low', 'int', -2147483648), ('empty', 'text', ''), "
            // damaged by hand: the value is not of the kind the type names
            "('word', 'int', 'abc'), ('half', 'int', 2.5), ('huge', 'int', 4294967296), "
            "('bytes', 'text', x'00ff')");
    }
    auto store = eng::openSqliteStore(path_);
    const std::vector<std::pair<std::string, std::optional<Value>>> cases = {
        {"coins", 250},         {"name", std::string("小蜜蜂")}, {"code", std::string("007")},
        {"low", INT_MIN},       {"empty", std::string("")},      {"word", std::nullopt},
        {"half", std::nullopt}, {"huge", std::nullopt},          {"bytes", std::nullopt},
    };
    // A damaged value counts as absent: hasKey is false and both getters give their fallbacks.
    for (const auto& [key, expected] : cases) expectHolds(*store, key, expected);
    // Nine rows went in and five are listed; the four damaged ones are left out instead of being
    // shown with a made-up value.
    EXPECT_EQ(
        listed(*store),
        (Entries{
            {"code", "007"}, {"coins", 250}, {"empty", ""}, {"low", INT_MIN}, {"name", "小蜜蜂"}}));

    store->setInt("word", 5);  // setting a damaged key repairs it
    expectHolds(*store, "word", 5);
}

TEST_F(SqliteStoreTest, RejectsFilesThatAreNotStoresNamingThePath) {
    struct Case {
        const char* name;
        std::string path;
        std::function<void(const std::string&)> prepare;
    };
    const auto writeText = [](const std::string& p) {
        // The file must have content, because SQLite takes an empty file for a new database and
        // would open it.
        std::ofstream(p) << std::string(4096, 'b') << "\nnot a database\n";
    };
    // The cases fail at different points: the content is no database, the path cannot be opened as
    // a file, the database is valid but its `prefs` table has other columns, and the parent folder
    // cannot be made because a file has its name.
    const std::vector<Case> cases = {
        {"text file", (dir_ / "notes.txt").string(), writeText},
        {"folder", (dir_ / "folder.db").string(),
         [](const std::string& p) { fs::create_directories(p); }},
        {"other prefs table", (dir_ / "other.db").string(),
         [](const std::string& p) { RawDb(p).exec("CREATE TABLE prefs (k TEXT, v TEXT)"); }},
        {"parent is a file", (dir_ / "save" / "prefs.db").string(),
         [&](const std::string& p) { writeText(fs::path(p).parent_path().string()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare(c.path);
        // Only the text file and the foreign database are regular files. For the folder, and for
        // the path below a file, there are no contents to compare, and is_regular_file answers
        // false without throwing.
        const bool wasFile = fs::is_regular_file(c.path);
        const std::string before = wasFile ? readFile(c.path) : "";
        // Only std::runtime_error is expected. An exception of another type is not caught here and
        // fails the test. ADD_FAILURE does not throw under default settings, so it cannot be
        // mistaken for the rejection.
        try {
            eng::openSqliteStore(c.path);
            ADD_FAILURE() << "opened " << c.path;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
        }
        if (wasFile) {  // a file we cannot use is left as it was
            EXPECT_EQ(readFile(c.path), before);
        }
    }
}

TEST_F(SqliteStoreTest, CreatesMissingParentFolders) {
    // Two levels are missing, so creating just the last folder would not be enough. One name has a
    // space in it.
    const std::string nested = (dir_ / "saves" / "slot 1" / "prefs.db").string();
    eng::openSqliteStore(nested)->setString("name", "bee");
    ASSERT_TRUE(fs::is_regular_file(nested));
    // The temporary store lives until the end of the full expression, so the reference passed to
    // expectHolds stays valid during the call.
    expectHolds(*eng::openSqliteStore(nested), "name", std::string("bee"));
}

TEST_F(SqliteStoreTest, AFailedWriteIsLoggedAndKeepsTheOldValue) {
    {
        RawDb raw(path_);
        raw.exec(kSchema);
        // The row goes in before the triggers exist, as they would refuse it too.
        raw.exec("INSERT INTO prefs VALUES ('coins', 'int', 5)");
        // Each kind of write gets a trigger, so the test does not depend on which statement the
        // store uses to replace a value. RAISE(ABORT) undoes the statement and passes its text on
        // as the SQLite error message, which the log is searched for below.
        for (const char* when : {"INSERT", "UPDATE", "DELETE"})
            raw.exec(std::string("CREATE TRIGGER refuse_") + when + " BEFORE " + when +
                     " ON prefs BEGIN SELECT RAISE(ABORT, 'read only save'); END");
    }
    auto store = eng::openSqliteStore(path_);
    // The first three calls aim at the existing key and the last at a new one, so both replacing
    // and plain inserting are refused.
    const std::vector<std::pair<std::string, std::function<void()>>> calls = {
        {"setInt", [&] { store->setInt("coins", 9); }},
        {"setString", [&] { store->setString("coins", "nine"); }},
        {"deleteKey", [&] { store->deleteKey("coins"); }},
        {"setInt new key", [&] { store->setInt("fresh", 1); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        // Cleared before each call, so a message left by the previous one cannot satisfy the
        // checks.
        eng::Log::clear();
        EXPECT_NO_THROW(call());
        EXPECT_TRUE(eng::Log::contains(path_));
        EXPECT_TRUE(eng::Log::contains("read only save"));
        // Reads go on working after the failure, and "fresh" must not appear either.
        EXPECT_EQ(listed(*store), (Entries{{"coins", 5}}));
    }
}

// --- The store the game uses ---------------------------------------------------------------

class PrefsTest : public ::testing::Test {
  protected:
    // Goes back to no installed store after each test, so that a store owned by one test is not
    // still installed for the next.
    void TearDown() override { eng::installPrefs(nullptr); }
};

TEST_F(PrefsTest, WithoutAnInstalledStoreAMemoryStoreAnswers) {
    eng::installPrefs(nullptr);
    eng::KeyValueStore& fallback = eng::prefs();
    fallback.setInt("PrefsTest.visits", 3);
    EXPECT_EQ(&eng::prefs(), &fallback);  // the same store every time
    EXPECT_EQ(eng::prefs().getInt("PrefsTest.visits"), 3);
    // The fallback is shared by everything in the process that runs without an installed store, so
    // the key is taken out again.
    fallback.deleteKey("PrefsTest.visits");
}

TEST_F(PrefsTest, TheInstalledStoreIsUsedUntilReplaced) {
    auto mine = eng::makeMemoryStore();
    // Installing takes a plain pointer and leaves ownership with `mine`, which must therefore live
    // for as long as it is installed.
    eng::installPrefs(mine.get());
    EXPECT_EQ(&eng::prefs(), mine.get());
    eng::prefs().setString("PrefsTest.who", "mine");
    EXPECT_EQ(mine->getString("PrefsTest.who"), "mine");

    eng::installPrefs(nullptr);
    EXPECT_NE(&eng::prefs(), mine.get());
    // Replacing the store does not carry its entries over: the key was written to `mine` and stays
    // there.
    EXPECT_FALSE(eng::prefs().hasKey("PrefsTest.who"));
}

}  // namespace
