/*
 * Owns the object tree and drives it frame by frame: creating objects, waking and updating their
 * components, switching scenes and freeing what was destroyed. Objects live in reusable slots, and
 * a handle pairs a slot index with a generation, so handles to freed objects resolve to null.
 * destroy() only marks and queues; runDestroys() later calls onDestroy() and releases the memory,
 * near the end of frame() or during a scene switch or shutdown. While a batch is open, awake()
 * calls are collected and run when the outermost batch ends, so a scene's components wake once its
 * build steps have run.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/messages.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"

namespace eng {
namespace {
// The engine created last. Each engine remembers the one before it and puts it back when
// destroyed.
Engine* g_current = nullptr;
// Shared by all engines, so a component id is not reused within the process.
uint64_t g_componentIds = 0;
}  // namespace

// With four steps, one finished step reports 0.225. The value reaches 1 only after frame() has
// activated the scene. A build without steps takes the 0.9 branch, which also avoids dividing by
// zero.
float SceneLoad::progress() const {
    if (done_) return 1.0f;
    // Exactly 0.9 once every step ran: a held load is told apart from a running one by it, and
    // 0.9 * n / n need not round back to 0.9.
    if (next_ >= build_.steps.size()) return 0.9f;
    return 0.9f * static_cast<float>(next_) / static_cast<float>(build_.steps.size());
}

Engine::Engine(EngineConfig cfg)
    : random_(cfg.seed),
      clock_(cfg.clock),
      screenW_(cfg.screenWidth),
      screenH_(cfg.screenHeight),
      tweens_(std::make_unique<Tweens>()),
      routines_(std::make_unique<Routines>()),
      previous_(g_current) {
    slots_.push_back({});  // index 0 is never used, so a zero handle is always empty
    g_current = this;
}

Engine::~Engine() {
    // Tear everything down as a scene unload would: onDestroy runs for every component.
    for (Object* r : roots())
        if (r) destroy(r);
    // Needs routines_, on which it calls stopAll() for the components, so the two resets must come
    // after it.
    runDestroys();
    routines_.reset();
    tweens_.reset();
    // An engine that is no longer the current one must not replace the newer one here.
    if (g_current == this) g_current = previous_;
}

Engine& Engine::get() {
    assert(g_current && "no engine is running");
    return *g_current;
}

bool Engine::exists() { return g_current != nullptr; }

Object* Engine::create(const std::string& name, Object* parent) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& slot = slots_[index];
    // A new generation for each use of the slot: after the object behind {5, 1} is freed, the next
    // one gets {5, 2} and the old handle no longer resolves.
    ++slot.gen;
    slot.obj.reset(new Object(this, name));
    Object* o = slot.obj.get();
    o->handle_ = {index, slot.gen};
    // While a background load runs a step, objects made without a parent go under the inactive
    // staging root instead of into the live scene.
    if (!parent && buildingStaged_) parent = staging_;
    o->parent_ = parent;
    siblings(parent).push_back(o);
    return o;
}

std::vector<Object*>& Engine::siblings(Object* parent) {
    return parent ? parent->children_ : roots_;
}

void Engine::detach(Object* o) {
    auto& v = siblings(o->parent_);
    v.erase(std::remove(v.begin(), v.end(), o), v.end());
}

// Marks the whole subtree at once but queues only its top, because freeObject() takes the children
// along. A second call on a marked object does nothing.
void Engine::destroy(Object* obj) {
    if (!obj || obj->destroyPending_) return;
    std::vector<Object*> stack{obj};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        o->destroyPending_ = true;
        for (auto& c : o->components_) c->destroyPending_ = true;
        for (auto* ch : o->children_) stack.push_back(ch);
    }
    destroyQueue_.push_back(obj->handle_);
}

void Engine::destroy(Component* c) {
    if (!c || c->destroyPending_) return;
    c->destroyPending_ = true;
    // Queued by handle and id rather than by pointer, so an entry whose object has been freed in
    // the meantime is simply skipped.
    componentDestroyQueue_.push_back({c->object().handle(), c->id()});
}

// An object marked for destruction still resolves until it is freed.
Object* Engine::resolve(Handle h) const {
    if (!h || h.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[h.index];
    return (s.gen == h.gen && s.obj) ? s.obj.get() : nullptr;
}

Component* Engine::findComponent(Handle obj, uint64_t id) const {
    Object* o = resolve(obj);
    if (!o) return nullptr;
    for (auto& c : o->components_)
        if (c->id_ == id) return c->destroyed_ ? nullptr : c.get();
    return nullptr;
}

std::vector<Object*> Engine::roots() const { return roots_; }

// Searches depth first in sibling order; children are pushed in reverse so that the first is
// popped first. An inactive or pending object hides its whole subtree.
Object* Engine::findByName(const std::string& name) const {
    std::vector<Object*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        if (!o->active_ || o->destroyPending_) continue;
        if (o->name_ == name) return o;
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

// For "ui/menu/ok" it looks for a root named "ui" and asks it for "menu/ok". If that fails, it
// tries the next root of the same name. Unlike findByName(), it also accepts inactive roots.
Object* Engine::findPath(const std::string& path) const {
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (Object* r : roots_) {
        if (r->name_ != first || r->destroyPending_) continue;
        if (slash == std::string::npos) return r;
        if (Object* o = r->find(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

// Marks the top of the object's tree, because switchScene() checks persistent_ only on roots. An
// object that is still being staged becomes a root right away.
void Engine::dontDestroyOnLoad(Object* obj) {
    if (!obj) return;
    while (obj->parent_ && obj->parent_ != staging_) obj = obj->parent_;
    if (obj->parent_ == staging_ && staging_) obj->setParent(nullptr, true);
    obj->persistent_ = true;
}

void Engine::beginBatch() { ++batchDepth_; }

void Engine::endBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    // Taken out first, since an awake() call may open a batch of its own and fill batch_ again.
    auto batch = std::move(batch_);
    batch_.clear();
    for (auto& r : batch) {
        Component* c = r.get();
        // Checked again here because a component may have been destroyed, woken or deactivated
        // since it was queued.
        if (c && !c->awoken_ && !c->destroyPending_ && c->object().activeInHierarchy()) {
            c->awoken_ = true;
            c->awake();
        }
    }
}

// The id is assigned even when waking is postponed, as findComponent() and queued destroys depend
// on it. A component in an inactive hierarchy is left unawoken.
void Engine::awakeNow(Component* c) {
    c->id_ = ++g_componentIds;
    if (batchDepth_ > 0) {
        batch_.push_back(Ref<Component>(c));
        return;
    }
    if (c->object().activeInHierarchy()) {
        c->awoken_ = true;
        c->awake();
    }
}

void Engine::awakeSubtree(Object* o) {
    if (!o->active_) return;
    // Components may add components; walk by index.
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->awoken_ || c->destroyPending_) continue;
        if (batchDepth_ > 0) {
            batch_.push_back(Ref<Component>(c));
            continue;
        }
        // Set before the call, so that a nested pass over the same subtree does not wake it twice.
        c->awoken_ = true;
        c->awake();
    }
    for (size_t i = 0; i < o->children_.size(); ++i) awakeSubtree(o->children_[i]);
}

void Engine::registerScene(const std::string& name, SceneBuilder builder) {
    scenes_[name] = std::move(builder);
}

bool Engine::hasScene(const std::string& name) const { return scenes_.count(name) > 0; }

// During a frame the switch waits until the frame's end, and a later request replaces an earlier
// one. Outside a frame it happens immediately.
void Engine::loadScene(const std::string& name) {
    if (!hasScene(name)) {
        Log::error("Scene '" + name + "' is not registered");
        return;
    }
    if (inFrame_)
        pendingScene_ = name;
    else
        switchScene(name, nullptr);
}

std::shared_ptr<SceneLoad> Engine::loadSceneAsync(const std::string& name) {
    auto load = std::make_shared<SceneLoad>();
    load->name_ = name;
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        Log::error("Scene '" + name + "' is not registered");
        return load;
    }
    // The builder only fills in the list of steps; frame() runs them, one per load and frame. A
    // load for an unknown name is returned without being queued.
    it->second(load->build_);
    loads_.push_back(load);
    return load;
}

// With prebuilt set, this only tears the old scene down: the new objects already wait under
// staging_, and frame() moves them out. Persistent roots survive both kinds of switch.
void Engine::switchScene(const std::string& name, SceneBuild* prebuilt) {
    for (Object* r : roots())
        if (!r->persistent_ && r != staging_) destroy(r);
    // Frees the old scene before the new one is built, so that searches by name cannot find its
    // objects.
    runDestroys();
    sceneName_ = name;
    if (prebuilt) return;
    SceneBuild build;
    scenes_[name](build);
    beginBatch();
    for (auto& step : build.steps) step();
    endBatch();
}

void Engine::addSystem(System* s) { systems_.push_back(s); }

void Engine::removeSystem(System* s) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end());
}

void Engine::deliverMessages() {
    // Goes to the first active object with the name, whose components are asked in order until one
    // returns true.
    for (const Message& m : Messages::drain()) {
        Object* o = findByName(m.object);
        bool handled = false;
        if (o)
            for (size_t i = 0; i < o->components_.size() && !handled; ++i) {
                Component* c = o->components_[i].get();
                if (!c->destroyPending_ && c->awoken_) handled = c->onMessage(m.operation, m.text);
            }
        if (!handled) Log::error("Message " + m.operation + " to '" + m.object + "' has no receiver");
    }
}

void Engine::collect(Object* o, std::vector<Component*>& out) const {
    if (!o->active_) return;
    for (auto& c : o->components_)
        if (c->enabled && c->awoken_ && !c->destroyed_) out.push_back(c.get());
    for (auto* ch : o->children_) collect(ch, out);
}

void Engine::frame(float dt) {
    inFrame_ = true;
    dt_ = dt;
    time_ += dt;
    ++frames_;

    // 1. inbound messages and outside work
    deliverMessages();
    // Loops over a copy, because a system may add or remove systems while it is called.
    for (System* s : std::vector<System*>(systems_)) s->poll();

    // 2. physics in fixed steps
    accumulator_ += dt;
    int steps = 0;
    // With a step of 0.02 s, for example, a dt of 0.05 runs two steps and carries 0.01 over. The
    // small tolerance keeps rounding from delaying a step that is due; it can leave the
    // accumulator slightly negative, hence the reset to 0 below.
    while (accumulator_ + 1e-6f >= kFixedStep && steps < kMaxCatchUpSteps) {
        for (System* s : std::vector<System*>(systems_)) s->fixedStep(kFixedStep);
        accumulator_ -= kFixedStep;
        ++steps;
    }
    if (steps == kMaxCatchUpSteps) accumulator_ = 0;  // too far behind: drop the rest
    if (accumulator_ < 0) accumulator_ = 0;

    // 3. start, then update
    std::vector<Component*> comps;
    // This snapshot is used for both start and update, so components added meanwhile wait until
    // the next frame. Its raw pointers stay valid because destroys are deferred until step 7.
    for (Object* r : roots_) collect(r, comps);
    for (Component* c : comps)
        if (!c->started_ && !c->destroyed_ && c->enabled) {
            c->started_ = true;
            c->start();
        }
    // State is tested again, since a start() or an earlier update() may have disabled or
    // deactivated the component.
    for (Component* c : comps)
        if (!c->destroyed_ && c->enabled && c->object().activeInHierarchy()) c->update();

    // 4. tweens, routines waiting for the next frame
    tweens_->tick(dt);
    routines_->resume(Resume::NextFrame);

    // 5. draw, then immediate-mode interface
    for (System* s : std::vector<System*>(systems_)) s->draw();
    // Collected again, so objects created or switched during the updates are drawn according to
    // their present state.
    comps.clear();
    for (Object* r : roots_) collect(r, comps);
    for (Component* c : comps)
        if (!c->destroyed_) c->onGUI();

    // 6. end of frame
    routines_->resume(Resume::EndOfFrame);

    // 7. deferred destroys, background loads, scene changes
    runDestroys();
    for (auto& load : std::vector<std::shared_ptr<SceneLoad>>(loads_)) {
        if (load->done_) continue;
        if (load->next_ < load->build_.steps.size()) {
            if (!staging_) {
                staging_ = create("__loading");
                // Being inactive, the staging root keeps its objects out of collect() and
                // findByName(), and endBatch() leaves their components unawoken.
                staging_->active_ = false;
            }
            buildingStaged_ = true;
            beginBatch();
            load->build_.steps[load->next_++]();
            endBatch();
            buildingStaged_ = false;
        } else if (load->allowActivation) {
            // Reached a frame after the last step at the earliest; until allowActivation is set,
            // the load stays at 0.9.
            switchScene(load->name_, &load->build_);
            if (staging_) {
                Object* st = staging_;
                staging_ = nullptr;
                beginBatch();
                // Done in one batch, so whatever the moves queue for waking runs only after every
                // object has left staging.
                for (Object* ch : std::vector<Object*>(st->children_)) ch->setParent(nullptr, false);
                endBatch();
                destroy(st);
                runDestroys();
            }
            load->done_ = true;
        }
    }
    std::erase_if(loads_, [](auto& l) { return l->done_; });
    if (!pendingScene_.empty()) {
        std::string next = std::move(pendingScene_);
        pendingScene_.clear();
        inFrame_ = false;
        switchScene(next, nullptr);
    }
    inFrame_ = false;
}

void Engine::runDestroys() {
    // Repeats because onDestroy() may queue further destroys. Each round moves the queues out
    // first, and single components go before whole objects.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& [h, id] : comps) {
            Object* o = resolve(h);
            if (!o) continue;
            for (auto& c : o->components_)
                if (c->id_ == id && !c->destroyed_) {
                    // onDestroy() is the counterpart of awake(): a component that never awoke does
                    // not get it.
                    if (c->awoken_) c->onDestroy();
                    routines_->stopAll(*c);
                    c->destroyed_ = true;
                }
            std::erase_if(o->components_, [id](auto& c) { return c->id_ == id; });
        }
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (Handle h : objs)
            if (Object* o = resolve(h)) freeObject(o);
    }
}

void Engine::freeObject(Object* o) {
    // Children go first. The copy is needed because each freed child removes itself from children_
    // through detach().
    for (Object* ch : std::vector<Object*>(o->children_)) freeObject(ch);
    for (auto& c : o->components_)
        if (!c->destroyed_) {
            if (c->awoken_) c->onDestroy();
            routines_->stopAll(*c);
            c->destroyed_ = true;
        }
    // Systems are told while the object and its components still exist, so they can look up what
    // they hold for it.
    for (System* s : std::vector<System*>(systems_)) s->beforeDestroy(*o);
    detach(o);
    Slot& slot = slots_[o->handle_.index];
    uint32_t index = o->handle_.index;
    // Destroys the object, so its index is copied beforehand. The generation changes only on
    // reuse; until then resolve() returns null because the slot is empty.
    slot.obj.reset();
    freeSlots_.push_back(index);
}

}  // namespace eng
