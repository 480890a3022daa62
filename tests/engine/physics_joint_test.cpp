// Spring joints: they pull back, their stiffness follows the masses, and their ends can change.
#include <cmath>

#include "tests/engine/physics_fixture.h"

namespace physics_test {
namespace {

class SpringTest : public PhysicsTest {
  protected:
    // With gravity off, only a joint, a contact or a velocity set by the test moves the body. The
    // box is 1 x 1, so its mass equals `density`.
    Object* floating(const std::string& name, Vec2 pos, float density = 1) {
        Object* o = box(name, pos, {1, 1});
        o->get<Rigidbody2D>()->setGravityScale(0);
        o->get<BoxCollider2D>()->setDensity(density);
        return o;
    }
};

TEST_F(SpringTest, SpringPullsTheBodyBackToItsRestLength) {
    // No connected body is set, so this spring's other end is the world. `loose` gets the same
    // velocity and no spring: in 240 steps, four seconds, it drifts from x = 3 to about 7, which
    // shows that the spring is what brings `tied` back.
    Object* tied = floating("tail", {3, 0});
    Object* loose = floating("free", {3, 4});
    auto& j = tied->add<SpringJoint2D>();
    j.setDistance(1);
    j.setFrequency(2);
    j.setDampingRatio(0.7f);
    loose->get<Rigidbody2D>()->setVelocity({1, 0});
    tied->get<Rigidbody2D>()->setVelocity({1, 0});
    frames(240);
    EXPECT_NEAR(tied->worldPosition().xy().length(), 1, 0.05f);  // tied to the world's origin
    EXPECT_GT(loose->worldPosition().x, 6.5f);
}

TEST_F(SpringTest, StiffnessFollowsTheMassOfTheColliders) {
    Object* o = floating("tail", {2, 0}, 3);  // a 1 x 1 box: mass 3
    auto& j = o->add<SpringJoint2D>();
    j.setFrequency(2);
    j.setDampingRatio(0.5f);
    ASSERT_NE(j.joint(), nullptr);
    // Angular frequency, 2 * pi * f, about 12.57 for 2 Hz. Stiffness is m * w * w, about 474 for
    // mass 3, and damping is 2 * m * ratio * w, about 37.7.
    float w = 2 * 3.14159265f * 2;
    EXPECT_NEAR(j.joint()->GetStiffness(), 3 * w * w, 1e-2f);
    EXPECT_NEAR(j.joint()->GetDamping(), 2 * 3 * 0.5f * w, 1e-3f);
    EXPECT_NEAR(j.joint()->GetLength(), 2, 1e-5f);  // unset: the distance when it was made
    EXPECT_LT(j.joint()->GetMinLength(), j.joint()->GetMaxLength());

    // The stiffness must follow the new mass with no frame in between: 5 * w * w is about 790.
    o->get<Rigidbody2D>()->setMass(5);
    EXPECT_NEAR(j.joint()->GetStiffness(), 5 * w * w, 1e-2f);
}

TEST_F(SpringTest, ZeroFrequencyHoldsTheDistance) {
    Object* o = floating("rod", {2, 0});
    auto& j = o->add<SpringJoint2D>();
    j.setFrequency(0);
    // The push is at right angles to the rod. Unheld, the body would be at (2, 3) after one
    // second, about 3.6 from the origin; held, it swings round at distance 2.
    o->get<Rigidbody2D>()->setVelocity({0, 3});
    frames(60);
    EXPECT_NEAR(o->worldPosition().xy().length(), 2, 0.02f);
}

TEST_F(SpringTest, AnchorsAreInEachBodysOwnSpace) {
    Object* dog = floating("dog", {2, 3});
    dog->setLocalScale({2, 2, 1});
    Object* tail = floating("tail", {0, 0});
    auto& j = tail->add<SpringJoint2D>();
    j.setConnectedBody(dog->get<Rigidbody2D>());
    j.setConnectedAnchor({0.46f, 1.06f});
    j.setAnchor({0.5f, 0});
    ASSERT_NE(j.joint(), nullptr);
    // The dog's scale counts: 2 + 2 * 0.46 = 2.92 and 3 + 2 * 1.06 = 5.12. The tail is unscaled at
    // the origin, so its own anchor reads the same in world space.
    Vec2 want = dog->transformPoint({0.46f, 1.06f});
    EXPECT_NEAR(j.joint()->GetAnchorB().x, want.x, 1e-5f);
    EXPECT_NEAR(j.joint()->GetAnchorB().y, want.y, 1e-5f);
    EXPECT_NEAR(j.joint()->GetAnchorA().x, 0.5f, 1e-5f);
    EXPECT_NEAR(j.joint()->GetAnchorA().y, 0, 1e-5f);
}

TEST_F(SpringTest, ChangingOrLosingTheConnectedBodyRemakesTheJoint) {
    Object* tail = floating("tail", {0, 0});
    Object* dog = floating("1dog", {2, 0});
    Object* box = floating("19box", {0, -2});
    auto& j = tail->add<SpringJoint2D>();
    j.setConnectedBody(Ref<Rigidbody2D>(dog->get<Rigidbody2D>()));
    ASSERT_NE(j.joint(), nullptr);
    EXPECT_EQ(j.joint()->GetBodyB(), dog->get<Rigidbody2D>()->body());
    EXPECT_NEAR(j.joint()->GetLength(), 2, 1e-5f);

    j.setConnectedBody(box->handle());  // by handle, as the level builder finds it
    ASSERT_NE(j.joint(), nullptr);
    EXPECT_EQ(j.joint()->GetBodyB(), box->get<Rigidbody2D>()->body());
    EXPECT_EQ(j.connectedBody(), box->get<Rigidbody2D>());

    // The connected body goes while the joint still refers to it. The checks come after a frame,
    // once the engine has stepped with the body gone.
    engine.destroy(box);
    frames(1);
    EXPECT_EQ(j.joint(), nullptr);  // the tail is free now, not tied to the world
    EXPECT_EQ(j.connectedBody(), nullptr);
    // Two units a second for 30 steps, half a second, is one unit. A spring still attached to
    // anything would hold the tail short of that.
    tail->get<Rigidbody2D>()->setVelocity({0, 2});
    frames(30);
    EXPECT_NEAR(tail->worldPosition().y, 1, 0.02f);

    // This destroys only the body component. The spring component stays on the object, so `j` can
    // still be asked for its joint.
    engine.destroy(tail->get<Rigidbody2D>());
    frames(1);
    EXPECT_EQ(j.joint(), nullptr);
}

}  // namespace
}  // namespace physics_test
