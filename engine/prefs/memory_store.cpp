/*
 * Keeps preferences in a map that lives only as long as the store object, with nothing written to
 * disk. Each key holds one value, either an integer or a text, and a set of either kind replaces
 * whatever was there.
 */
#include <map>

#include "engine/prefs/store.h"

namespace eng {
namespace {

// The map is ordered by key bytes, the same order the SQLite store gives.
class MemoryStore final : public KeyValueStore {
  public:
    bool hasKey(const std::string& key) override { return values_.count(key) != 0; }

    int getInt(const std::string& key, int fallback) override {
        auto it = values_.find(key);
        if (it == values_.end()) return fallback;
        // The kinds are not converted: a text "7" read as an integer gives the fallback, not 7.
        const int* value = std::get_if<int>(&it->second);
        return value ? *value : fallback;
    }

    std::string getString(const std::string& key, const std::string& fallback) override {
        auto it = values_.find(key);
        if (it == values_.end()) return fallback;
        const std::string* value = std::get_if<std::string>(&it->second);
        return value ? *value : fallback;
    }

    void setInt(const std::string& key, int value) override { values_[key] = value; }

    void setString(const std::string& key, const std::string& value) override {
        values_[key] = value;
    }

    void deleteKey(const std::string& key) override { values_.erase(key); }

    std::vector<PrefEntry> entries() override {
        std::vector<PrefEntry> out;
        out.reserve(values_.size());
        // Keys and values are copied, so later sets and deletes do not change a list already
        // returned.
        for (const auto& [key, value] : values_) out.push_back({key, value});
        return out;
    }

  private:
    std::map<std::string, std::variant<int, std::string>> values_;
};

}  // namespace

std::unique_ptr<KeyValueStore> makeMemoryStore() {
    return std::make_unique<MemoryStore>();
}

}  // namespace eng
