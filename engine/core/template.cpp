/*
 * Keeps builders in one map by name; instantiate() creates a root, lets the builder fill it inside
 * an engine batch and returns it.
 */
#include "engine/core/template.h"

#include <map>

#include "engine/core/log.h"

namespace eng {
namespace {
// Built on first use, so add() works even from another file's static initialiser.
std::map<std::string, TemplateBuilder>& registry() {
    static std::map<std::string, TemplateBuilder> r;
    return r;
}
}  // namespace

void Templates::add(const std::string& name, TemplateBuilder builder) {
    registry()[name] = std::move(builder);
}

bool Templates::has(const std::string& name) { return registry().count(name) > 0; }

Object* Templates::instantiate(const std::string& name, Object* parent) {
    auto it = registry().find(name);
    if (it == registry().end()) {
        Log::error("No template named '" + name + "'");
        return nullptr;
    }
    Engine& e = Engine::get();
    // Opened before the root exists, so nothing in the tree awakes half built.
    e.beginBatch();
    Object* root = e.create(name, parent);
    it->second(*root);
    e.endBatch();
    return root;
}

void Templates::clear() { registry().clear(); }

}  // namespace eng
