// The play templates: the structure the game code relies on, their art, and the shapes the
// level builder gives them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "content/PlayTemplates.h"
#include "engine/anim/skeleton.h"
#include "engine/core/log.h"
#include "engine/core/template.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/spring_joint.h"
#include "engine/render/line_renderer.h"
#include "engine/render/picture.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "game/actors/bee.h"
#include "game/actors/beeHive.h"
#include "game/actors/cloudControl.h"
#include "game/actors/head.h"
#include "game/actors/line.h"
#include "game/actors/master.h"
#include "game/actors/rainDropControl.h"
#include "game/core/DataManager.h"
#include "tests/game/content_fixture.h"

namespace {

// Templates that everyTemplate() adds to the prop list, so that the picture check also covers the
// boy and the objects that appear during play.
const std::vector<std::string> kOtherTemplates = {"1boy", "bee", "line", "rainDrop"};

std::vector<std::string> everyTemplate() {
    std::vector<std::string> all = propTemplateNames();
    all.insert(all.end(), kOtherTemplates.begin(), kOtherTemplates.end());
    return all;
}

// Depth first, with a parent ahead of its children; the root itself is included.
void collectTree(eng::Object& o, std::vector<eng::Object*>& out) {
    out.push_back(&o);
    for (eng::Object* c : o.children()) collectTree(*c, out);
}

std::vector<eng::Object*> tree(eng::Object& root) {
    std::vector<eng::Object*> out;
    collectTree(root, out);
    return out;
}

// The errors logged since the last Log::clear(). Returning the texts rather than a count lets a
// failed comparison print them.
std::vector<std::string> errorLines() {
    std::vector<std::string> out;
    for (const auto& l : eng::Log::lines())
        if (l.error) out.push_back(l.text);
    return out;
}

// An empty path means the root. The result can be null for an unknown path, so callers check it
// before use.
eng::Object* at(eng::Object& root, const std::string& path) {
    return path.empty() ? &root : root.find(path);
}

// One thing a template must carry: a component of some kind on the object at `path`.
struct Need {
    // Names from the root down, joined by slashes; empty for the root itself.
    std::string path;
    // Called only once the object at the path has been found, so it needs no check for a missing
    // object.
    std::function<bool(eng::Object&)> test;
    // Completes the failure message "'path' lacks ...".
    std::string what;
};

// Builds a need for a component of type T. T is part of the lambda's type, so nothing has to be
// captured.
template <class T>
Need has(std::string path, std::string what) {
    return {std::move(path), [](eng::Object& o) { return o.get<T>() != nullptr; }, std::move(what)};
}

// Looks at the object's own flag, not at its parents'. The hive therefore lists both "zzz" and
// "zzz/z0": each must be switched off by itself.
Need hidden(std::string path) {
    return {std::move(path), [](eng::Object& o) { return !o.activeSelf(); }, "hidden"};
}

// With gravity 0 a dynamic body stays where the level put it until the battle starts, although it
// is already a full physics body.
Need floating(std::string path) {
    return {std::move(path),
            [](eng::Object& o) {
                auto* rb = o.get<eng::Rigidbody2D>();
                return rb && rb->type() == eng::BodyType::Dynamic && rb->gravityScale() == 0;
            },
            "a dynamic body with gravity 0"};
}

// Fails when the object has no collider at all, whichever kind is wanted. The flag is captured by
// value because the test runs after this function has returned.
Need trigger(std::string path, bool wanted) {
    return {std::move(path),
            [wanted](eng::Object& o) {
                auto* c = o.get<eng::Collider2D>();
                return c && c->isTrigger() == wanted;
            },
            wanted ? "a trigger collider" : "a solid collider"};
}

// Counts direct children only, and more than the given number is fine.
Need children(std::string path, size_t atLeast) {
    return {std::move(path), [atLeast](eng::Object& o) { return o.childCount() >= atLeast; },
            "at least " + std::to_string(atLeast) + " children"};
}

Need animations(std::string path, std::vector<std::string> names) {
    return {std::move(path),
            [names](eng::Object& o) {
                auto* a = o.get<eng::SkeletonAnimation>();
                // A component whose animation data did not load counts as missing, and the lookup
                // below needs the data.
                if (!a || !a->data()) return false;
                for (const auto& n : names)
                    if (!a->data()->findAnimation(n)) return false;
                return true;
            },
            "a skeleton with its animations"};
}

// Looks through the whole subtree, so a single picture below the given order fails the need.
Need drawnFrom(std::string path, int order) {
    return {std::move(path),
            [order](eng::Object& o) {
                int drawables = 0;
                for (eng::Object* d : tree(o))
                    for (auto* c : d->getAll<eng::Drawable>()) {
                        ++drawables;
                        if (c->sortingOrder < order) return false;
                    }
                // Without this an object with no pictures would pass, as the loop would have
                // nothing to refuse.
                return drawables > 0;
            },
            "pictures drawn from order " + std::to_string(order)};
}

// What one template must look like straight after it is instantiated, before the level builder
// shapes it.
struct Shape {
    std::string name;
    std::string layer;  // of every collider in the tree
    std::string tag;    // of every collider in the tree
    // Checked in the listed order; a path that leads nowhere ends the test, while an unmet need
    // only records a failure.
    std::vector<Need> needs;
};

// Built on the first call and shared afterwards. A template without a row here is not checked by
// TemplatesCarryWhatTheGameReads, so a new one needs its own entry. An empty tag means the
// colliders must carry none.
const std::vector<Shape>& shapes() {
    static const std::vector<Shape> all = {
        {"1dog",
         "Default",
         "",
         {floating(""), has<eng::BoxCollider2D>("", "box"), has<head>("", "head"),
          animations("anim", {"bz", "bz2", "eat"}), drawnFrom("anim", 100)}},
        {"1boy",
         "Default",
         "",
         {floating(""), has<eng::BoxCollider2D>("", "box"), has<master>("", "master"),
          has<eng::SpriteRenderer>("cry", "picture"), hidden("cry"),
          has<eng::SpriteRenderer>("dead", "picture"), hidden("dead"),
          has<eng::SpriteRenderer>("body", "picture")}},
        {"2block", "Obstacle", "wall", {trigger("", false)}},
        {"3wall", "Obstacle", "wall", {trigger("", false)}},
        {"4water", "Water", "", {trigger("", true)}},
        {"5glass", "Obstacle", "", {trigger("", false)}},
        {"6hive",
         "Hive",
         "",
         {has<eng::CapsuleCollider2D>("", "capsule"), trigger("", true),
          has<beeHive>("", "beeHive"), has<eng::SpriteRenderer>("pic", "picture"),
          hidden("pic/sleep"), hidden("zzz"), children("zzz", 3), hidden("zzz/z0"),
          hidden("zzz/z2")}},
        {"7lava", "Di", "", {trigger("", false)}},
        {"8slope",
         "Obstacle",
         "",
         {has<eng::SpriteRenderer>("pic", "picture"), has<eng::PolygonCollider2D>("pic", "outline"),
          has<eng::SpriteMask>("pic/mask", "mask"),
          has<eng::SpriteRenderer>("pic/mask/xie", "edge")}},
        {"9trap", "trap", "", {trigger("", false)}},
        {"10seesaw",
         "Obstacle",
         "",
         {has<eng::SpringJoint2D>("plank", "pin"), has<eng::BoxCollider2D>("plank", "plank box")}},
        {"11wedge", "Obstacle", "", {has<eng::PolygonCollider2D>("pic", "outline")}},
        {"12spikes", "Di", "", {has<eng::PolygonCollider2D>("spikes", "outline")}},
        {"13ice", "Obstacle", "", {has<eng::PolygonCollider2D>("pic", "outline")}},
        {"14plank",
         "Obstacle",
         "",
         {has<eng::SpriteRenderer>("plank", "picture"), has<eng::BoxCollider2D>("plank", "box")}},
        {"15balloon",
         "Default",
         "",
         {floating("qiqiu"), has<eng::CircleCollider2D>("qiqiu", "circle"),
          has<eng::SpringJoint2D>("qiqiu/tail", "string")}},
        {"16stone",
         "Obstacle",
         "",
         {has<eng::BoxCollider2D>("", "box"), trigger("", false),
          animations("anim", {"doudong", "animation"})}},
        {"17bone", "Default", "", {floating(""), trigger("", false)}},
        {"18ball",
         "Obstacle",
         "",
         {floating(""), has<eng::CircleCollider2D>("", "circle"),
          has<eng::SpriteRenderer>("", "picture")}},
        {"19box", "Obstacle", "", {floating(""), has<eng::BoxCollider2D>("", "box")}},
        {"20cloud",
         "Default",
         "",
         {{"",
           [](eng::Object& o) {
               // The cloud refers to its drops by template name, so this text has to match the
               // name of the "rainDrop" row below.
               auto* c = o.get<cloudControl>();
               return c && c->RanDrop == "rainDrop";
           },
           "a cloud raining rainDrop"}}},
        {"bee",
         "Bee",
         "Bee",
         {{"",
           [](eng::Object& o) {
               // A bullet body is swept along its path, so a fast bee does not skip through thin
               // shapes. A body that may not sleep keeps being simulated even when it hardly
               // moves.
               auto* rb = o.get<eng::Rigidbody2D>();
               return rb && rb->type() == eng::BodyType::Dynamic && rb->gravityScale() == 0 &&
                      rb->isBullet() && rb->fixedRotation() && !rb->sleepAllowed();
           },
           "a bullet body without gravity, turning or sleep"},
          has<eng::CapsuleCollider2D>("", "capsule"),
          has<::bee>("", "bee"),
          hidden("small"),
          hidden("big"),
          children("small", 2),
          children("big", 2),
          has<eng::SpriteRenderer>("big/nu", "anger mark")}},
        {"line",
         "Line",
         "",
         {{"",
           [](eng::Object& o) {
               // The identity transform makes the points of a stroke equal to world positions
               // while it is drawn. As they are local, the picture moves with the body once the
               // line falls.
               auto* lr = o.get<eng::LineRenderer>();
               return lr && !lr->useWorldSpace && o.localPosition() == eng::Vec3{} &&
                      o.localRotation() == 0 && o.localScale() == eng::Vec3{1, 1, 1};
           },
           "a line drawn in its own space, at the origin"},
          has<eng::EdgeCollider2D>("", "edge"),
          has<eng::Rigidbody2D>("", "body"),
          has<::line>("", "line")}},
        {"rainDrop",
         "rain",
         "",
         {{"",
           [](eng::Object& o) {
               // Unlike the floating props, a drop has gravity from the moment it is created.
               auto* rb = o.get<eng::Rigidbody2D>();
               return rb && rb->type() == eng::BodyType::Dynamic && rb->gravityScale() > 0;
           },
           "a falling body"},
          has<eng::CircleCollider2D>("", "circle"),
          has<rainDropControl>("", "rainDropControl")}},
    };
    return all;
}

}  // namespace

