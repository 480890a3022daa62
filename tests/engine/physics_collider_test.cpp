// Collider shapes: sizes, offsets, scale and mirroring, and the body a collider belongs to.
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/physics/geometry.h"
#include "tests/engine/physics_fixture.h"

namespace physics_test {
namespace {

// One shape and the mass and centre expected for it. The body sits unturned at the origin, so
// center reads the same in world and body space. The masses assume density 1.
struct MassCase {
    const char* name;
    std::function<void(Object&)> build;
    float mass;
    Vec2 center;
};

// GoogleTest prints a failing parameter with this; a struct holding a std::function would
// otherwise come out as raw bytes.
void PrintTo(const MassCase& c, std::ostream* os) {
    *os << c.name;
}

class ColliderMassTest : public PhysicsTest, public ::testing::WithParamInterface<MassCase> {};

// Mass is density times area and the centre of mass is the centroid, so both together show
// where every piece of the shape ended up and that the pieces do not overlap in weight.
TEST_P(ColliderMassTest, MassAndCentreMatchTheOutline) {
    const MassCase& c = GetParam();
    Object* o = make("prop", {0, 0});
    auto& rb = o->add<Rigidbody2D>();
    rb.setGravityScale(0);
    // The body exists before the shape, and some cases also change the scale here, so the mass
    // must follow both.
    c.build(*o);
    physics.sync();
    EXPECT_NEAR(rb.mass(), c.mass, 1e-4f);
    b2Vec2 wc = rb.body()->GetWorldCenter();
    EXPECT_NEAR(wc.x, c.center.x, 1e-4f);
    EXPECT_NEAR(wc.y, c.center.y, 1e-4f);
}

const float kPi = 3.14159265f;

INSTANTIATE_TEST_SUITE_P(
    Shapes, ColliderMassTest,
    ::testing::Values(
        MassCase{"box_offset",
                 [](Object& o) {
                     // Area 2 * 1 = 2, with the centre right at the offset.
                     o.add<BoxCollider2D>(Vec2{2, 1}).setOffset({1, 0.5f});
                 },
                 2,
                 {1, 0.5f}},
        MassCase{"box_mirrored_and_stretched",
                 [](Object& o) {
                     // The size becomes 2 by 2, so the area is 4 and must not turn negative with
                     // the mirrored axis. The offset (1, 0.5) is scaled with its signs to (-1, 1).
                     o.setLocalScale({-1, 2, 1});
                     o.add<BoxCollider2D>(Vec2{2, 1}).setOffset({1, 0.5f});
                 },
                 4,
                 {-1, 1}},
        MassCase{"circle_offset_scaled",
                 [](Object& o) {
                     // The radius doubles to 1, which gives area pi, and the offset doubles to (1,
                     // 1).
                     o.setLocalScale({2, 2, 1});
                     o.add<CircleCollider2D>(0.5f).setOffset({0.5f, 0.5f});
                 },
                 kPi,
                 {1, 1}},
        MassCase{"circle_uses_larger_axis",
                 [](Object& o) {
                     // A circle cannot become an ellipse, so the larger scale wins: radius 0.5 * 3
                     // = 1.5, area 2.25 pi.
                     o.setLocalScale({1, 3, 1});
                     o.add<CircleCollider2D>(0.5f);
                 },
                 kPi * 2.25f,
                 {0, 0}},
        MassCase{
            "capsule_vertical_offset",
            [](Object& o) {
                // The caps have radius 0.5, which leaves a straight part of 1 by 2. The two half
                // discs add one full disc, 0.25 pi.
                o.add<CapsuleCollider2D>(Vec2{1, 3}, CapsuleDirection::Vertical).setOffset({0, 1});
            },
            2 + kPi * 0.25f,
            {0, 1}},
        MassCase{"capsule_horizontal_scaled",
                 [](Object& o) {
                     // Scaled to 4 by 1: the straight part is 3 long and the caps keep radius 0.5.
                     o.setLocalScale({2, 1, 1});
                     o.add<CapsuleCollider2D>(Vec2{2, 1}, CapsuleDirection::Horizontal);
                 },
                 3 + kPi * 0.25f,
                 {0, 0}},
        MassCase{"capsule_shorter_than_wide_is_a_circle",
                 [](Object& o) {
                     // No straight part is left, and the radius stays half the width, 0.5, not
                     // half the height.
                     o.add<CapsuleCollider2D>(Vec2{1, 0.8f}, CapsuleDirection::Vertical);
                 },
                 kPi * 0.25f,
                 {0, 0}},
        MassCase{"polygon_concave_l",
                 [](Object& o) {
                     // The L has to be cut into convex pieces. It is three unit squares centred at
                     // (0.5, 0.5), (1.5, 0.5) and (0.5, 1.5), whose mean is 2.5 / 3 on both axes.
                     o.add<PolygonCollider2D>().setPath(
                         0, {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
                 },
                 3,
                 {2.5f / 3, 2.5f / 3}},
        MassCase{"polygon_clockwise_with_offset",
                 [](Object& o) {
                     auto& p = o.add<PolygonCollider2D>();
                     // Listed clockwise, which must not make the mass negative. The triangle's
                     // centroid (2/3, 1/3) moves by the offset to (5/3, 1/3).
                     p.setPath(0, {{0, 0}, {0, 1}, {2, 0}});
                     p.setOffset({1, 0});
                 },
                 1,
                 {5.0f / 3, 1.0f / 3}},
        MassCase{"polygon_two_paths",
                 [](Object& o) {
                     // Both paths count as solid: two unit squares centred at x 0.5 and 3.5
                     // balance at x = 2.
                     auto& p = o.add<PolygonCollider2D>();
                     p.setPath(0, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
                     p.setPath(1, {{3, 0}, {4, 0}, {4, 1}, {3, 1}});
                 },
                 2,
                 {2, 0.5f}},
        MassCase{"edge_single_segment",
                 [](Object& o) {
                     // The thickened segment is a box of 2 by 0.2 with a half disc of radius 0.1
                     // at each end. Two full end circles on top of the box would weigh too much.
                     auto& e = o.add<EdgeCollider2D>();
                     e.setPoints({{0, 0}, {2, 0}});
                     e.setEdgeRadius(0.1f);
                 },
                 2 * 0.2f + kPi * 0.01f,
                 {1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct MirrorCase {
    Vec2 scale;
};

void PrintTo(const MirrorCase& c, std::ostream* os) {
    *os << "scale(" << c.scale.x << ", " << c.scale.y << ")";
}

class MirroredTriangleTest : public PhysicsTest,
                             public ::testing::WithParamInterface<MirrorCase> {};

TEST_P(MirroredTriangleTest, FixtureHoldsTheMirroredPointsCounterClockwise) {
    Vec2 s = GetParam().scale;
    Object* o = make("8tri", {0, 0});
    o->add<Rigidbody2D>().setGravityScale(0);
    o->setLocalScale({s.x, s.y, 1});
    std::vector<Vec2> path{{0, 0}, {2, 0}, {0, 1}};
    o->add<PolygonCollider2D>().setPath(0, path);
    // Neither a frame nor a sync comes between setPath and this read, so the fixtures must already
    // be current here.
    const auto& fx = o->get<PolygonCollider2D>()->fixtures();
    ASSERT_EQ(fx.size(), 1u);
    std::vector<Vec2> got = polygonPoints(fx[0]);
    ASSERT_EQ(got.size(), 3u);
    // The points are matched in any order, since Box2D may reorder them when it builds the hull.
    // With scale (-2, 0.5) the corner (2, 0) must turn up as (-4, 0).
    for (Vec2 p : path) {
        Vec2 want{p.x * s.x, p.y * s.y};
        bool found = std::any_of(got.begin(), got.end(), [&](Vec2 g) {
            return std::fabs(g.x - want.x) < 1e-5f && std::fabs(g.y - want.y) < 1e-5f;
        });
        EXPECT_TRUE(found) << "missing (" << want.x << ", " << want.y << ")";
    }
    // A positive area means counter clockwise. Mirroring one axis reverses the winding of the
    // path, so the order has to be turned back.
    EXPECT_GT(signedArea2(got), 0.0f);
    // Box2D's edge normals must point outwards, or bodies are pushed into the shape.
    auto* poly = static_cast<const b2PolygonShape*>(fx[0]->GetShape());
    // Normal i belongs to the edge that starts at vertex i, so its dot product with the way from
    // the centroid to that vertex is positive when it points outwards.
    for (int i = 0; i < poly->m_count; ++i)
        EXPECT_GT(b2Dot(poly->m_normals[i], poly->m_vertices[i] - poly->m_centroid), 0.0f);
}

// One mirrored axis flips the winding, two cancel out, and the last case joins a flip with uneven
// scaling.
INSTANTIATE_TEST_SUITE_P(Mirrors, MirroredTriangleTest,
                         ::testing::Values(MirrorCase{{-1, 1}}, MirrorCase{{1, -1}},
                                           MirrorCase{{-1, -1}}, MirrorCase{{-2, 0.5f}}));

TEST_F(PhysicsTest, ChildColliderIsBuiltInItsBodysFrame) {
    Object* root = make("15balloon", {1, 0});
    root->setWorldRotation(90);
    auto& rb = root->add<Rigidbody2D>();
    rb.setGravityScale(0);
    Object* child = make("pic", {0, 0}, root);
    child->setLocalPosition({1, 0, 0});
    child->setLocalScale({2, 1, 1});
    auto& col = child->add<BoxCollider2D>(Vec2{1, 1});
    const auto& fx = col.fixtures();
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_EQ(fx[0]->GetBody(), rb.body());
    EXPECT_EQ(col.attachedRigidbody(), &rb);
    // In the body's frame: centred at the child's local position, stretched by its scale.
    std::vector<Vec2> pts = polygonPoints(fx[0]);
    // The limits start inside out, so the first point replaces all four.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (Vec2 p : pts) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    EXPECT_NEAR(minX, 0, 1e-5f);
    EXPECT_NEAR(maxX, 2, 1e-5f);
    EXPECT_NEAR(minY, -0.5f, 1e-5f);
    EXPECT_NEAR(maxY, 0.5f, 1e-5f);
    // And in the world it sits where the child is drawn: above the body, turned with it.
    EXPECT_EQ(physics.overlapCircle({1, 1.9f}, 0.05f), &col);
    // In the world the box covers x 0.5 to 1.5 and y 0 to 2. The hit at y 1.9 needs the turn, as
    // an unturned box around (1, 1) would end at y 1.5.
    EXPECT_EQ(physics.overlapCircle({2.5f, 1}, 0.05f), nullptr);
}

TEST_F(PhysicsTest, ColliderWithoutBodyLivesInTheWorldAtItsWorldPlace) {
    Object* o = make("14plank", {3, 2});
    o->setWorldRotation(90);
    auto& col = o->add<BoxCollider2D>(Vec2{2, 1});
    const auto& fx = col.fixtures();
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_EQ(fx[0]->GetBody(), physics.worldBody());
    EXPECT_EQ(col.attachedRigidbody(), nullptr);
    EXPECT_EQ(physics.overlapCircle({3, 2.9f}, 0.05f), &col);
    // Turned by 90 degrees the plank covers x 2.5 to 3.5 and y 1 to 3. This point would lie inside
    // the unturned one, which reaches x = 4.
    EXPECT_EQ(physics.overlapCircle({3.9f, 2}, 0.05f), nullptr);
    // A game move of the object takes the collider along.
    o->setWorldPosition({-3, 0, 0});
    // No frame has run since the move, so the query itself must see the new place and find nothing
    // at the old one.
    EXPECT_EQ(physics.overlapCircle({3, 2.9f}, 0.05f), nullptr);
    EXPECT_EQ(physics.overlapCircle({-3, 0.9f}, 0.05f), &col);
}

TEST_F(PhysicsTest, ShapeChangesRebuildTheFixtures) {
    Object* o = make("19box", {0, 0});
    o->add<Rigidbody2D>().setGravityScale(0);
    auto& col = o->add<BoxCollider2D>(Vec2{1, 1});
    ASSERT_EQ(col.fixtures().size(), 1u);
    EXPECT_FALSE(col.fixtures()[0]->IsSensor());
    EXPECT_EQ(physics.overlapCircle({0.9f, 0}, 0.05f), nullptr);

    col.setSize({2, 0.4f});
    col.setOffset({1, -0.2f});
    // The box now covers x 0 to 2 and y -0.4 to 0, so this point is new ground, while the next one
    // lay inside the old box.
    EXPECT_EQ(physics.overlapCircle({1.9f, -0.2f}, 0.05f), &col);
    EXPECT_EQ(physics.overlapCircle({0, 0.3f}, 0.05f), nullptr);

    col.setTrigger(true);
    // Still one fixture: the rebuilt one replaces the old one instead of joining it.
    ASSERT_EQ(col.fixtures().size(), 1u);
    EXPECT_TRUE(col.fixtures()[0]->IsSensor());

    // Size and offset both stretch, so y now runs from -2 to 0.
    o->setLocalScale({1, 5, 1});  // follows the object's scale
    EXPECT_EQ(physics.overlapCircle({1, -1.9f}, 0.05f), &col);
}

TEST_F(PhysicsTest, BodyAddedAboveTakesOverTheCollider) {
    Object* root = make("15balloon", {0, 0});
    Object* child = make("qiqiu", {0, 1}, root);
    auto& col = child->add<CircleCollider2D>(0.5f);
    ASSERT_EQ(col.fixtures().size(), 1u);
    EXPECT_EQ(col.fixtures()[0]->GetBody(), physics.worldBody());
    auto& rb = root->add<Rigidbody2D>();
    // The count stays at one, so the fixture on the world body is gone and nothing solid is left
    // behind there.
    ASSERT_EQ(col.fixtures().size(), 1u);
    EXPECT_EQ(col.fixtures()[0]->GetBody(), rb.body());
    auto* circle = static_cast<const b2CircleShape*>(col.fixtures()[0]->GetShape());
    EXPECT_NEAR(circle->m_p.y, 1, 1e-6f);  // the child's place in the body's frame
    // Half a second of falling covers about 1.27 and takes the child from y = 1 to about -0.27.
    frames(30);
    EXPECT_LT(child->worldPosition().y, 0.0f);  // the child falls with the body
}

// Works on plain point lists, so it needs neither an engine nor a physics world.
TEST(PhysicsGeometry, ConvexPiecesCoverTheOutlineWithinBox2DLimits) {
    // A star-ish outline with 10 points: concave, and more points than one Box2D polygon holds.
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) {
        float a = static_cast<float>(i) * 0.2f * 3.14159265f;
        // Radii 1 and 0.5 take turns every 36 degrees, which makes each inner point a dent.
        float r = i % 2 ? 0.5f : 1.0f;
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    auto pieces = convexPieces(star);
    float area = 0;
    for (auto& p : pieces) {
        EXPECT_LE(p.size(), static_cast<size_t>(kMaxPolygonPoints));
        EXPECT_TRUE(isConvex(p));
        EXPECT_TRUE(polygonUsable(p));
        // The sum is signed, so a piece wound clockwise would subtract and show up in the total.
        area += signedArea2(p);
    }
    // Both sides use the same area function, so its scale does not matter; a gap or an overlap
    // would shift the sum.
    EXPECT_NEAR(area, std::fabs(signedArea2(star)), 1e-4f);
    // Degenerate outlines give nothing rather than a shape Box2D would reject.
    EXPECT_TRUE(convexPieces({{0, 0}, {1, 0}, {2, 0}}).empty());
    // Three points on one line, like two points, enclose no area.
    EXPECT_TRUE(convexPieces({{0, 0}, {1, 0}}).empty());
}

}  // namespace
}  // namespace physics_test
