// Bodies: gravity and its scale, forces, type changes, teleports and write-back.
#include <cmath>

#include "tests/engine/physics_fixture.h"

namespace physics_test {
namespace {

struct GravityCase {
    float scale;
};

// Each GravityCase value runs the test below once: normal, none, reversed and half gravity.
class GravityScaleTest : public PhysicsTest, public ::testing::WithParamInterface<GravityCase> {};

TEST_P(GravityScaleTest, BodyFollowsScaledGravityExactlyAsSemiImplicitEuler) {
    float s = GetParam().scale;
    Object* o = box("crate", {0, 0}, {1, 1});
    auto* rb = o->get<Rigidbody2D>();
    rb->setGravityScale(s);
    const int n = 60;
    frames(n);
    // v += g dt each step, then x += v dt: after n steps y = g dt^2 n (n + 1) / 2.
    float dt = Engine::kFixedStep, g = -9.81f * s;
    // At scale 1 with a step of 1/60 s this is -9.81 / 3600 * 60 * 61 / 2 = -4.987. The smooth
    // formula g t^2 / 2 would give -4.905, far outside the tolerance, so the order of integration
    // really is tested. The product runs left to right in float, so no integer division creeps in.
    EXPECT_NEAR(o->worldPosition().y, g * dt * dt * n * (n + 1) / 2, 1e-3f);
    EXPECT_NEAR(rb->velocity().y, g * dt * n, 1e-3f);
    EXPECT_EQ(o->worldPosition().x, 0.0f);
    // Without gravity nothing may drift, so the comparison turns exact.
    if (s == 0) {
        EXPECT_EQ(o->worldPosition().y, 0.0f);
        EXPECT_EQ(rb->velocity().y, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, GravityScaleTest,
                         ::testing::Values(GravityCase{1}, GravityCase{0}, GravityCase{-1},
                                           GravityCase{0.5f}));

TEST_F(PhysicsTest, GravityScaleSwitchedOnLaterWakesAWaitingBody) {
    Object* o = box("dog", {0, 2}, {1, 1});
    auto* rb = o->get<Rigidbody2D>();
    rb->setGravityScale(0);
    rb->setSleepAllowed(true);  // even a body that was allowed to doze off must start falling
    // Two seconds, well past the half second of rest after which Box2D lets a body sleep.
    frames(120);
    EXPECT_EQ(o->worldPosition().y, 2.0f);
    // Box2D's own gravity scale setter leaves a sleeping body asleep, so the component has to see
    // to the waking.
    rb->setGravityScale(1);
    frames(10);
    // Ten steps fall 9.81 / 3600 * 55 = 0.15, which puts the box near 1.85.
    EXPECT_LT(o->worldPosition().y, 1.9f);
}

TEST_F(PhysicsTest, AddForceActsForOneStepOnly) {
    Object* o = make("bee", {0, 0});
    auto& rb = o->add<Rigidbody2D>();
    rb.setGravityScale(0);
    auto& col = o->add<BoxCollider2D>(Vec2{1, 1});
    col.setDensity(2);
    // The mass is read before any frame has run, so sync alone must bring the collider and its
    // density into the body: area 1 times density 2 is 2.
    physics.sync();
    ASSERT_NEAR(rb.mass(), 2.0f, 1e-5f);
    rb.addForce({4, -2});
    frames(1);
    float dt = Engine::kFixedStep;
    EXPECT_NEAR(rb.velocity().x, 4 / 2.0f * dt, 1e-6f);
    EXPECT_NEAR(rb.velocity().y, -2 / 2.0f * dt, 1e-6f);
    Vec2 v = rb.velocity();
    frames(3);
    // Compared exactly: a force that stayed on would add another 4 / 2 * dt to x in each step.
    EXPECT_EQ(rb.velocity(), v);  // no force left over for later steps

    // A fixed mass overrides the densities.
    rb.setMass(8);
    EXPECT_NEAR(rb.mass(), 8.0f, 1e-5f);
    // Clears the speed left from the first force, so the last check sees one step of the new force
    // alone.
    rb.setVelocity({0, 0});
    rb.addForce({8, 0});
    frames(1);
    EXPECT_NEAR(rb.velocity().x, 8 / 8.0f * dt, 1e-6f);
}

TEST_F(PhysicsTest, ForceGivenBeforeTheBodyAwakesIsKept) {
    // The batch holds back the awakening, so there is no Box2D body yet when the force is given
    // and the component must keep it until endBatch.
    engine.beginBatch();
    Object* o = make("bee", {0, 0});
    auto& rb = o->add<Rigidbody2D>();
    o->add<CircleCollider2D>(0.5f);
    rb.setGravityScale(0);
    rb.addForce({10, 0});
    EXPECT_EQ(rb.body(), nullptr);
    engine.endBatch();
    ASSERT_NE(rb.body(), nullptr);
    frames(1);
    // Just the direction is checked; the exact speed would depend on the circle's mass.
    EXPECT_GT(rb.velocity().x, 0.0f);
}

TEST_F(PhysicsTest, KinematicIgnoresGravityUntilSwitchedToDynamic) {
    Object* line = box("line", {0, 3}, {2, 0.2f}, BodyType::Kinematic);
    auto* rb = line->get<Rigidbody2D>();
    frames(30);
    EXPECT_EQ(line->worldPosition().y, 3.0f);
    rb->setVelocity({1, 0});
    frames(30);
    // 30 steps of 1/60 s at speed 1 make 0.5.
    EXPECT_NEAR(line->worldPosition().x, 0.5f, 1e-4f);
    EXPECT_EQ(line->worldPosition().y, 3.0f);

    rb->setType(BodyType::Dynamic);
    EXPECT_EQ(rb->body()->GetType(), b2_dynamicBody);
    // Box2D gives a kinematic body no mass, so the switch has to work it out: 2 * 0.2 at density 1
    // is 0.4.
    EXPECT_NEAR(rb->mass(), 0.4f, 1e-5f);  // now weighed by its collider
    frames(30);
    // Falling for 30 steps takes 9.81 / 3600 * 30 * 31 / 2 = 1.27 off the height, from 3 to about
    // 1.73.
    EXPECT_LT(line->worldPosition().y, 2.0f);
    EXPECT_GT(line->worldPosition().x, 0.9f);  // keeps its sideways speed

    // The body is still falling here; turning static must stop it at once, so y is compared
    // exactly.
    rb->setType(BodyType::Static);
    float y = line->worldPosition().y;
    frames(10);
    EXPECT_EQ(line->worldPosition().y, y);
}

TEST_F(PhysicsTest, GameMoveTeleportsTheBodyAndKeepsItsVelocity) {
    Object* o = box("crate", {0, 0}, {1, 1});
    auto* rb = o->get<Rigidbody2D>();
    rb->setGravityScale(0);
    rb->setVelocity({1, 0});
    // One step and write-back run first, so the move below has to win over a pose that physics
    // itself wrote.
    frames(1);
    o->setWorldPosition({5, 5, 0});
    o->setWorldRotation(90);
    frames(1);
    // The new place is taken over before the step, which then adds one step of travel at speed 1.
    EXPECT_NEAR(rb->position().x, 5 + Engine::kFixedStep, 1e-5f);
    EXPECT_NEAR(rb->position().y, 5, 1e-5f);
    EXPECT_NEAR(rb->rotation(), 90, 1e-3f);
    // The velocity is in world space: turning the object by 90 degrees does not turn it.
    EXPECT_NEAR(rb->velocity().x, 1, 1e-6f);
    EXPECT_NEAR(o->worldPosition().x, 5 + Engine::kFixedStep, 1e-5f);
}

TEST_F(PhysicsTest, MovingTheParentTeleportsTheChildBody) {
    Object* frame = make("checkFrame", {0, 0});
    Object* o = make("box", {1, 0}, frame);
    auto& rb = o->add<Rigidbody2D>();
    rb.setGravityScale(0);
    o->add<BoxCollider2D>(Vec2{1, 1});
    frames(1);
    frame->setLocalPosition({0, 4, 0});
    frame->setLocalRotation(90);
    frames(1);
    // The child's local (1, 0) turned by 90 degrees is (0, 1), and the parent's (0, 4) on top
    // gives (0, 5).
    EXPECT_NEAR(rb.position().x, 0, 1e-5f);
    EXPECT_NEAR(rb.position().y, 5, 1e-5f);
    EXPECT_NEAR(rb.rotation(), 90, 1e-3f);
    // The write-back keeps the child where its body is, in the parent's space.
    EXPECT_NEAR(o->localPosition().x, 1, 1e-5f);
    EXPECT_NEAR(o->localPosition().y, 0, 1e-5f);
    EXPECT_NEAR(o->localRotation(), 0, 1e-3f);
}

TEST_F(PhysicsTest, SpinIsWrittenBackAsObjectRotation) {
    Object* o = box("wheel", {0, 0}, {1, 1});
    auto* rb = o->get<Rigidbody2D>();
    rb->setGravityScale(0);
    // Damping would slow the spin and spoil the plain sum of 90 degrees per second for one second.
    rb->setAngularDamping(0);
    rb->setAngularVelocity(90);
    frames(60);
    EXPECT_NEAR(o->worldRotation(), 90, 0.01f);
    EXPECT_NEAR(rb->angularVelocity(), 90, 1e-3f);
}

TEST_F(PhysicsTest, MirroredBodyObjectKeepsItsScaleAndTurnsTheRightWay) {
    Object* o = box("hive", {0, 0}, {1, 1});
    o->setLocalScale({-1, 1, 1});
    auto* rb = o->get<Rigidbody2D>();
    rb->setGravityScale(0);
    rb->setAngularDamping(0);
    rb->setAngularVelocity(90);
    frames(30);
    EXPECT_NEAR(rb->rotation(), 45, 0.01f);
    EXPECT_EQ(o->localScale().x, -1.0f);
    // The object's own y axis turned counter clockwise with the body.
    Vec2 y = o->worldMatrix().applyVector({0, 1});
    // The mirror flips x alone, so the y axis shows the pure turn: (0, 1) turned by 45 degrees is
    // (-0.707, 0.707).
    EXPECT_NEAR(y.x, -std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(y.y, std::sqrt(0.5f), 1e-3f);
}

TEST_F(PhysicsTest, HiddenOrUnsimulatedBodiesStandStill) {
    Object* hidden = box("hidden", {0, 0}, {1, 1});
    Object* off = box("off", {3, 0}, {1, 1});
    off->get<Rigidbody2D>()->setSimulated(false);
    hidden->setActive(false);
    frames(30);
    EXPECT_EQ(hidden->worldPosition().y, 0.0f);
    EXPECT_EQ(off->worldPosition().y, 0.0f);
    // Bodies that are out of the simulation must be missing from queries too, not just stand
    // still.
    EXPECT_EQ(physics.overlapCircle({0, 0}, 0.1f), nullptr);
    EXPECT_EQ(physics.overlapCircle({3, 0}, 0.1f), nullptr);
    hidden->setActive(true);
    off->get<Rigidbody2D>()->setSimulated(true);
    frames(30);
    // Half a second of falling covers about 1.27. It starts from rest at 0, so no speed was
    // gathered while switched off.
    EXPECT_LT(hidden->worldPosition().y, -1.0f);
    EXPECT_LT(off->worldPosition().y, -1.0f);
}

TEST_F(PhysicsTest, DestroyedBodyHandsItsCollidersToTheWorld) {
    Object* o = box("prop", {2, 1}, {1, 1});
    auto* rb = o->get<Rigidbody2D>();
    auto* col = o->get<BoxCollider2D>();
    frames(1);
    engine.destroy(rb);  // still falls in this frame: the destroy happens at its end
    frames(1);
    // Read after the frame in which the body still fell, so this is the place where the collider
    // must stay.
    Vec2 at = o->worldPosition().xy();
    EXPECT_EQ(o->get<Rigidbody2D>(), nullptr);
    ASSERT_EQ(col->fixtures().size(), 1u);
    EXPECT_EQ(col->fixtures()[0]->GetBody(), physics.worldBody());
    EXPECT_EQ(col->attachedRigidbody(), nullptr);
    frames(10);
    EXPECT_EQ(o->worldPosition().y, at.y);  // nothing moves it any more
    EXPECT_EQ(physics.overlapCircle(at, 0.1f), col);
}

// Uses a bare Engine instead of the fixture, so that no Physics exists while the components are
// added.
TEST(PhysicsWorld, PhysicsMadeAfterTheComponentsTakesThemIn) {
    Engine e;
    Object* o = e.create("early");
    o->add<Rigidbody2D>();
    o->add<CircleCollider2D>(0.5f);
    {
        // The inner scope destroys the physics while the engine and its components live on.
        Physics late(e);
        e.addSystem(&late);
        e.frame(Engine::kFixedStep);
        EXPECT_LT(o->worldPosition().y, 0.0f);
        ASSERT_NE(o->get<Rigidbody2D>()->body(), nullptr);
    }
    // Gone with its world: the components forget their bodies instead of dangling.
    EXPECT_EQ(o->get<Rigidbody2D>()->body(), nullptr);
    EXPECT_TRUE(o->get<CircleCollider2D>()->fixtures().empty());
    // The engine was given the address of the system that is now gone, so this frame works only if
    // it no longer calls it.
    e.frame(Engine::kFixedStep);
}

}  // namespace
}  // namespace physics_test
