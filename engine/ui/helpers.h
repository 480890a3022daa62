#pragma once
// A small builder for screens in content code: each call makes one laid-out object under a
// parent and returns it, so a screen reads as a short list of panels, buttons and labels.
#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/picture.h"
#include "engine/ui/text_render.h"

namespace eng {

class CanvasGroup;

/// Where an element hangs in its parent: the low and high anchor corners.
struct Anchors {
    Vec2 min{0.5f, 0.5f};
    Vec2 max{0.5f, 0.5f};
};

namespace anchor {
inline constexpr Anchors center{{0.5f, 0.5f}, {0.5f, 0.5f}};
inline constexpr Anchors top{{0.5f, 1}, {0.5f, 1}};
inline constexpr Anchors bottom{{0.5f, 0}, {0.5f, 0}};
inline constexpr Anchors left{{0, 0.5f}, {0, 0.5f}};
inline constexpr Anchors right{{1, 0.5f}, {1, 0.5f}};
inline constexpr Anchors topLeft{{0, 1}, {0, 1}};
inline constexpr Anchors topRight{{1, 1}, {1, 1}};
inline constexpr Anchors bottomLeft{{0, 0}, {0, 0}};
inline constexpr Anchors bottomRight{{1, 0}, {1, 0}};
/// Fills the parent; the size is then a margin (negative shrinks).
inline constexpr Anchors stretch{{0, 0}, {1, 1}};
/// Spans the parent's width along its top edge.
inline constexpr Anchors topStretch{{0, 1}, {1, 1}};
/// Spans the parent's width along its bottom edge.
inline constexpr Anchors bottomStretch{{0, 0}, {1, 0}};
}  // namespace anchor

/// A canvas root (an object with a CanvasScaler) on the reference canvas.
Object* uiCanvas(const std::string& name, float matchWidthOrHeight = 0, Object* parent = nullptr);
/// A laid-out element; with a picture it shows it.
Object* uiPanel(Object* parent, const std::string& name, Anchors anchors, Vec2 pos, Vec2 size,
                PicturePtr picture = nullptr);
/// A plain rectangle of one colour.
Object* uiBox(Object* parent, const std::string& name, Anchors anchors, Vec2 pos, Vec2 size,
              Color color);
/// A button showing `picture` (a bare hit area without one) that runs `onClick` when clicked.
Object* uiButton(Object* parent, const std::string& name, Anchors anchors, Vec2 pos, Vec2 size,
                 PicturePtr picture, std::function<void()> onClick = {});
/// A text label.
Object* uiText(Object* parent, const std::string& name, Anchors anchors, Vec2 pos, Vec2 size,
               const std::string& text, float fontSize = 32, Color color = {1, 1, 1, 1},
               HAlign h = HAlign::Center, VAlign v = VAlign::Middle);
/// A vertical scroll area with its content (a child named "content", `contentHeight` tall,
/// across the area's width, hanging from its top).
Object* uiScroll(Object* parent, const std::string& name, Anchors anchors, Vec2 pos, Vec2 size,
                 float contentHeight);
/// Puts a group fader on `o` (or returns the one it has), shown or hidden.
CanvasGroup& uiGroup(Object* o, bool shown = true);

}  // namespace eng