// Prop code n is looked up at index n - 1, so the order of PropPres is part of the level format.
// The number at the front of each name keeps that order checkable.
TEST_F(ContentTest, EveryPropCodeHasATemplateNamedAfterIt) {
    const auto& pres = battle().PropPres;
    ASSERT_EQ(pres.size(), 20u);
    // Slot 0 depends on the chosen character, the other slots do not.
    EXPECT_EQ(pres[0], DataManager::isDog ? "1dog" : "1boy");
    for (size_t i = 0; i < pres.size(); ++i) {
        std::string code = std::to_string(i + 1);
        // rfind with position 0 can match only at the start, which makes it a prefix test.
        EXPECT_EQ(pres[i].rfind(code, 0), 0u) << pres[i];
        // Guards the index used on the next line.
        ASSERT_GT(pres[i].size(), code.size()) << pres[i];
        // A letter must follow the code, otherwise "10seesaw" would also pass for code 1. The cast
        // is needed because isalpha is undefined for negative values.
        EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(pres[i][code.size()]))) << pres[i];
        EXPECT_TRUE(eng::Templates::has(pres[i])) << pres[i];
    }
    for (const auto& name : {battle().beePre, battle().dogPre, battle().boyPre})
        EXPECT_TRUE(eng::Templates::has(name)) << name;
}

