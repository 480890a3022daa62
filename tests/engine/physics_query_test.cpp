// Circle overlap queries: triggers included, exact shapes, and an answer that does not depend on
// the broadphase's order.
#include <string>
#include <vector>

#include "tests/engine/physics_fixture.h"

namespace physics_test {
namespace {

struct FirstReported : b2QueryCallback {
    const b2Fixture* first = nullptr;
    bool ReportFixture(b2Fixture* f) override {
        first = f;
        return false;  // stop at the first candidate, as a naive query would
    }
};

TEST(PhysicsQuery, OverlapCircleGivesTheSameColliderWhateverTheBroadphaseOrder) {
    std::vector<std::string> answers, naive;
    for (bool reinsert : {false, true}) {
        Engine e;
        Physics p(e);
        std::vector<BoxCollider2D*> cols;
        const char* names[] = {"wall", "hive", "line"};
        float xs[] = {0.0f, 0.3f, -0.3f};
        for (int i = 0; i < 3; ++i) {
            Object* o = e.create(names[i]);
            o->setWorldPosition({xs[i], 0, 0});
            cols.push_back(&o->add<BoxCollider2D>(Vec2{1, 1}));
        }
        p.sync();
        if (reinsert) {
            // Rebuilding the first collider puts its fixture into the tree last.
            cols[0]->setSize({1, 1});
            p.sync();
        }
        FirstReported q;
        b2AABB box;
        box.lowerBound = {-0.05f, -0.05f};
        box.upperBound = {0.05f, 0.05f};
        p.world()->QueryAABB(&q, box);
        ASSERT_NE(q.first, nullptr);
        for (BoxCollider2D* c : cols)
            if (!c->fixtures().empty() && c->fixtures()[0] == q.first)
                naive.push_back(c->object().name());
        Collider2D* hit = p.overlapCircle({0, 0}, 0.05f);
        ASSERT_NE(hit, nullptr);
        answers.push_back(hit->object().name());
    }
    ASSERT_EQ(naive.size(), 2u);
    EXPECT_NE(naive[0], naive[1]) << "the two scenes should differ in broadphase order";
    EXPECT_EQ(answers[0], "wall");
    EXPECT_EQ(answers[1], "wall");
}

TEST_F(PhysicsTest, OverlapCircleTestsTheRealShapeAndIncludesTriggers) {
    Object* far = make("far", {5, 5});
    far->add<CircleCollider2D>(0.5f);
    // Turned 45 degrees: its bounding box reaches the query circle, the box itself does not.
    Object* diamond = make("diamond", {1.2f, 1.2f});
    diamond->setWorldRotation(45);
    diamond->add<BoxCollider2D>(Vec2{1, 1});
    EXPECT_EQ(physics.overlapCircle({0.4f, 0.4f}, 0.1f), nullptr);
    EXPECT_TRUE(physics.overlapCircleAll({0.4f, 0.4f}, 0.1f).empty());
    EXPECT_EQ(physics.overlapCircle({0, 0}, 1), nullptr);

    Object* water = make("water", {0.4f, 0.4f});
    auto& trigger = water->add<CircleCollider2D>(0.2f);
    trigger.setTrigger(true);
    EXPECT_EQ(physics.overlapCircle({0.4f, 0.4f}, 0.1f), &trigger);

    // A body's colliders are found where the body has moved them.
    Object* crate = box("crate", {-3, 2}, {1, 1});
    frames(30);
    EXPECT_EQ(physics.overlapCircle({-3, 2}, 0.1f), nullptr);
    Vec2 at = crate->worldPosition().xy();
    EXPECT_EQ(physics.overlapCircle(at, 0.1f), crate->get<BoxCollider2D>());
}

TEST_F(PhysicsTest, OverlapCircleAllListsEveryHitEarliestFirst) {
    Object* a = make("a", {0, 0});
    auto& ca = a->add<BoxCollider2D>(Vec2{1, 1});
    Object* b = make("b", {0.5f, 0});
    auto& cb = b->add<CircleCollider2D>(0.5f);
    cb.setTrigger(true);
    Object* c = make("c", {-0.5f, 0});
    auto& cc = c->add<PolygonCollider2D>();
    cc.setPath(0, {{0, 0}, {1, 0}, {1, 1}, {0.5f, 0.2f}, {0, 1}});  // concave: several fixtures
    make("d", {3, 0})->add<BoxCollider2D>(Vec2{1, 1});
    auto all = physics.overlapCircleAll({0.1f, 0.1f}, 0.2f);
    EXPECT_EQ(all, (std::vector<Collider2D*>{&ca, &cb, &cc}));
    EXPECT_EQ(physics.overlapCircle({0.1f, 0.1f}, 0.2f), &ca);
}

}  // namespace
}  // namespace physics_test
