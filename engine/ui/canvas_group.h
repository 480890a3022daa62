#pragma once
// The group fader: one opacity and one input switch for a whole screen. Its alpha multiplies
// every image and text below it (nested groups multiply too); with `blocksRaycasts` off the
// elements below are invisible to the pointer, so presses reach whatever lies under them, and
// with `interactable` off they still catch presses but their buttons do not react. Alpha alone
// changes no input: a faded-out group with its switches on still catches presses, so hiding a
// screen turns all three off (`setShown(false)`).
#include "engine/core/engine.h"

namespace eng {

class CanvasGroup : public Component {
  public:
    /// 0..1, multiplies the opacity of everything below.
    float alpha = 1.0f;
    /// Whether buttons below react to presses.
    bool interactable = true;
    /// Whether elements below catch the pointer at all.
    bool blocksRaycasts = true;

    /// Shows the group fully (alpha 1, input on) or hides it (alpha 0, input off, presses pass).
    void setShown(bool shown) {
        alpha = shown ? 1.0f : 0.0f;
        interactable = blocksRaycasts = shown;
    }
};

/// The product of the alphas of every enabled group at or above `o`.
float groupAlpha(const Object& o);
/// False when some enabled group at or above `o` has `interactable` off.
bool groupInteractable(const Object& o);
/// False when some enabled group at or above `o` has `blocksRaycasts` off.
bool groupBlocksRaycasts(const Object& o);

}  // namespace eng
