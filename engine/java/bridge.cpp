/*
 * Holds the one process-wide bridge pointer, without owning the bridge.
 */
#include "engine/java/bridge.h"

namespace eng::java {
namespace {
Bridge* g_bridge = nullptr;
}
Bridge* current() { return g_bridge; }
void install(Bridge* bridge) { g_bridge = bridge; }
}  // namespace eng::java
