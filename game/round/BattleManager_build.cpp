// The building half of the round controller: a level's table rows become placed props.
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/template.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/spring_joint.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/DataManager.h"
#include "game/core/GameCentre.h"
#include "game/core/ToolLogic.h"
#include "game/core/checkT.h"
#include "game/round/BattleManager.h"
#include "game/round/propPre.h"

namespace {

// A "a,b" size field; a piece that is not a number reads as 0.
std::pair<int, int> pairField(const std::vector<std::string>& f, size_t i) {
    // A missing field gives {0, 0} and a lone number leaves b at 0: "3" reads as {3, 0} and "3,2"
    // as {3, 2}.
    if (i >= f.size()) return {0, 0};
    auto parts = ToolLogic::split(f[i], ',');
    int a = parseDecimal(parts[0]).value_or(0);
    int b = parts.size() > 1 ? parseDecimal(parts[1]).value_or(0) : 0;
    return {a, b};
}

std::string field(const std::vector<std::string>& f, size_t i) { return i < f.size() ? f[i] : ""; }

int truncated(float v) { return static_cast<int>(v); }

// Shapes a right triangle from field 1, the legs "a,b". Fields 2 and 3 pick the corner holding the
// right angle; a value other than "L" or "D", or a missing field, counts as the right or upper
// side.
void shapeTriangle(eng::Object& root, int code, int x, int y, const std::vector<std::string>& f) {
    auto [a, b] = pairField(f, 1);
    float h = std::sqrt(static_cast<float>(a * a + b * b));
    eng::Object* c0 = root.child(0);
    if (!c0) return;
    if (code == 8) {
        eng::Object* xie = root.find("pic/mask/xie");
        eng::Object* mask = root.find("pic/mask");
        // The h > 0 test keeps legs of 0,0 from dividing by zero below.
        if (xie && h > 0) {
            xie->setLocalScale({1, static_cast<float>(a) / h, 0});
            // Centres the piece on the slanted edge and turns it square to that edge. Legs 3,4
            // give h = 5, an x scale of 0.6, the midpoint (1.5, 2) and an up direction of (0.8,
            // 0.6), perpendicular to the edge from (3, 0) to (0, 4).
            xie->setLocalPosition({a / 2.0f, b / 2.0f, 0});
            xie->setUp(eng::Vec2{static_cast<float>(b), static_cast<float>(a)}.normalized());
            // Eight columns a row make this number unique to a cell: column 3 of row 2 gives 19.
            // The mask range below, 18 to 19 there, is built from the same number, so the two must
            // change together.
            if (auto* sr = xie->get<eng::SpriteRenderer>()) sr->sortingOrder = x + 8 * y;
        }
        if (mask)
            if (auto* m = mask->get<eng::SpriteMask>()) {
                m->frontSortingOrder = x + 8 * y;
                m->backSortingOrder = x + 8 * y - 1;
            }
    }
    auto* pic = c0->get<eng::SpriteRenderer>();
    // With a leg a of 0 the template keeps its own size and collider, and the mirroring below then
    // works from the template's size.
    if (a != 0) {
        if (pic) pic->size = {static_cast<float>(a), static_cast<float>(b)};
        if (auto* poly = c0->get<eng::PolygonCollider2D>())
            poly->setPath(0, {{0, 0}, {static_cast<float>(a), 0}, {0, static_cast<float>(b)}});
    }
    eng::Vec2 wv = pic ? pic->size : eng::Vec2{1, 1};
    bool left = field(f, 2) == "L", down = field(f, 3) == "D";
    // A scale of -1 flips the triangle about its origin, out of its own box, and the offset brings
    // it back: 3 wide and flipped it spans -3 to 0, and moving it by 3 returns it to 0 to 3.
    c0->setLocalScale({left ? 1.0f : -1.0f, down ? 1.0f : -1.0f, 1});
    c0->setLocalPosition({left ? 0.0f : wv.x, down ? 0.0f : wv.y, 0});
}

// Field 2 names the cell edge the spikes sit on, and the table gives the middle of that edge in a
// cell one unit wide. An unknown or missing letter leaves the child at the origin, unrotated.
void shapeSpikes(eng::Object& root, const std::vector<std::string>& f) {
    eng::Object* c0 = root.child(0);
    if (!c0) return;
    struct Side {
        const char* name;
        eng::Vec3 pos;
        float rot;
    };
    static const Side sides[] = {{"L", {-0.04f, 0.5f, 0}, -90},
                                 {"R", {0.04f, 0.5f, 0}, 90},
                                 {"D", {0.5f, -0.04f, 0}, 0},
                                 {"U", {0.5f, 1.04f, 0}, 180}};
    eng::Vec3 pos{};
    float rot = 0;
    for (const auto& s : sides)
        if (field(f, 2) == s.name) {
            pos = s.pos;
            rot = s.rot;
        }
    c0->setLocalPosition(pos);
    c0->setLocalRotation(rot);
}

}  // namespace

