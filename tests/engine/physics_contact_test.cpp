// Contact and trigger events: when they come, to whom, and what they say about the other side.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/engine/physics_fixture.h"

namespace physics_test {
namespace {

struct Heard {
    std::string who;    // the object whose behaviour heard it
    std::string kind;   // enter, stay, trigger
    std::string other;  // the other object's name
    std::string tag, layer;
    Handle otherHandle;
    Rigidbody2D* otherBody = nullptr;
    Vec2 normal, point;
    bool worldLocked = true;
    uint64_t frame = 0;
};

// Writes down every event its object hears.
struct Ear : Component {
    std::vector<Heard>* log;
    explicit Ear(std::vector<Heard>* l) : log(l) {}
    void hear(const std::string& kind, Handle other, const std::string& tag,
              const std::string& layer, const std::string& name, Rigidbody2D* body, Vec2 n,
              Vec2 p) {
        log->push_back({object().name(), kind, name, tag, layer, other, body, n, p,
                        Physics::get().world()->IsLocked(), object().engine().frameCount()});
    }
    void onCollisionEnter(const Collision& c) override {
        hear("enter", c.other, c.tag, c.layer, c.name, c.rigidbody.get(), c.normal, c.point);
    }
    void onCollisionStay(const Collision& c) override {
        hear("stay", c.other, c.tag, c.layer, c.name, c.rigidbody.get(), c.normal, c.point);
    }
    void onTriggerEnter(const TriggerEvent& t) override {
        hear("trigger", t.other, t.tag, t.layer, t.name, t.rigidbody.get(), {}, {});
    }
};

class ContactTest : public PhysicsTest {
  protected:
    // A dog: the body on the root, its collider and behaviour on a child, another behaviour
    // on the root; it falls onto a floor that also listens.
    void SetUp() override {
        ground = floor("ground");
        ground->tag = "wall";
        ground->layer = "Obstacle";
        ground->add<Ear>(&log);
        dog = make("dog", {0, 1});
        dogBody = &dog->add<Rigidbody2D>();
        dog->add<Ear>(&log);
        shape = make("dogShape", {0, 1}, dog);
        shape->tag = "Player";
        shape->layer = "Role";
        shape->add<CircleCollider2D>(0.25f);
        shape->add<Ear>(&log);
    }

    std::vector<Heard> heardBy(const std::string& who, const std::string& kind = "") const {
        std::vector<Heard> out;
        for (const Heard& h : log)
            if (h.who == who && (kind.empty() || h.kind == kind)) out.push_back(h);
        return out;
    }

    std::vector<Heard> log;
    Object* ground = nullptr;
    Object* dog = nullptr;
    Object* shape = nullptr;
    Rigidbody2D* dogBody = nullptr;
};

TEST_F(ContactTest, SolidContactEntersOnceThenStaysEveryStep) {
    frames(90);
    for (const char* who : {"ground", "dog", "dogShape"}) {
        auto enters = heardBy(who, "enter");
        auto stays = heardBy(who, "stay");
        ASSERT_EQ(enters.size(), 1u) << who;
        ASSERT_GT(stays.size(), 20u) << who;
        // Stay starts the step after the enter and comes once every step from then on.
        EXPECT_EQ(stays.front().frame, enters.front().frame + 1) << who;
        for (size_t i = 1; i < stays.size(); ++i) EXPECT_EQ(stays[i].frame, stays[i - 1].frame + 1);
        EXPECT_EQ(stays.back().frame, 90u) << who;
        EXPECT_TRUE(heardBy(who, "trigger").empty()) << who;
        for (const Heard& h : heardBy(who)) EXPECT_FALSE(h.worldLocked) << who;
    }
}

TEST_F(ContactTest, EachSideLearnsTheOtherSidesIdentity) {
    frames(90);
    Heard g = heardBy("ground", "enter").at(0);
    EXPECT_EQ(g.other, "dogShape");
    EXPECT_EQ(g.tag, "Player");
    EXPECT_EQ(g.layer, "Role");
    EXPECT_EQ(g.otherHandle, shape->handle());
    EXPECT_EQ(g.otherBody, dogBody);
    EXPECT_NEAR(g.normal.y, -1, 1e-4f);  // from the dog down into the ground
    EXPECT_NEAR(g.point.y, 0, 0.02f);

    // The collider's object and the object carrying the body hear the same thing.
    for (const char* who : {"dog", "dogShape"}) {
        Heard d = heardBy(who, "enter").at(0);
        EXPECT_EQ(d.other, "ground") << who;
        EXPECT_EQ(d.tag, "wall") << who;
        EXPECT_EQ(d.layer, "Obstacle") << who;
        EXPECT_EQ(d.otherHandle, ground->handle()) << who;
        EXPECT_EQ(d.otherBody, nullptr) << who;  // the floor belongs to the static world
        EXPECT_NEAR(d.normal.y, 1, 1e-4f) << who;
        EXPECT_NEAR(d.point.x, 0, 0.02f) << who;
    }
}

TEST_F(ContactTest, EventsComeAfterTheStepWithPosesWritten) {
    struct Check : Component {
        Vec2 bodyAt, objectAt;
        bool seen = false;
        void onCollisionEnter(const Collision&) override {
            auto* rb = object().get<Rigidbody2D>();
            bodyAt = rb->position();
            objectAt = object().worldPosition().xy();
            seen = true;
        }
    };
    auto& check = dog->add<Check>();
    frames(90);
    ASSERT_TRUE(check.seen);
    EXPECT_EQ(check.bodyAt, check.objectAt);
}

TEST_F(ContactTest, TriggerEntersBothSidesOnceAndBlocksNothing) {
    Object* water = make("water", {0, 0.5f});
    water->layer = "Water";
    water->add<BoxCollider2D>(Vec2{2, 0.2f}).setTrigger(true);
    water->add<Ear>(&log);
    frames(90);
    auto w = heardBy("water");
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].kind, "trigger");
    EXPECT_EQ(w[0].other, "dogShape");
    EXPECT_EQ(w[0].otherBody, dogBody);
    for (const char* who : {"dog", "dogShape"}) {
        auto t = heardBy(who, "trigger");
        ASSERT_EQ(t.size(), 1u) << who;
        EXPECT_EQ(t[0].other, "water");
        EXPECT_EQ(t[0].layer, "Water");
    }
    // It fell through the water onto the ground.
    EXPECT_EQ(heardBy("dog", "enter").size(), 1u);
    EXPECT_LT(dog->worldPosition().y, 0.3f);
}

