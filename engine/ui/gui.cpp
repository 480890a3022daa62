/*
 * Forwards each call to the current UiSystem, with a fallback for when there is none.
 */
#include "engine/ui/gui.h"

#include "engine/core/log.h"
#include "engine/ui/ui_system.h"

namespace eng {

void gui::label(const Rect& screenPixels, const std::string& text, int fontSize, Color colour,
                HAlign h, VAlign v) {
    // Without an interface the label is dropped silently, unlike a screen capture, which logs an
    // error.
    if (UiSystem* ui = UiSystem::current())
        ui->queueLabel(screenPixels, text, fontSize, colour, h, v);
}

bool pointerOverUi() {
    UiSystem* ui = UiSystem::current();
    return ui && ui->pointerOverUi();
}

PicturePtr captureScreenPicture() {
    UiSystem* ui = UiSystem::current();
    if (!ui) {
        Log::error("Screen capture needs the interface (eng::UiSystem) with a renderer");
        return nullptr;
    }
    return ui->captureScreen();
}

}  // namespace eng
