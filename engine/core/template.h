#pragma once
// Templates: named functions that build an object tree. `instantiate` builds one under a parent
// and awakes every component of it together once the whole tree exists (start comes before the
// next update).
#include <functional>
#include <string>

#include "engine/core/engine.h"

namespace eng {

/// Builds the contents of a template's root object (children, components, values).
using TemplateBuilder = std::function<void(Object& root)>;

class Templates {
public:
    /// Registers (or replaces) a template; the root object is named after it.
    static void add(const std::string& name, TemplateBuilder builder);
    static bool has(const std::string& name);
    /// Builds a copy of template `name` under `parent`; null (with an error line) when unknown.
    static Object* instantiate(const std::string& name, Object* parent = nullptr);
    /// Forgets every template (tests).
    static void clear();
};

}  // namespace eng