// Places the props of level theCheck from the table chosen by checkType; a type other than 1 or 2
// uses the main table. The masters, mastrNum and hivDatas are added to, not cleared, so they must
// be emptied before another level is built.
void BattleManager::setMap() {
    GameCentre* gc = GameCentre::instance.get();
    if (!gc) return;
    const std::vector<checkT>* table = &gc->checkData_main;
    if (DataManager::checkType == 1) table = &gc->checkData_bee;
    if (DataManager::checkType == 2) table = &gc->checkData_had;
    for (size_t i = 0; i < table->size(); ++i) {
        const checkT& row = (*table)[i];
        auto n = parseDecimal(row.check);
        if (!n) continue;  // a spare row without a level number
        if (*n == theCheck) {
            eng::Log::info(std::to_string(i) + " " + std::to_string(*n));
            // Table rows count from 1 and setProp from 0, hence the y - 1 below. An unreadable row
            // number counts as row 1.
            int y = parseDecimal(row.y).value_or(1);
            for (int c = 0; c < 8; ++c) {
                // A cell can hold several props joined by 'x': "1x12/1/L" places codes 1 and 12 in
                // the same cell. "0" and empty pieces place nothing.
                const std::string& text = row.cell(c).empty() ? std::string("0") : row.cell(c);
                for (const std::string& piece : ToolLogic::split(text, 'x'))
                    if (piece != "0" && !piece.empty()) setProp(c, y - 1, piece);
            }
        } else if (*n > theCheck) {
            // Rows must stand in ascending level order: the first higher number ends the search,
            // so a row of this level after it would not be built.
            break;
        }
    }
}