TEST_F(ContactTest, LayersToldApartNeverTouch) {
    physics.setLayerCollision("Role", "Obstacle", false);
    EXPECT_FALSE(physics.layersCollide("Obstacle", "Role"));
    frames(60);
    EXPECT_TRUE(log.empty());
    EXPECT_LT(dog->worldPosition().y, -1.0f);  // fell through the floor
    // Switched back on, a freshly placed dog lands again.
    physics.setLayerCollision("Obstacle", "Role", true);
    dog->setWorldPosition({0, 1, 0});
    dogBody->setVelocity({0, 0});
    frames(60);
    EXPECT_EQ(heardBy("dog", "enter").size(), 1u);
}

TEST_F(ContactTest, ColliderMadeOfManyFixturesEntersOnce) {
    // The dog lands right on a point of an edge line: the point's circle and both segments'
    // boxes touch it at once, but the pair of colliders enters once and stays once a step.
    engine.destroy(ground);
    frames(1);
    log.clear();
    dog->setWorldPosition({0, 1, 0});
    dogBody->setVelocity({0, 0});
    Object* line = make("line", {0, 0});
    auto& edge = line->add<EdgeCollider2D>();
    edge.setPoints({{-2, 0}, {0, 0}, {2, 0}});
    edge.setEdgeRadius(0.1f);
    line->add<Ear>(&log);
    frames(90);
    EXPECT_EQ(heardBy("line", "enter").size(), 1u);
    auto stays = heardBy("line", "stay");
    ASSERT_FALSE(stays.empty());
    for (size_t i = 1; i < stays.size(); ++i) EXPECT_EQ(stays[i].frame, stays[i - 1].frame + 1);
}

TEST_F(ContactTest, DestroyedObjectHearsNothingAndIsNamedInNothing) {
    frames(90);
    ASSERT_FALSE(heardBy("dogShape", "stay").empty());
    Handle gone = shape->handle();
    engine.destroy(dog);
    log.clear();
    frames(30);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(engine.resolve(gone), nullptr);
    // Only the ground is left where the dog lay.
    Collider2D* hit = physics.overlapCircle({0, 0.25f}, 0.3f);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->object().name(), "ground");
}

TEST_F(ContactTest, DestroyAskedInACallbackSilencesTheRestOfThatContact) {
    // Like a head eating a bone: the ground removes the dog the moment it lands.
    struct Eater : Component {
        void onCollisionEnter(const Collision& c) override {
            if (Object* o = c.object()) object().engine().destroy(o->parent() ? o->parent() : o);
        }
    };
    ground->add<Eater>();
    frames(90);
    EXPECT_EQ(heardBy("ground", "enter").size(), 1u);
    // The ground's callbacks ran first; the dog was gone before its own turn came.
    EXPECT_TRUE(heardBy("dog").empty());
    EXPECT_TRUE(heardBy("dogShape").empty());
    EXPECT_TRUE(heardBy("ground", "stay").empty());
}

TEST_F(ContactTest, ShapeChangedInACallbackAppliesBeforeTheNextStep) {
    // Like a stone that turns into a trigger: the dog stops being held up by it.
    struct Softener : Component {
        void onCollisionEnter(const Collision&) override {
            object().get<BoxCollider2D>()->setTrigger(true);
        }
    };
    ground->add<Softener>();
    frames(60);
    EXPECT_EQ(heardBy("dog", "enter").size(), 1u);
    EXPECT_EQ(heardBy("dog", "trigger").size(), 1u);  // overlapping the new trigger
    EXPECT_LT(dog->worldPosition().y, -1.0f);
}

}  // namespace
}  // namespace physics_test
