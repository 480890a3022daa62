#pragma once
// The shared part of every 2D collider. A collider belongs to the nearest Rigidbody2D on its
// object or above it; with none, to the world's static body. Its shape is built in that body's
// frame from the collider object's transform relative to the body's object, so it follows the
// object's scale (mirroring included). Shape changes are applied before the next step or query.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/geometry.h"

class b2Body;
class b2Fixture;

namespace eng {

class Physics;
class Rigidbody2D;

class Collider2D : public Component {
  public:
    /// True when the collider only reports overlaps (onTriggerEnter) and blocks nothing.
    bool isTrigger() const { return trigger_; }
    /// Makes the collider a trigger or solid; rebuilds its fixtures.
    void setTrigger(bool t);
    /// Mass per unit area, used by a dynamic body's mass.
    float density() const { return density_; }
    /// Sets the density; rebuilds the fixtures.
    void setDensity(float d);
    /// Friction against other colliders (mixed as the square root of the product).
    float friction() const { return friction_; }
    /// Sets the friction; rebuilds the fixtures.
    void setFriction(float f);
    /// Bounciness, 0 (none) to 1 (keeps all speed).
    float restitution() const { return restitution_; }
    /// Sets the bounciness; rebuilds the fixtures.
    void setRestitution(float r);
    /// Shift of the shape in the collider object's own space.
    Vec2 offset() const { return offset_; }
    /// Sets the shift; rebuilds the fixtures.
    void setOffset(Vec2 o);

    /// The body this collider belongs to (null: the static world), as of the last update.
    Rigidbody2D* attachedRigidbody() const;
    /// The collider's Box2D fixtures, after pending changes are applied.
    const std::vector<b2Fixture*>& fixtures();
    /// The convex pieces of the shape for the given collider-to-body transform.
    virtual std::vector<ShapePiece> buildPieces(const Affine& toBody) const = 0;

    /// Joins the Physics of this object's engine.
    void awake() override;
    /// Leaves the world with its fixtures.
    void onDestroy() override;

  protected:
    /// Marks the shape changed: the fixtures are rebuilt before the next step or query.
    void markDirty() { dirty_ = true; }

  private:
    friend class Physics;

    bool trigger_ = false;
    float density_ = 1;
    float friction_ = 0.4f;
    float restitution_ = 0;
    Vec2 offset_{};

    Physics* physics_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    b2Body* hostBody_ = nullptr;  // the b2Body the fixtures sit on
    uint64_t hostId_ = 0;         // component id of the owning Rigidbody2D, 0 = world
    Affine builtWith_{};          // toBody transform the fixtures were built with
    std::string layer_;           // the object's layer as last filtered
    int layerId_ = 0;
    bool dirty_ = true;
};

}  // namespace eng
