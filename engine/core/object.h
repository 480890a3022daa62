#pragma once
// Objects and components. A scene owns a tree of objects; each object has a name, a tag, a
// layer, an active flag, ordered children, a transform and components. Behaviours are
// components that override the hooks below.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {

class Object;
class Engine;
struct Collision;     // engine/physics/contact.h
struct TriggerEvent;  // engine/physics/contact.h

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    /// Runs once when the component is created on an active object (or when it first becomes
    /// active).
    virtual void awake() {}
    /// Runs once before the first update, after every awake of the same creation batch.
    virtual void start() {}
    virtual void update() {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onTriggerEnter(const TriggerEvent&) {}
    /// Runs when the deferred destroy of the component or its object is carried out.
    virtual void onDestroy() {}
    /// Immediate-mode interface drawing, after the world and the interface are drawn.
    virtual void onGUI() {}
    /// An inbound message addressed to this object; true when this component handled it.
    virtual bool onMessage(const std::string& /*operation*/, const std::string& /*text*/) {
        return false;
    }

    Object& object() const { return *owner_; }
    /// Unique for the life of the process; used by weak component references.
    uint64_t id() const { return id_; }
    bool enabled = true;
    bool started() const { return started_; }
    bool awoken() const { return awoken_; }
    bool destroyPending() const { return destroyPending_; }

private:
    friend class Object;
    friend class Engine;
    Object* owner_ = nullptr;
    uint64_t id_ = 0;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    // --- identity ---
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    std::string tag;
    std::string layer = "Default";
    Handle handle() const { return handle_; }
    Engine& engine() const { return *engine_; }

    // --- activity ---
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    /// Shows or hides the object; components that first become active are awoken then.
    void setActive(bool active);
    /// True once destroy was asked for (it is carried out at the end of the frame).
    bool destroyPending() const { return destroyPending_; }

    // --- tree ---
    Object* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    Object* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    const std::vector<Object*>& children() const { return children_; }
    /// A descendant by a path of names ("pic/mask/xie"); null when any step is missing.
    Object* find(const std::string& path) const;
    /// Moves under `parent` (null = top level). Keeps the world pose when `keepWorld`.
    void setParent(Object* parent, bool keepWorld = false);
    /// The path of names from the top level, "a/b/c".
    std::string path() const;

    // --- transform ---
    Vec3 localPosition() const { return localPos_; }
    void setLocalPosition(Vec3 p) { localPos_ = p; touch(); }
    /// Rotation about the view axis, degrees.
    float localRotation() const { return localRot_; }
    void setLocalRotation(float deg) { localRot_ = deg; touch(); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; touch(); }
    /// Local to world.
    Affine worldMatrix() const;
    Vec3 worldPosition() const;
    void setWorldPosition(Vec3 p);
    float worldRotation() const;
    void setWorldRotation(float deg);
    /// The world scale, signed along each local axis (mirroring shows as a negative value).
    Vec2 worldScale() const;
    /// The object's up direction (local y axis) in the world.
    Vec2 up() const;
    /// Turns the object so that its up direction points along `dir`.
    void setUp(Vec2 dir);
    Vec2 transformPoint(Vec2 local) const { return worldMatrix().apply(local); }
    Vec2 inverseTransformPoint(Vec2 world) const { return worldMatrix().inverse().apply(world); }
    /// Grows every time the transform of this object is set (physics uses it to notice moves).
    uint64_t transformVersion() const { return version_; }

    // --- components ---
    template <class T, class... A>
    T& add(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// The first T on this object or a descendant, depth first.
    template <class T>
    T* getInChildren() const {
        if (auto* t = get<T>()) return t;
        for (auto* ch : children_)
            if (auto* t = ch->getInChildren<T>()) return t;
        return nullptr;
    }
    /// The first T on this object or an ancestor.
    template <class T>
    T* getInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (auto* t = o->get<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    Object(Engine* e, std::string name) : engine_(e), name_(std::move(name)) {}
    void attach(std::unique_ptr<Component> c);
    void touch();

    Engine* engine_;
    std::string name_;
    Handle handle_;
    bool active_ = true;
    bool destroyPending_ = false;
    bool persistent_ = false;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPos_{};
    float localRot_ = 0;
    Vec3 localScale_{1, 1, 1};
    uint64_t version_ = 0;
};

}  // namespace eng