// Builds one prop from "code/field/field...". The code is the 1-based index into PropPres, and the
// meaning of the other fields depends on it.
void BattleManager::setProp(int x, int y, const std::string& propStr) {
    eng::Engine& e = eng::engine();
    std::vector<std::string> f = ToolLogic::split(propStr, '/');
    auto code = parseDecimal(f[0]);
    // A bad code is logged and costs only this prop; setMap carries on with the rest of the level.
    if (!code || *code < 1 || *code > static_cast<int>(PropPres.size()) ||
        PropPres[static_cast<size_t>(*code - 1)].empty()) {
        eng::Log::error("No prop template for \"" + propStr + "\"");
        return;
    }
    eng::Object* prop =
        eng::Templates::instantiate(PropPres[static_cast<size_t>(*code - 1)], e.resolve(checkFrame));
    if (!prop) return;
    // One cell is one world unit: columns 0 to 7 land at x -4 to 3, and row 0 at y -5.
    prop->setWorldPosition({static_cast<float>(x - 4), static_cast<float>(y - 5), 0});
    prop->add<propPre>().initProp(propStr);

    switch (*code) {
        case 1:
            // Code 15 searches this list while it is being built, so it finds only masters placed
            // before it.
            masters.push_back(prop->handle());
            mastrNum += 1;
            break;
        case 6: {
            // Columns 5 to 7 show the picture mirrored.
            if (eng::Object* pic = prop->child(0))
                pic->setLocalScale(x >= 5 ? eng::Vec3{-1, 1, 1} : eng::Vec3{1, 1, 1});
            // Without a fifth field the hive gets 0 big and 10 small bees. "2,5" there gives 2 and
            // 5, while "2" alone gives 2 big and no small ones.
            int big = 0, small = 10;
            if (f.size() >= 5) std::tie(big, small) = pairField(f, 4);
            hivData d;
            d.setValue(x, y, big, small, prop->handle());
            hivDatas.push_back(d);
            break;
        }
        case 8:
        case 11:
        case 13:
            shapeTriangle(*prop, *code, x, y, f);
            break;
        case 12:
            shapeSpikes(*prop, f);
            break;
        case 14: {
            auto [a, b] = pairField(f, 1);
            (void)b;
            eng::Object* c0 = prop->child(0);
            // A length of 0 keeps the template's size. Picture and collider get the same numbers
            // so that they stay aligned.
            if (a != 0 && c0) {
                if (auto* pic = c0->get<eng::SpriteRenderer>()) pic->size = {static_cast<float>(a), 0.3f};
                if (auto* box = c0->get<eng::BoxCollider2D>()) box->setSize({static_cast<float>(a), 0.3f});
            }
            break;
        }
        case 15: {
            eng::Object* tail = prop->find("qiqiu/tail");
            auto* joint = tail ? tail->get<eng::SpringJoint2D>() : nullptr;
            if (!joint) break;
            eng::Vec3 bp = prop->worldPosition();
            int tx = truncated(bp.x), ty = truncated(bp.y);
            // Ties the tail to the first master in the same column, whatever its row. Props are
            // placed on whole units, so truncating compares columns exactly.
            for (eng::Handle m : masters) {
                eng::Object* o = e.resolve(m);
                if (!o || truncated(o->worldPosition().x) != tx) continue;
                joint->setConnectedBody(o->get<eng::Rigidbody2D>());
                joint->setConnectedAnchor({0.46f, 1.06f});
                break;
            }
            // Runs after the masters and has no break, so a code 19 prop one row below replaces a
            // master found above, and the last match wins. Props already marked for destruction
            // are still among the children and must be skipped.
            if (eng::Object* frame = e.resolve(checkFrame))
                for (eng::Object* child : frame->children()) {
                    if (child->destroyPending() || child->name().rfind("19", 0) != 0) continue;
                    eng::Vec3 cp = child->worldPosition();
                    if (truncated(cp.y) != ty - 1) continue;
                    joint->setConnectedBody(child->get<eng::Rigidbody2D>());
                    // The anchor is counted from the other prop's origin: with this prop at x 2
                    // and that one at 0 it is 2.46. Height 0 is the top edge of the box that code
                    // 19 sets up.
                    joint->setConnectedAnchor(
                        {static_cast<float>(tx - truncated(cp.x)) + 0.46f, 0});
                }
            break;
        }
        case 17:
            isBone = true;
            break;
        case 18: {
            auto [d, unused] = pairField(f, 1);
            (void)unused;
            float df = static_cast<float>(d);
            if (auto* pic = prop->get<eng::SpriteRenderer>()) pic->size = {df, df};
            if (auto* circle = prop->get<eng::CircleCollider2D>()) {
                // Fits the circle into the square from the origin to (d, d): d = 3 gives radius
                // 1.5 and centre (1.5, 1.5).
                circle->setRadius(df / 2);
                circle->setOffset({df / 2, df / 2});
            }
            break;
        }
        case 19: {
            auto [w, unused] = pairField(f, 1);
            (void)unused;
            float wf = static_cast<float>(w);
            if (auto* pic = prop->get<eng::SpriteRenderer>()) pic->size = {wf, 0.4f};
            if (auto* box = prop->get<eng::BoxCollider2D>()) {
                box->setSize({wf, 0.4f});
                // Puts the box to the right of and below the origin: width 4 spans x 0 to 4 and y
                // -0.4 to 0. The tail anchor of code 15 relies on that top edge.
                box->setOffset({wf / 2, -0.2f});
            }
            break;
        }
        default:
            break;
    }
}
