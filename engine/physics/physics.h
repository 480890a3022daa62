#pragma once
// The physics world: a Box2D 2.4 world run as an engine System.
//
// Setting it up (host or test):
//     eng::Engine engine;
//     eng::Physics physics(engine);       // after the engine; destroy it before the engine
//     engine.addSystem(&physics);         // the frame loop now calls fixedStep
// Components (Rigidbody2D, the colliders, SpringJoint2D) join the Physics of their engine when
// they awake; a Physics made later takes in the ones already awake. Physics::get() is the
// latest Physics still alive.
//
// One fixed step (fixedStep): game moves of objects since the last step teleport their bodies,
// pending type and shape changes are applied, Box2D steps, the bodies' poses are written back to
// their objects, and the contacts recorded during the step are delivered. No game code runs
// inside the Box2D step. Same creation order and the same steps give the same result, bit for
// bit, in the same build.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/colliders.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/spring_joint.h"

class b2World;
class b2Body;
class b2Contact;
class b2Fixture;

namespace eng {

struct PhysicsConfig {
    Vec2 gravity{0, -9.81f};
    int velocityIterations = 8;
    int positionIterations = 3;
};

class Physics : public System {
  public:
    /// A world for `engine`; add it with engine.addSystem. It takes in components already awake.
    explicit Physics(Engine& engine, PhysicsConfig cfg = {});
    /// Leaves the engine's systems; the components forget their bodies and fixtures.
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    /// The latest Physics still alive.
    static Physics& get();
    /// True while some Physics is alive.
    static bool exists();
    /// The latest Physics made for `engine`, or null.
    static Physics* of(const Engine& engine);

    /// One step: teleports, pending changes, the Box2D step, write-back, contact delivery.
    void fixedStep(float dt) override;
    /// Drops any component of `obj` still in the world before the object is freed.
    void beforeDestroy(Object& obj) override;
    /// Applies game moves and pending body, shape and joint changes now (steps and queries do).
    void sync();

    /// The world's gravity.
    Vec2 gravity() const;
    /// Sets the world's gravity.
    void setGravity(Vec2 g);

    /// Lets colliders on layers `a` and `b` touch or not; every pair does until told otherwise.
    void setLayerCollision(const std::string& a, const std::string& b, bool collide);
    /// Whether colliders on layers `a` and `b` touch.
    bool layersCollide(const std::string& a, const std::string& b) const;

    /// The earliest made collider overlapping the circle, triggers included; null when none.
    Collider2D* overlapCircle(Vec2 center, float radius);
    /// Every collider overlapping the circle, triggers included, earliest made first.
    std::vector<Collider2D*> overlapCircleAll(Vec2 center, float radius);

    /// The Box2D world (for benchmarks and diagnostics; keep game code on the components).
    b2World* world() const { return world_.get(); }
    /// The static body that holds every collider without a Rigidbody2D above it.
    b2Body* worldBody() const { return ground_; }
    /// The engine this world belongs to.
    Engine& engine() const { return engine_; }

  private:
    friend class Rigidbody2D;
    friend class Collider2D;
    friend class SpringJoint2D;
    class Listener;
    class Filter;

    struct ContactRecord {
        uint64_t a = 0, b = 0;  // collider ids of fixture A and B
        Handle objA, objB;
        bool sensor = false;
        bool begin = false;
        Vec2 normal, point;  // normal from A to B; solid begins only
    };
    enum class EventKind { Enter, Stay, Trigger };
    struct ContactEvent {
        EventKind kind;
        uint64_t a, b;  // a < b
        Handle objA, objB;
        Vec2 normal, point;  // normal from a to b
    };
    using PairKey = std::pair<uint64_t, uint64_t>;

    bool locked() const;
    void addBody(Rigidbody2D* rb);
    void removeBody(Rigidbody2D* rb);
    void addCollider(Collider2D* c);
    void removeCollider(Collider2D* c);
    void addJoint(SpringJoint2D* j);
    void removeJoint(SpringJoint2D* j);
    void countObject(const Object& o, int delta);

    void createBody(Rigidbody2D& rb);
    void syncBody(Rigidbody2D& rb);
    void applyMass(Rigidbody2D& rb);
    void syncCollider(Collider2D& c);
    void buildFixtures(Collider2D& c, b2Body* host, uint64_t hostId, const Affine& toBody);
    void destroyFixtures(Collider2D& c);
    void syncJoint(SpringJoint2D& j);
    void destroyJoint(SpringJoint2D& j);
    void writeBack();

    Rigidbody2D* bodyAbove(const Object& o) const;
    Rigidbody2D* bodyById(uint64_t id) const;
    Collider2D* colliderOf(b2Fixture* f) const;
    int layerId(const std::string& name);
    bool shouldCollide(b2Fixture* a, b2Fixture* b) const;
    void refilterAll();

    void record(b2Contact* c, bool begin);
    void dispatchContacts();
    void deliver(const ContactEvent& e);
    void deliverSide(Collider2D& self, Collider2D& other, EventKind kind, Vec2 normal, Vec2 point);

    Engine& engine_;
    PhysicsConfig cfg_;
    std::unique_ptr<Listener> listener_;
    std::unique_ptr<Filter> filter_;
    std::unique_ptr<b2World> world_;
    b2Body* ground_ = nullptr;

    // Ordered by component id, which is creation order: the walks over them are deterministic.
    std::map<uint64_t, Rigidbody2D*> bodies_;
    std::map<uint64_t, Collider2D*> colliders_;
    std::map<uint64_t, SpringJoint2D*> joints_;
    // Keyed by object handle: the first body on an object, and how many of our components sit
    // on it (so beforeDestroy can skip objects without any).
    std::unordered_map<uint64_t, Rigidbody2D*> bodyOnObject_;
    std::unordered_map<uint64_t, int> registeredOn_;

    std::map<std::string, int> layerIds_;
    std::set<std::pair<int, int>> blockedLayers_;

    std::vector<ContactRecord> records_;
    std::map<PairKey, int> touching_;  // fixture contacts touching, per collider pair
};

}  // namespace eng
