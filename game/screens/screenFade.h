#pragma once
// The fades every menu screen and dialog uses on its group fader. A shown screen takes input
// only once it is fully opaque; a hidden one lets presses through to whatever lies under it.
#include "engine/ui/canvas_group.h"

namespace screenFade {

/// Fades `group` to opaque over `seconds`, then switches its input on.
void show(eng::CanvasGroup& group, float seconds);
/// Fades `group` out over `seconds`; input goes off at once, or at the end with `inputOffAtEnd`.
void hide(eng::CanvasGroup& group, float seconds, bool inputOffAtEnd);
/// Switches `group`'s input on or off.
void setInput(eng::CanvasGroup& group, bool on);
/// The group fader on the object behind `h`, or null.
eng::CanvasGroup* groupOf(eng::Handle h);

}  // namespace screenFade
