#include <sqlite3.h>

#include <filesystem>
#include <limits>
#include <optional>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/prefs/store.h"

namespace eng {
namespace {

using Value = std::variant<int, std::string>;

// The level tool and the tests read this table directly, so its shape is fixed.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK "
    "(type IN ('int','text')), value NOT NULL)";

// We keep SQLite's default rollback journal and ask for synchronous=FULL (the stock default for
// that journal, but builds may change it). Each set or delete is a single statement in autocommit
// mode, so it is its own transaction, and FULL syncs the journal and the database before
// sqlite3_step returns: a crash right after the call loses nothing. WAL would buy write speed we
// do not need (a few writes per round) and leave -wal and -shm files next to the save, which is
// meant to be one file players and tools can copy. If a tool switched a file to WAL, FULL still
// syncs the log on every commit.
constexpr const char* kSynchronous = "PRAGMA synchronous = FULL";

// Another program (the level tool, a test) may hold the file briefly; wait for it rather than
// drop the write.
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kRead = "SELECT type, value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
// The key column uses the BINARY collation: bytes in order, as std::string compares them.
constexpr const char* kAll = "SELECT key, type, value FROM prefs ORDER BY key";

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Resets a statement when a call is done with it: one left half-stepped keeps its read lock and
// blocks every writer, ours and other programs'.
class Use {
  public:
    explicit Use(const Statement& s) : s_(s.get()) {}
    ~Use() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

    Use& text(int index, const std::string& value) {
        sqlite3_bind_text64(s_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        return *this;
    }
    Use& integer(int index, int value) {
        sqlite3_bind_int(s_, index, value);
        return *this;
    }
    int step() { return sqlite3_step(s_); }
    sqlite3_stmt* get() const { return s_; }

  private:
    sqlite3_stmt* s_;
};

std::string columnText(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    if (!text) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, column)));
}

// A row counts only when its value has the kind its type names. A file edited by hand may hold
// an 'int' row with a text, a real or a huge number in it; that reads as absent, not as a guess.
std::optional<Value> decode(sqlite3_stmt* s, int typeColumn, int valueColumn) {
    const std::string type = columnText(s, typeColumn);
    const int kind = sqlite3_column_type(s, valueColumn);
    if (type == "int" && kind == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(s, valueColumn);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return std::nullopt;
        return Value{static_cast<int>(v)};
    }
    if (type == "text" && kind == SQLITE_TEXT) return Value{columnText(s, valueColumn)};
    return std::nullopt;
}

std::runtime_error openError(const std::string& path, const std::string& why) {
    return std::runtime_error("prefs: cannot use \"" + path + "\" as a store: " + why);
}

class SqliteStore final : public KeyValueStore {
  public:
    SqliteStore(std::string path, Db db) : path_(std::move(path)), db_(std::move(db)) {
        read_ = prepare(kRead);
        upsert_ = prepare(kUpsert);
        delete_ = prepare(kDelete);
        all_ = prepare(kAll);
    }

    bool hasKey(const std::string& key) override { return read(key).has_value(); }

    int getInt(const std::string& key, int fallback) override {
        const auto value = read(key);
        const int* v = value ? std::get_if<int>(&*value) : nullptr;
        return v ? *v : fallback;
    }

    std::string getString(const std::string& key, const std::string& fallback) override {
        const auto value = read(key);
        const std::string* v = value ? std::get_if<std::string>(&*value) : nullptr;
        return v ? *v : fallback;
    }

    void setInt(const std::string& key, int value) override {
        Use use(upsert_);
        use.text(1, key).text(2, "int").integer(3, value);
        if (use.step() != SQLITE_DONE) complain("could not save \"" + key + "\"");
    }

    void setString(const std::string& key, const std::string& value) override {
        Use use(upsert_);
        use.text(1, key).text(2, "text").text(3, value);
        if (use.step() != SQLITE_DONE) complain("could not save \"" + key + "\"");
    }

    void deleteKey(const std::string& key) override {
        Use use(delete_);
        use.text(1, key);
        if (use.step() != SQLITE_DONE) complain("could not delete \"" + key + "\"");
    }

    std::vector<PrefEntry> entries() override {
        std::vector<PrefEntry> out;
        Use use(all_);
        int rc;
        while ((rc = use.step()) == SQLITE_ROW) {
            if (auto value = decode(use.get(), 1, 2))
                out.push_back({columnText(use.get(), 0), std::move(*value)});
        }
        if (rc != SQLITE_DONE) complain("could not list the keys");
        return out;
    }

  private:
    Statement prepare(const char* sql) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) !=
            SQLITE_OK)
            throw openError(path_, std::string("its prefs table has another shape: ") +
                                       sqlite3_errmsg(db_.get()));
        return Statement(raw);
    }

    std::optional<Value> read(const std::string& key) {
        Use use(read_);
        use.text(1, key);
        const int rc = use.step();
        if (rc == SQLITE_ROW) return decode(use.get(), 0, 1);
        if (rc != SQLITE_DONE) complain("could not read \"" + key + "\"");
        return std::nullopt;
    }

    // A failed write must not take the game down with it; it is logged with the file and the
    // reason, and the previous value (if any) stays in place.
    void complain(const std::string& what) {
        Log::error("prefs: " + what + " in \"" + path_ + "\": " + sqlite3_errmsg(db_.get()));
    }

    std::string path_;
    Db db_;  // declared before the statements, so they are finalized first
    Statement read_, upsert_, delete_, all_;
};

void run(sqlite3* db, const std::string& path, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string why = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw openError(path, why);
    }
}

}  // namespace

std::unique_ptr<KeyValueStore> openSqliteStore(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
        if (ec) throw openError(path, "cannot create its folder: " + ec.message());
    }

    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Db db(raw);  // closes the handle even when opening failed
    if (rc != SQLITE_OK) throw openError(path, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

    // SQLite opens lazily: a file that is not a database shows up here, at the first statement
    // that reads it.
    run(db.get(), path, kSynchronous);
    run(db.get(), path, kCreateTable);
    return std::make_unique<SqliteStore>(path, std::move(db));
}

}  // namespace eng
