#include "engine/prefs/store.h"

#include <atomic>

namespace eng {
namespace {

std::atomic<KeyValueStore*> installed{nullptr};

// Code that runs before the host has set up its store (static set-up, a tool, a test that
// never installs one) still gets a working store instead of a crash.
KeyValueStore& fallbackStore() {
    static const std::unique_ptr<KeyValueStore> store = makeMemoryStore();
    return *store;
}

}  // namespace

KeyValueStore& prefs() {
    KeyValueStore* store = installed.load(std::memory_order_acquire);
    return store ? *store : fallbackStore();
}

void installPrefs(KeyValueStore* store) {
    installed.store(store, std::memory_order_release);
}

}  // namespace eng
