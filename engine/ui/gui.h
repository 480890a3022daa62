#pragma once
// Immediate-mode drawing for `onGUI` and the interface queries the game asks from anywhere,
// all through the interface of this process (UiSystem::current()).
#include <string>

#include "engine/render/picture.h"
#include "engine/ui/rect.h"
#include "engine/ui/text_render.h"

namespace eng {

namespace gui {
/// Shows `text` in `screenPixels` (origin top left, y down) this frame, on top of the interface;
/// `fontSize` is the line height in pixels. Call it from `onGUI`.
void label(const Rect& screenPixels, const std::string& text, int fontSize = 24,
           Color colour = {1, 1, 1, 1}, HAlign h = HAlign::Left, VAlign v = VAlign::Top);
}  // namespace gui

/// True while the pointer is over an interface element that takes input, or a press that began
/// on one is held; false without an interface.
bool pointerOverUi();
/// A picture of this frame, interface and labels included, that a UiImage can show; null (with
/// an error line) when nothing can be read. Call it at the end of the frame.
PicturePtr captureScreenPicture();

}  // namespace eng
