#pragma once
// The interface in the frame loop. Each frame (phase 1) it routes the pointer to the canvases:
// the topmost element under it that takes input gets the press, in tree order (later children
// on top) and through the group faders' input switches; the release goes to the same element,
// and a click follows when the pointer is still over it. With a renderer it draws every canvas
// after the world (phase 5) and, just before the frame is shown, the immediate-mode labels
// queued in `onGUI`.
//
// Elements that take input: buttons, images and labels marked as raycast targets, and scroll
// areas. A press on one goes to the nearest button at or above it, and a drag to the nearest
// scroll area at or above it; a drag past the threshold ends the button's press without a click.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/renderer.h"
#include "engine/ui/rect.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_render.h"

namespace eng {

class Button;
class ScrollRect;
class UiPass;

class UiSystem : public System, public Overlay {
  public:
    /// Routes `engine`'s pointer and, given a renderer, draws with it; both must outlive this.
    explicit UiSystem(Engine& engine, Renderer* renderer = nullptr);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// The interface of this process (the last one made that is still alive), or null.
    static UiSystem* current();

    /// Screen pixels the pointer may move from the press before it counts as a drag.
    float dragThreshold = 10;

    /// Phase 1: routes this frame's pointer.
    void poll() override;
    /// Phase 5: draws every canvas.
    void drawOverlay(Renderer& r) override;
    /// Draws the labels queued this frame.
    void beforePresent(Renderer& r) override;

    /// The topmost element taking input at `screenPixel`, or null.
    Object* raycast(Vec2 screenPixel) const;
    /// True while the pointer is over an element that takes input, or a press that began on
    /// one is held (the game starts no line then).
    bool pointerOverUi() const { return hover_ || pressOnUi_; }
    /// The button being pressed, or null.
    Button* pressedButton() const;

    /// Queues a label for this frame (screen pixels, `pixelSize` pixels tall lines).
    void queueLabel(const Rect& screenPixels, const std::string& text, int pixelSize, Color colour,
                    HAlign h, VAlign v);
    /// Draws the queued labels now (once a frame; the present hook calls it when nobody did).
    void drawLabels();
    /// Labels rendered and kept for the next frames.
    size_t cachedLabels() const { return labelCache_.size(); }
    /// A picture of this frame with the interface and labels drawn; null without a renderer or
    /// before anything was drawn. Call it at the end of the frame.
    PicturePtr captureScreen();
    /// The renderer drawn with, or null.
    Renderer* renderer() const { return renderer_; }

  private:
    struct Label {
        Rect rect;
        TextLook look;
        HAlign h;
        VAlign v;
        float alpha;
    };
    struct CachedLabel {
        TextLook look;
        RenderedText text;
        uint64_t used;  // the frame it was last drawn in
    };
    void drawNode(UiPass& pass, Object& o, const UiFrame& parent, const Object* root, float alpha,
                  std::optional<Rect> clip);
    void hitNode(Object& o, const UiFrame& parent, const Affine& toScreen, const Object* root,
                 Vec2 p, std::optional<Rect> clip, Object*& best) const;
    void endPress();

    Engine& engine_;
    Renderer* renderer_;
    UiSystem* previous_;
    // The press in progress.
    Ref<Button> pressed_;
    Ref<ScrollRect> drag_;
    bool pressOnUi_ = false;
    bool dragging_ = false;
    bool hover_ = false;
    Vec2 pressAt_{}, lastAt_{};
    // Immediate-mode labels.
    std::vector<Label> labels_;
    std::vector<CachedLabel> labelCache_;
};

}  // namespace eng
