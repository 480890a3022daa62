#pragma once
// A small world for the physics tests: an engine with a Physics system and helpers that make
// the usual bodies.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"

namespace physics_test {

using namespace eng;

class PhysicsTest : public ::testing::Test {
  protected:
    PhysicsTest() { engine.addSystem(&physics); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(Engine::kFixedStep);
    }

    Object* make(const std::string& name, Vec2 pos, Object* parent = nullptr) {
        Object* o = engine.create(name, parent);
        o->setWorldPosition({pos.x, pos.y, 0});
        return o;
    }

    /// A body with a box collider of `size` centred on its origin.
    Object* box(const std::string& name, Vec2 pos, Vec2 size, BodyType type = BodyType::Dynamic) {
        Object* o = make(name, pos);
        o->add<Rigidbody2D>(type);
        o->add<BoxCollider2D>(size);
        return o;
    }

    Object* ball(const std::string& name, Vec2 pos, float radius) {
        Object* o = make(name, pos);
        o->add<Rigidbody2D>();
        o->add<CircleCollider2D>(radius);
        return o;
    }

    /// A wide static floor whose top is at y = 0 (a collider with no body: the world's).
    Object* floor(const std::string& name = "floor") {
        Object* o = make(name, {0, -0.5f});
        o->add<BoxCollider2D>(Vec2{20, 1});
        return o;
    }

    Engine engine;
    Physics physics{engine};  // declared after the engine, so it goes first
};

/// The polygon points of a fixture in its body's frame.
inline std::vector<Vec2> polygonPoints(const b2Fixture* f) {
    std::vector<Vec2> out;
    auto* poly = static_cast<const b2PolygonShape*>(f->GetShape());
    for (int i = 0; i < poly->m_count; ++i)
        out.push_back({poly->m_vertices[i].x, poly->m_vertices[i].y});
    return out;
}

}  // namespace physics_test
