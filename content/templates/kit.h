#pragma once
// Small helpers shared by the play templates: named children, pictures and layers, and the
// drawing orders that keep the level readable (scenery behind props, characters and bees in
// front, the countdown above everything).
#include <string>

#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"

namespace play {

/// Drawing orders of the play. The grass edge of a slope draws at x + 8 y of its cell (0..79),
/// so everything that must cover props sits above 80 and everything behind them below 0.
namespace order {
inline constexpr int kBackground = -100;
inline constexpr int kScenery = -40;
inline constexpr int kProp = -20;
inline constexpr int kHive = -10;
inline constexpr int kBalloon = 85;
inline constexpr int kRain = 88;
inline constexpr int kCloud = 90;
inline constexpr int kCharacter = 100;
inline constexpr int kLine = 130;
inline constexpr int kBee = 140;
inline constexpr int kTimer = 200;
}  // namespace order

/// A new child named `name` under `parent` at the local position `at`.
eng::Object& child(eng::Object& parent, const std::string& name, eng::Vec2 at = {});

/// Gives `o` a sprite of the art `art`, `size` world units large.
eng::SpriteRenderer& picture(eng::Object& o, const std::string& art, eng::Vec2 size, int order,
                             eng::Pivot pivot = eng::Pivot::Center);

/// Puts `o` and everything under it on the collision layer `layer`.
void setLayerTree(eng::Object& o, const std::string& layer);

/// Tags `o` and everything under it with `tag`.
void setTagTree(eng::Object& o, const std::string& tag);

/// Raises the sorting order of every drawable under `o` (itself included) by `by`.
void raiseOrders(eng::Object& o, int by);

}  // namespace play