TEST_F(ContentTest, TemplatesCarryWhatTheGameReads) {
    for (const Shape& s : shapes()) {
        SCOPED_TRACE(s.name);
        // Instantiated directly rather than through setProp, so the needs see the template's own
        // defaults.
        eng::Object* root = eng::Templates::instantiate(s.name, &props());
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->name(), s.name);
        for (const Need& n : s.needs) {
            eng::Object* o = at(*root, n.path);
            ASSERT_NE(o, nullptr) << "no '" << n.path << "'";
            EXPECT_TRUE(n.test(*o)) << "'" << n.path << "' lacks " << n.what;
        }
        // Contacts report the layer and tag of the collider's own object.
        int colliders = 0;
        for (eng::Object* o : tree(*root))
            if (o->get<eng::Collider2D>()) {
                ++colliders;
                EXPECT_EQ(o->layer, s.layer) << o->path();
                EXPECT_EQ(o->tag, s.tag) << o->path();
            }
        // The cloud is the one template here without a collider. For the others a count of zero
        // fails, so the layer and tag checks above cannot pass by having nothing to look at.
        EXPECT_EQ(colliders > 0, s.name != "20cloud") << "colliders: " << colliders;
    }
}

TEST_F(ContentTest, EveryPictureOfThePlayLoads) {
    // Pictures already cached by the boot would hide a file that no longer loads.
    eng::Picture::clearCache();
    // Only errors logged from here on count, not those of the boot.
    eng::Log::clear();
    for (const std::string& name : everyTemplate()) {
        eng::Object* root = eng::Templates::instantiate(name, &props());
        ASSERT_NE(root, nullptr) << name;
        for (eng::Object* o : tree(*root))
            for (auto* sr : o->getAll<eng::SpriteRenderer>())
                EXPECT_NE(sr->picture, nullptr) << o->path();
    }
    // The skeletons' parts name their pictures in the animation data.
    for (const char* file : {"anim/dog.json", "anim/stone.json"}) {
        auto data = eng::SkeletonData::load(file);
        ASSERT_NE(data, nullptr) << file;
        for (const auto& part : data->parts()) {
            // A part may have no picture of its own.
            if (part.picture.empty()) continue;
            EXPECT_NE(eng::Picture::load(part.picture), nullptr) << part.picture;
        }
    }
    // The scenery belongs to no template in the list, so its pictures are named here.
    for (const char* scenery : {"background", "ground", "side_wall"})
        EXPECT_NE(eng::Picture::load(scenery), nullptr) << scenery;
    // Lets the new objects start, so that errors they log while starting are caught as well.
    frames(1);
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

// Every art file must rasterise through the SVG loader the game uses, so it may use only what
// that loader knows.
TEST_F(ContentTest, EveryArtFileRasterisesWithContent) {
    namespace fs = std::filesystem;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(eng::Picture::dataDir() + "/art")) {
        if (entry.path().extension() != ".svg") continue;
        ++files;
        // Pictures are loaded by file name without the extension: ground.svg is "ground".
        std::string name = entry.path().stem().string();
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        std::string svg = text.str();
        EXPECT_NE(svg.find("viewBox"), std::string::npos) << name;
        for (const char* unsupported : {"<text", "<filter", "<mask", "<pattern", "<use", "<image"})
            EXPECT_EQ(svg.find(unsupported), std::string::npos) << name << " uses " << unsupported;
        // The loader reads bare gradient coordinates as user units, not box fractions.
        for (size_t g = svg.find("Gradient "); g != std::string::npos;
             g = svg.find("Gradient ", g + 1)) {
            // The search text ends in a space, so it finds opening linear and radial gradient tags
            // but not closing ones, where ">" follows directly. The tag is cut at its first ">".
            std::string tag = svg.substr(g, svg.find('>', g) - g);
            // Only gradients that give x1 are checked; a tag without it has no such coordinate to
            // misread.
            if (tag.find("x1") == std::string::npos) continue;
            EXPECT_TRUE(tag.find('%') != std::string::npos ||
                        tag.find("userSpaceOnUse") != std::string::npos)
                << name << ": give gradient coordinates as percentages";
        }
        eng::PicturePtr pic = eng::Picture::load(name);
        ASSERT_NE(pic, nullptr) << name;
        eng::ImagePtr img = pic->image(64, 64);
        ASSERT_NE(img, nullptr) << name;
        // Counts pixels more than half opaque. One is enough, since the test asks only whether the
        // loader drew something.
        int opaque = 0;
        for (int y = 0; y < img->height(); ++y)
            for (int x = 0; x < img->width(); ++x)
                if (img->pixel(x, y).a > 128) ++opaque;
        EXPECT_GT(opaque, 0) << name << " draws nothing";
    }
    // Keeps the test from passing on a folder that is nearly empty.
    EXPECT_GT(files, 40);
}

