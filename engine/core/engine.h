#pragma once
// The engine: the object table, scenes, time and the frame loop.
//
// Frame order (kept by `Engine::frame`):
//  1. poll input (the host does it before calling frame); deliver queued inbound messages;
//     poll HTTP transfers
//  2. physics: fixed steps of 1/60 s from an accumulator (at most kMaxCatchUpSteps a frame);
//     after each step contact and trigger events are delivered
//  3. `start` for components not yet started, then `update` for all
//  4. tweens and timed sequences advance; routines waiting for the next frame resume
//  5. draw the world and the interface, then `onGUI`
//  6. routines waiting for the end of the frame resume (screen capture happens here)
//  7. deferred destroys run (`onDestroy` first); a requested scene change happens
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/object.h"
#include "engine/core/random.h"

namespace eng {

class Tweens;
class Routines;

/// A frame-loop participant outside the object tree (physics, drawing, audio).
class System {
public:
    virtual ~System() = default;
    /// One fixed physics step of `dt` seconds, then deliver its contacts.
    virtual void fixedStep(float /*dt*/) {}
    /// Draw the frame (the world, then the interface).
    virtual void draw() {}
    /// Phase 1, after inbound messages: poll outside work (HTTP transfers).
    virtual void poll() {}
    /// Called before objects are freed at the end of the frame.
    virtual void beforeDestroy(Object& /*obj*/) {}
};

/// A weak reference to a component: reads as null once the component or its object is gone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* c);  // NOLINT: implicit from a live component
    T* get() const;
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    Handle object() const { return obj_; }

private:
    Handle obj_;
    uint64_t id_ = 0;
};

/// A scene under construction: the steps that build it, run in order (one per frame when the
/// scene loads in the background).
struct SceneBuild {
    std::vector<std::function<void()>> steps;
    void step(std::function<void()> f) { steps.push_back(std::move(f)); }
};
using SceneBuilder = std::function<void(SceneBuild&)>;

/// A scene loading in the background.
class SceneLoad {
public:
    /// 0..0.9 while building; stays at 0.9 while activation is held; 1 once switched.
    float progress() const;
    bool isDone() const { return done_; }
    /// While false the built scene waits; set true to switch to it.
    bool allowActivation = true;

private:
    friend class Engine;
    std::string name_;
    SceneBuild build_;
    size_t next_ = 0;
    bool done_ = false;
};

struct EngineConfig {
    uint64_t seed = 1;
    WallClock clock{};
    int screenWidth = 750;
    int screenHeight = 1334;
};

class Engine {
public:
    static constexpr float kFixedStep = 1.0f / 60.0f;
    static constexpr int kMaxCatchUpSteps = 5;

    explicit Engine(EngineConfig cfg = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine of this process (the last one made that is still alive).
    static Engine& get();
    static bool exists();

    // --- objects ---
    /// Makes an object under `parent` (null = top level of the current scene).
    Object* create(const std::string& name, Object* parent = nullptr);
    /// Asks for the object (and its children) to be destroyed at the end of the frame.
    void destroy(Object* obj);
    /// Asks for one component to be destroyed at the end of the frame.
    void destroy(Component* c);
    /// The live object behind a handle, or null.
    Object* resolve(Handle h) const;
    /// Top-level objects, in creation order (persistent ones included).
    std::vector<Object*> roots() const;
    /// The first active object named `name`, searched depth first from the top level.
    Object* findByName(const std::string& name) const;
    /// A path of names from the top level ("Canvas/mainUI/start"); null when missing.
    Object* findPath(const std::string& path) const;
    /// Marks a top-level object to survive scene changes.
    void dontDestroyOnLoad(Object* obj);
    /// Creation batches: components added inside one are awoken together when it ends.
    void beginBatch();
    void endBatch();

    // --- scenes ---
    void registerScene(const std::string& name, SceneBuilder builder);
    bool hasScene(const std::string& name) const;
    /// Switches to the scene at the end of this frame (or at once when no frame runs).
    void loadScene(const std::string& name);
    /// Builds the scene in the background, one step a frame, and switches when allowed.
    std::shared_ptr<SceneLoad> loadSceneAsync(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }

    // --- time ---
    /// Game seconds since start.
    double time() const { return time_; }
    float deltaTime() const { return dt_; }
    uint64_t frameCount() const { return frames_; }
    Random& random() { return random_; }
    WallClock& clock() { return clock_; }
    DateTime now() const { return clock_.now(time_); }
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    void setScreenSize(int w, int h) {
        screenW_ = w;
        screenH_ = h;
    }
    /// Resets the physics accumulator (after the app was paused).
    void resetAccumulator() { accumulator_ = 0; }

    // --- systems ---
    void addSystem(System* s);
    void removeSystem(System* s);
    Tweens& tweens() { return *tweens_; }
    Routines& routines() { return *routines_; }

    /// Runs one frame of `dt` seconds.
    void frame(float dt);
    /// Asks the host to end the app after this frame.
    void quit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    /// Finds a live component by object handle and component id (used by Ref).
    Component* findComponent(Handle obj, uint64_t id) const;

private:
    friend class Object;
    void awakeNow(Component* c);
    void awakeSubtree(Object* o);
    void runDestroys();
    void freeObject(Object* o);
    void switchScene(const std::string& name, SceneBuild* prebuilt);
    void deliverMessages();
    void collect(Object* o, std::vector<Component*>& out) const;
    void detach(Object* o);
    std::vector<Object*>& siblings(Object* parent);

    struct Slot {
        std::unique_ptr<Object> obj;
        uint32_t gen = 0;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<Object*> roots_;
    std::vector<Handle> destroyQueue_;
    std::vector<std::pair<Handle, uint64_t>> componentDestroyQueue_;
    int batchDepth_ = 0;
    std::vector<Ref<Component>> batch_;
    std::map<std::string, SceneBuilder> scenes_;
    std::string sceneName_;
    std::string pendingScene_;
    std::vector<std::shared_ptr<SceneLoad>> loads_;
    Object* staging_ = nullptr;
    bool buildingStaged_ = false;
    bool inFrame_ = false;
    double time_ = 0;
    float dt_ = 0;
    float accumulator_ = 0;
    uint64_t frames_ = 0;
    Random random_;
    WallClock clock_;
    int screenW_, screenH_;
    std::vector<System*> systems_;
    std::unique_ptr<Tweens> tweens_;
    std::unique_ptr<Routines> routines_;
    bool quit_ = false;
    Engine* previous_ = nullptr;

    friend uint64_t nextComponentId();
};

template <class T>
Ref<T>::Ref(T* c) {
    if (c) {
        obj_ = c->object().handle();
        id_ = c->id();
    }
}

template <class T>
T* Ref<T>::get() const {
    if (!obj_ || !Engine::exists()) return nullptr;
    return static_cast<T*>(Engine::get().findComponent(obj_, id_));
}

/// Shorthands for the engine of this process.
inline Engine& engine() { return Engine::get(); }
inline void destroy(Object* o) { Engine::get().destroy(o); }

}  // namespace eng
