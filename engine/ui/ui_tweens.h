#pragma once
// Tweens for screens, on the engine's sequences: they read their start value when first
// reached and end quietly when their component or its object is gone.
#include "engine/tween/tween.h"

namespace eng {

class CanvasGroup;
class RectTransform;
class UiImage;

/// Fades `group`'s alpha to `to` over `seconds`.
Tween fadeTo(CanvasGroup& group, float to, float seconds);
/// Moves `rect`'s anchored position to `to` over `seconds`.
Tween anchorMoveTo(RectTransform& rect, Vec2 to, float seconds);
/// Brings `image`'s fill amount to `to` over `seconds`.
Tween fillTo(UiImage& image, float to, float seconds);

}  // namespace eng