// ---- shaping through the level builder ------------------------------------------------------

TEST_F(ContentTest, GrassSlopeFollowsItsLegsAndSide) {
    // The legs are 2 and 1, so the long side is the square root of 5 and its outward normal is (1,
    // 2) divided by that length.
    const float r5 = std::sqrt(5.0f);
    struct Case {
        const char* text;
        eng::Vec2 childPos, childScale, worldUp;
        // For L/D the long side is x/2 + y = 1. The point (0.2, 0.2) gives 0.3 and is inside,
        // (1.8, 0.8) gives 1.7 and is outside. R replaces x by 2 - x, U replaces y by 1 - y.
        eng::Vec2 solid, empty;  // points inside and outside the mirrored triangle, cell space
    } cases[] = {
        {"8/2,1/L/D", {0, 0}, {1, 1}, {1 / r5, 2 / r5}, {0.2f, 0.2f}, {1.8f, 0.8f}},
        {"8/2,1/R/D", {2, 0}, {-1, 1}, {-1 / r5, 2 / r5}, {1.8f, 0.2f}, {0.2f, 0.8f}},
        {"8/2,1/L/U", {0, 1}, {1, -1}, {1 / r5, -2 / r5}, {0.2f, 0.8f}, {1.8f, 0.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // All cases use the same cell, so a slope left from the previous one would answer the
        // overlap checks.
        clear();
        eng::Object& slope = place(2, 3, c.text);
        eng::Object* pic = slope.child(0);
        eng::Object* edge = slope.find("pic/mask/xie");
        ASSERT_TRUE(pic && edge);
        expectNear(pic->localPosition().xy(), c.childPos, "child 0 position");
        expectNear({pic->localScale().x, pic->localScale().y}, c.childScale, "child 0 scale");
        expectNear(pic->get<eng::SpriteRenderer>()->size, {2, 1}, "picture size");
        // 2 / r5 is about 0.894, which is also the triangle's height above its long side: 2 * 1 /
        // r5.
        expectNear({edge->localScale().x, edge->localScale().y}, {1, 2 / r5}, "edge scale");
        // The middle of the long side, which runs from (2, 0) to (0, 1).
        expectNear(edge->localPosition().xy(), {1, 0.5f}, "edge position");
        // Up along the long side's outward normal in the slope's own space; the mirror of
        // child 0 carries it to the mirrored side in the world.
        float turn = edge->localRotation() * eng::kDeg2Rad;
        // Turning (0, 1) by an angle t gives (-sin t, cos t). The expected normal means a turn of
        // about -26.6 degrees, whatever the case, because the mirroring is left to child 0.
        expectNear({-std::sin(turn), std::cos(turn)}, {1 / r5, 2 / r5}, "edge up in child 0");
        expectNear(edge->up(), c.worldUp, "edge up");
        // The order rises with the row: row 3 gives 26.
        EXPECT_EQ(edge->get<eng::SpriteRenderer>()->sortingOrder, 2 + 8 * 3);

        frames(1);  // the mask fits itself to the resized picture when it starts
        const auto& poly = slope.find("pic/mask")->get<eng::SpriteMask>()->polygon;
        ASSERT_EQ(poly.size(), 3u);
        expectNear(poly[1], {2, 0}, "mask corner");
        expectNear(poly[2], {0, 1}, "mask corner");
        eng::Physics& physics = runtime().physics();
        eng::Vec2 o = cell(2, 3);
        // Asks the physics world, so the collider has to be mirrored along with the picture.
        EXPECT_NE(physics.overlapCircle(o + c.solid, 0.05f), nullptr) << "inside";
        EXPECT_EQ(physics.overlapCircle(o + c.empty, 0.05f), nullptr) << "outside";
    }
}

TEST_F(ContentTest, SpikesStandOnTheNamedSide) {
    struct Case {
        const char* text;
        eng::Vec2 pos;
        float rotation;
        // Relative to the cell's corner. U, D and L point into the cell itself; R has its base at
        // x = 0.04 and points left, so its point has a negative x.
        eng::Vec2 sharp;  // a point of the cell the spikes reach into
    } cases[] = {
        {"12/0/U", {0.5f, 1.04f}, 180, {0.5f, 0.85f}},
        {"12/0/D", {0.5f, -0.04f}, 0, {0.5f, 0.15f}},
        {"12/0/L", {-0.04f, 0.5f}, -90, {0.15f, 0.5f}},
        {"12/0/R", {0.04f, 0.5f}, 90, {-0.15f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        clear();
        eng::Object& spikes = place(3, 4, c.text);
        expectNear(spikes.child(0)->localPosition().xy(), c.pos, "child 0 position");
        EXPECT_NEAR(spikes.child(0)->localRotation(), c.rotation, 1e-4f);
        eng::Collider2D* hit = runtime().physics().overlapCircle(cell(3, 4) + c.sharp, 0.05f);
        ASSERT_NE(hit, nullptr);
        // "Di" is the layer of the lava too, and touching it loses the level for both characters.
        EXPECT_EQ(hit->object().layer, "Di");
    }
}

TEST_F(ContentTest, PlankBallAndBoardTakeTheirSize) {
    // The first number after the code is the width in cells. The height stays at the template's
    // 0.3, and a width of 0 keeps the template's size altogether.
    eng::Object& wide = place(1, 2, "14/3,0");
    eng::Object& plain = place(5, 2, "14/0,0");
    expectNear(wide.child(0)->get<eng::SpriteRenderer>()->size, {3, 0.3f}, "wide picture");
    expectNear(wide.child(0)->get<eng::BoxCollider2D>()->size(), {3, 0.3f}, "wide box");
    expectNear(plain.child(0)->get<eng::SpriteRenderer>()->size, {1, 0.3f}, "template picture");
    expectNear(plain.child(0)->get<eng::BoxCollider2D>()->size(), {1, 0.3f}, "template box");
    // A plank is centred on its cell with its top on the cell's top edge.
    EXPECT_NE(runtime().physics().overlapCircle(cell(1, 2) + eng::Vec2{-0.9f, 0.85f}, 0.02f),
              nullptr);
    // At width 3 the plank spans x from -1 to 2 and y from 0.7 to 1 around its cell, so (-0.9,
    // 0.85) hits it and the cell's centre is free.
    EXPECT_EQ(runtime().physics().overlapCircle(cell(1, 2) + eng::Vec2{0.5f, 0.5f}, 0.02f),
              nullptr);

    eng::Object& ball = place(2, 6, "18/2,0");
    auto* circle = ball.get<eng::CircleCollider2D>();
    // Size 2 is the diameter. With radius 1 and offset (1, 1) the circle touches the left and
    // bottom edges of its cell.
    EXPECT_FLOAT_EQ(circle->radius(), 1);
    expectNear(circle->offset(), {1, 1}, "ball offset");
    expectNear(ball.get<eng::SpriteRenderer>()->size, {2, 2}, "ball picture");

    eng::Object& board = place(4, 8, "19/3,0");
    auto* box = board.get<eng::BoxCollider2D>();
    expectNear(box->size(), {3, 0.4f}, "board size");
    // The box reaches from the object's origin 3 to the right and 0.4 down, so the origin is the
    // board's top left corner. A board at rest therefore has its position 0.4 above whatever
    // carries it.
    expectNear(box->offset(), {1.5f, -0.2f}, "board offset");
    frames(1);  // the board's picture follows its collider when it starts
    eng::Object* pic = board.child(0);
    expectNear(pic->get<eng::SpriteRenderer>()->size, {3, 0.4f}, "board picture");
    expectNear(pic->localPosition().xy(), {1.5f, -0.2f}, "board picture position");
}

// Hives are recorded in the order they are placed, so index 0 is the one in column 4. The last
// field of the text is big bees, then small bees; a bare "6" gets 0 and 10.
TEST_F(ContentTest, HivesCountTheirBeesAndFaceTheMiddle) {
    place(4, 8, "6");
    place(5, 8, "6/0/0/0/1,4");
    ASSERT_EQ(battle().hivDatas.size(), 2u);
    EXPECT_EQ(battle().hivDatas[0].bigBee, 0);
    EXPECT_EQ(battle().hivDatas[0].smallBee, 10);
    EXPECT_EQ(battle().hivDatas[1].bigBee, 1);
    EXPECT_EQ(battle().hivDatas[1].smallBee, 4);
    eng::Object* left = engine().resolve(battle().hivDatas[0].hiv);
    eng::Object* right = engine().resolve(battle().hivDatas[1].hiv);
    EXPECT_EQ(left->child(0)->localScale(), (eng::Vec3{1, 1, 1}));
    // The facing changes between columns 4 and 5: from the right half the picture is mirrored.
    EXPECT_EQ(right->child(0)->localScale(), (eng::Vec3{-1, 1, 1}));
    // The mirror turns the picture about the cell's centre, so it stays on its cell.
    auto corners = right->child(0)->get<eng::SpriteRenderer>()->worldCorners();
    // Starts inverted, so the first corner sets both limits.
    float minX = 1e9f, maxX = -1e9f;
    for (eng::Vec2 p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    // Column 5 covers world x from 1 to 2, and the mirrored picture has to stay within that.
    EXPECT_GE(minX, cell(5, 8).x - 1e-4f);
    EXPECT_LE(maxX, cell(6, 8).x + 1e-4f);
}

// Goes through gameStart() instead of place(), so the parsing of a level row is covered too.
TEST_F(ContentTest, OneCellHoldsACharacterAndAHive) {
    checkT row;
    row.check = "1";
    row.y = "3";
    row.x1 = row.x2 = row.x4 = row.x5 = row.x6 = row.x7 = row.x8 = "0";
    // The "x" separates two props of one cell: a character, and a hive with 2 big and 3 small
    // bees. Columns and rows count from 1 in the data, so x3 with y 3 becomes cell (2, 2).
    row.x3 = "1x6/0/0/0/2,3";
    // Replaces the loaded level data with this single row; its check value of "1" makes it part of
    // the level started next.
    GameCentre::instance->checkData_main = {row};
    battle().gameStart(1);
    frames(1);
    ASSERT_EQ(battle().masters.size(), 1u);
    ASSERT_EQ(battle().hivDatas.size(), 1u);
    eng::Object* character = engine().resolve(battle().masters[0]);
    eng::Object* hive = engine().resolve(battle().hivDatas[0].hiv);
    ASSERT_TRUE(character && hive);
    expectNear(character->worldPosition().xy(), cell(2, 2), "character");
    expectNear(hive->worldPosition().xy(), cell(2, 2), "hive");
    EXPECT_EQ(battle().hivDatas[0].bigBee, 2);
    EXPECT_EQ(battle().hivDatas[0].smallBee, 3);
    // The hive is a trigger here, so the character is not pushed out of the shared cell.
    frames(30);
    expectNear(character->worldPosition().xy(), cell(2, 2), "character after a while", 1e-3f);
}

TEST_F(ContentTest, BalloonsTieToTheBoardBelowOrTheCharacterInTheirColumn) {
    // A character in the balloon's column, and a board in the row below in another column.
    eng::Object& character = place(5, 1, "1");
    eng::Object& board = place(2, 3, "19/2,0");
    // The board in row 3 is preferred to the character, although that one stands in the balloon's
    // own column and the board covers only columns 2 and 3.
    eng::Object& overBoard = place(5, 4, "15");
    auto* joint = overBoard.find("qiqiu/tail")->get<eng::SpringJoint2D>();
    EXPECT_EQ(joint->connectedBody(), board.get<eng::Rigidbody2D>());
    // Measured from the board's origin in column 2: 5 - 2 + 0.46 = 3.46.
    expectNear(joint->connectedAnchor(), {5 - 2 + 0.46f, 0}, "board anchor");

    // No board lies in row 5, so this balloon looks down its column and finds the character in row
    // 1, four rows below.
    eng::Object& overCharacter = place(5, 6, "15");
    auto* held = overCharacter.find("qiqiu/tail")->get<eng::SpringJoint2D>();
    EXPECT_EQ(held->connectedBody(), character.get<eng::Rigidbody2D>());
    expectNear(held->connectedAnchor(), {0.46f, 1.06f}, "character anchor");

    eng::Object& alone = place(7, 6, "15");
    auto* loose = alone.find("qiqiu/tail")->get<eng::SpringJoint2D>();
    // The physics joints are looked at only after a frame has passed, when the new components have
    // had their start.
    frames(1);
    EXPECT_NE(joint->joint(), nullptr);
    EXPECT_NE(held->joint(), nullptr);
    // The component is still there on an untied balloon; only the joint inside it is absent.
    EXPECT_EQ(loose->joint(), nullptr) << "a balloon without a match ties nothing";
    // The string runs from the knot to what it holds.
    auto& string = overBoard.find("qiqiu/tail")->get<eng::LineRenderer>()->points;
    ASSERT_GE(string.size(), 2u);
    // Cell (2, 3) starts at (-2, -2), so the string ends at world position (1.46, -2), the same
    // point as the board anchor.
    expectNear(string.back(), cell(2, 3) + eng::Vec2{3.46f, 0}, "string end", 1e-3f);
}
