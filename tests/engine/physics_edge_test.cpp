// Edge lines with a radius: they stop falling bodies, and two lines collide with each other
// (plain Box2D edges never would).
#include "tests/engine/physics_fixture.h"

namespace physics_test {
namespace {

struct EdgeCase {
    const char* name;
    float edgeRadius;
};

void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.name;
}

class EdgeRestTest : public PhysicsTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgeRestTest, FallingCircleRestsOnTheEdgeSurface) {
    float r = GetParam().edgeRadius;
    Object* ground = make("line", {0, 0});
    auto& edge = ground->add<EdgeCollider2D>();
    edge.setPoints({{-3, 0}, {-1, 0.0f}, {0.5f, 0}, {3, 0}});
    edge.setEdgeRadius(r);
    Object* drop = ball("rainDrop", {0.2f, 2}, 0.25f);
    frames(120);
    float half = r >= EdgeCollider2D::kMinHalfThickness ? r : EdgeCollider2D::kMinHalfThickness;
    // Rests on the surface: the edge's half thickness plus the drop's radius, give or take the
    // polygon skin and the solver's slop.
    float y = drop->worldPosition().y;
    EXPECT_GT(y, half + 0.25f - 0.01f);
    EXPECT_LT(y, half + 0.25f + 0.02f);
    EXPECT_NEAR(drop->get<Rigidbody2D>()->velocity().y, 0, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Radii, EdgeRestTest,
                         ::testing::Values(EdgeCase{"thick", 0.15f}, EdgeCase{"thin", 0.02f},
                                           EdgeCase{"no_radius", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, DrawnLineLandsOnAnotherLine) {
    Object* low = make("low", {0, 0});
    auto& lowEdge = low->add<EdgeCollider2D>();
    lowEdge.setPoints({{-3, 0}, {0, -0.2f}, {3, 0}});
    lowEdge.setEdgeRadius(0.05f);

    // A drawn line: a dynamic body whose only shape is its edge, points in world space.
    Object* line = make("line", {0, 0});
    auto& rb = line->add<Rigidbody2D>();
    auto& edge = line->add<EdgeCollider2D>();
    edge.setPoints({{-1, 1.5f}, {0, 1.6f}, {1, 1.5f}});
    edge.setEdgeRadius(0.05f);
    physics.sync();
    EXPECT_GT(rb.mass(), 0.0f);
    for (b2Fixture* f : edge.fixtures()) EXPECT_GT(f->GetDensity(), 0.0f);

    frames(180);
    float lowest = 1e9f;
    for (Vec2 p : edge.points()) lowest = std::min(lowest, line->transformPoint(p).y);
    // Sits on the lower line (two radii apart at most a little more), never below it.
    EXPECT_GT(lowest, -0.2f);
    EXPECT_LT(lowest, 0.3f);
    EXPECT_NEAR(rb.velocity().y, 0, 0.05f);
}

TEST_F(PhysicsTest, EdgePointsChangeAsTheLineGrows) {
    Object* line = make("line", {0, 0});
    line->add<Rigidbody2D>(BodyType::Kinematic);
    auto& edge = line->add<EdgeCollider2D>();
    edge.setEdgeRadius(0.1f);
    edge.setTrigger(true);
    std::vector<Vec2> pts{{0, 0}};
    edge.setPoints(pts);
    EXPECT_TRUE(edge.fixtures().empty());  // one point is not a line yet
    for (int i = 1; i <= 4; ++i) {
        pts.push_back({static_cast<float>(i), 0});
        edge.setPoints(pts);
        // One box per segment and one circle per point, all triggers while drawing.
        ASSERT_EQ(edge.fixtures().size(), static_cast<size_t>(2 * i + 1));
        for (b2Fixture* f : edge.fixtures()) EXPECT_TRUE(f->IsSensor());
    }
    EXPECT_EQ(physics.overlapCircle({3.5f, 0.05f}, 0.01f), &edge);
    EXPECT_EQ(physics.overlapCircle({3.5f, 0.2f}, 0.01f), nullptr);
}

struct BulletCase {
    const char* name;
    bool bullet;
    bool getsThrough;
};

void PrintTo(const BulletCase& c, std::ostream* os) {
    *os << c.name;
}

class BulletTest : public PhysicsTest, public ::testing::WithParamInterface<BulletCase> {};

TEST_P(BulletTest, FastBeeMeetsAThinDrawnLineOnlyAsABullet) {
    // A thin dynamic line standing upright, and a bee crossing it in less than a step.
    Object* line = make("line", {0, 0});
    auto& lineBody = line->add<Rigidbody2D>();
    lineBody.setGravityScale(0);
    lineBody.setMass(1000);  // heavy, so the bee cannot simply carry it along
    auto& edge = line->add<EdgeCollider2D>();
    edge.setPoints({{0, -2}, {0, 2}});
    edge.setEdgeRadius(0.02f);
    Object* bee = ball("bee", {-2, 0}, 0.1f);
    auto& rb = *bee->get<Rigidbody2D>();
    rb.setGravityScale(0);
    rb.setBullet(GetParam().bullet);
    rb.setVelocity({200, 0});  // 3.3 units a step
    frames(2);
    EXPECT_EQ(bee->worldPosition().x > 0, GetParam().getsThrough);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BulletTest,
                         ::testing::Values(BulletCase{"bullet", true, false},
                                           BulletCase{"plain", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physics_test
