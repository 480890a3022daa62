#pragma once
// The key-value store: integer and text slots under string keys, with a key test.
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace eng {

struct PrefEntry {
    std::string key;
    std::variant<int, std::string> value;
};

class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;
    /// True when `key` holds a value of either kind.
    virtual bool hasKey(const std::string& key) = 0;
    /// The integer under `key`, or `fallback` when absent or not an integer.
    virtual int getInt(const std::string& key, int fallback = 0) = 0;
    /// The text under `key`, or `fallback` when absent or not a text.
    virtual std::string getString(const std::string& key, const std::string& fallback = "") = 0;
    /// Stores an integer; committed before it returns.
    virtual void setInt(const std::string& key, int value) = 0;
    /// Stores a text; committed before it returns.
    virtual void setString(const std::string& key, const std::string& value) = 0;
    /// Removes `key` (nothing when absent).
    virtual void deleteKey(const std::string& key) = 0;
    /// Every entry, ordered by key.
    virtual std::vector<PrefEntry> entries() = 0;
};

/// An in-memory store (tests, `--prefs :memory:`).
std::unique_ptr<KeyValueStore> makeMemoryStore();
/// A store in the SQLite file `path` (created with its table when missing). Throws
/// std::runtime_error with a readable message when the file cannot be opened.
std::unique_ptr<KeyValueStore> openSqliteStore(const std::string& path);

/// The store the game uses; the host installs one at start-up. Before that (or after
/// installing nullptr) it is a process-wide in-memory store, so early callers never crash.
KeyValueStore& prefs();
/// Installs `store` (the caller keeps ownership; nullptr goes back to the in-memory store).
void installPrefs(KeyValueStore* store);

}  // namespace eng
