#pragma once
// The calling path to the phone's Java side: find a class, read a static field, call a method
// by name. Two backends implement it: JNI on a real VM, and the desktop activity (a C++ stand-in
// for the phone's activity on a computer).
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace eng::java {

/// One argument of a Java call: boolean, int or string (signature taken from the type).
using Arg = std::variant<bool, int, std::string>;

/// An opaque handle of a Java class or object; empty means "none".
class Ref {
public:
    virtual ~Ref() = default;
};
using RefPtr = std::shared_ptr<Ref>;

class Bridge {
public:
    virtual ~Bridge() = default;
    /// Finds a class by its dotted name ("com.example.Player"); null when there is none.
    virtual RefPtr findClass(const std::string& dottedName) = 0;
    /// Reads a static object field of `cls`; null when the class or field is missing.
    virtual RefPtr getStaticObject(const RefPtr& cls, const std::string& field) = 0;
    /// Calls the void method `method` of `target` with `args`; does nothing when target is null.
    /// Failures (no such method, an exception on the Java side) are logged, never thrown.
    virtual void callVoid(const RefPtr& target, const std::string& method,
                          const std::vector<Arg>& args) = 0;
};

/// The bridge the game uses; the host installs one at start-up. Null until then.
Bridge* current();
/// Installs `bridge` (the caller keeps ownership; null uninstalls).
void install(Bridge* bridge);

}  // namespace eng::java
