// The same scene stepped the same way gives the same poses, bit for bit.
#include <cstring>

#include "tests/engine/physics_fixture.h"

namespace physics_test {
namespace {

// The hash so far comes in as `h`, so chained calls depend on the order of the data as well as its
// bytes. Unsigned overflow in the multiplication wraps, which is what the hash needs. Because raw
// bytes are hashed, two floats that compare equal can still differ here: 0.0 and -0.0 do.
uint64_t mix(uint64_t h, const void* data, size_t n) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;  // FNV-1a
    return h;
}

// A heap of props, a line, a balloon on a spring and a few bees, stepped for four seconds.
uint64_t runScene(float nudge) {
    // Engine and physics are local, so each run starts from nothing. `p` is declared after `e` and
    // is destroyed before it.
    Engine e;
    Physics p(e);
    e.addSystem(&p);
    std::vector<Object*> all;
    Object* ground = e.create("ground");
    ground->add<EdgeCollider2D>().setPoints({{-4, -3}, {0, -4}, {4, -3}});
    ground->get<EdgeCollider2D>()->setEdgeRadius(0.1f);
    for (int i = 0; i < 12; ++i) {
        Object* o = e.create("prop" + std::to_string(i));
        // Only prop 5 takes the nudge: its x is -2 + 0.37 * 5 = -0.15 before it, and 5 % 4 puts it
        // at y = 1.
        o->setWorldPosition({-2.0f + 0.37f * static_cast<float>(i) + (i == 5 ? nudge : 0.0f),
                             static_cast<float>(i % 4), 0});
        o->setWorldRotation(static_cast<float>(i) * 13);
        o->add<Rigidbody2D>();
        if (i % 3 == 0)
            o->add<CircleCollider2D>(0.3f);
        else if (i % 3 == 1)
            o->add<BoxCollider2D>(Vec2{0.6f, 0.4f});
        else
            o->add<CapsuleCollider2D>(Vec2{0.3f, 0.7f}, CapsuleDirection::Vertical);
        all.push_back(o);
    }
    Object* line = e.create("line");
    line->add<Rigidbody2D>();
    line->add<EdgeCollider2D>().setPoints({{-1, 3}, {0, 3.5f}, {1, 3}});
    line->get<EdgeCollider2D>()->setEdgeRadius(0.05f);
    all.push_back(line);
    Object* balloon = e.create("balloon");
    balloon->setWorldPosition({2, 2, 0});
    balloon->add<Rigidbody2D>().setGravityScale(-1);
    balloon->add<CircleCollider2D>(0.4f);
    auto& tie = balloon->add<SpringJoint2D>();
    // Index 3 is "prop3", a circle, as long as the props are the first objects pushed into `all`.
    tie.setConnectedBody(all[3]->get<Rigidbody2D>());
    all.push_back(balloon);
    for (int i = 0; i < 3; ++i) {
        Object* bee = e.create("bee");
        bee->setWorldPosition({-3.0f + static_cast<float>(i), 4, 0});
        auto& rb = bee->add<Rigidbody2D>();
        rb.setGravityScale(0);
        rb.setBullet(true);
        bee->add<CapsuleCollider2D>();
        rb.setVelocity({1.5f, -3});
        all.push_back(bee);
    }
    uint64_t h = 14695981039346656037ull;
    for (int f = 0; f < 240; ++f) {
        e.frame(Engine::kFixedStep);
        // Poses are hashed after every step and not just at the end, so runs that drift apart and
        // settle alike still differ. That is 17 objects over 240 steps.
        for (Object* o : all) {
            Vec3 pos = o->worldPosition();
            float rot = o->worldRotation();
            h = mix(h, &pos, sizeof pos);
            h = mix(h, &rot, sizeof rot);
        }
    }
    return h;
}

TEST(PhysicsDeterminism, SameSceneSameStepsSamePosesBitForBit) {
    uint64_t first = runScene(0);
    uint64_t second = runScene(0);
    EXPECT_EQ(first, second);
    // The hash notices a change far below what a player could see.
    EXPECT_NE(first, runScene(1e-4f));
}

}  // namespace
}  // namespace physics_test
