/*
 * Draws the canvases, routes the pointer to them and shows labels that are queued afresh for every
 * frame. `drawNode` and `hitNode` walk the object tree with the same layout and scroll clipping,
 * so that hits match the picture; keep the two in step. `poll` finds the hit first and carries the
 * press, drag target and last position from frame to frame until `endPress` clears them. Labels
 * wait in `labels_` until `drawLabels` draws them from cached pictures. `poll` empties that queue
 * too, so labels must be queued after it and before the draw.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_pass.h"

namespace eng {
namespace {

UiSystem* g_current = nullptr;

bool live(const Component* c) {
    return c && c->enabled && c->awoken() && !c->destroyPending();
}

// The screen bounds of a frame's rect.
Rect screenBounds(const UiFrame& f, const Affine& canvasToScreen) {
    return transformedBounds(f.rect, canvasToScreen * f.toCanvas);
}

// Without a clip so far `r` becomes the limit; otherwise the overlap counts, so a nested scroll
// area can shrink its parent's clip but not widen it.
std::optional<Rect> narrow(const std::optional<Rect>& clip, const Rect& r) {
    return clip ? clip->intersect(r) : r;
}

// `interactable` is not looked at here: a live button that can't be pressed still takes the hit,
// so the press does not fall through to what lies under it.
bool takesInput(const Object& o) {
    for (const auto& c : o.components()) {
        Component* p = c.get();
        if (!live(p)) continue;
        if (dynamic_cast<Button*>(p) || dynamic_cast<ScrollRect*>(p)) return true;
        if (auto* img = dynamic_cast<UiImage*>(p); img && img->raycastTarget) return true;
        if (auto* txt = dynamic_cast<UiText*>(p); txt && txt->raycastTarget) return true;
    }
    return false;
}

// The nearest live T at or above `o`, up to its canvas root.
template <class T>
T* handlerOf(Object* o) {
    for (Object* p = o; p; p = p->parent()) {
        for (T* t : p->getAll<T>())
            if (live(t)) return t;
        // Tested after the handlers, so one on the canvas root itself still counts, while a press
        // in a nested canvas does not reach a button or scroll area of the canvas around it.
        if (p->get<CanvasScaler>()) break;
    }
    return nullptr;
}

bool canPress(Button* b) {
    return b && b->interactable && groupInteractable(b->object());
}

}  // namespace

UiSystem::UiSystem(Engine& engine, Renderer* renderer)
    : engine_(engine), renderer_(renderer), previous_(g_current) {
    engine_.addSystem(this);
    if (renderer_) renderer_->addOverlay(this);
    g_current = this;
}

UiSystem::~UiSystem() {
    if (renderer_) renderer_->removeOverlay(this);
    engine_.removeSystem(this);
    if (g_current == this) g_current = previous_;
}

UiSystem* UiSystem::current() {
    return g_current;
}

Button* UiSystem::pressedButton() const {
    return pressed_.get();
}

// --- drawing ---

void UiSystem::drawOverlay(Renderer& r) {
    if (!r.sdl()) return;
    UiPass pass(r);
    for (Object* o : engine_.roots()) drawNode(pass, *o, canvasFrame(nullptr), nullptr, 1.0f, {});
    // Also sends the last batch, and leaves SDL unclipped for whatever draws next.
    pass.setClip(std::nullopt);
}

void UiSystem::drawNode(UiPass& pass, Object& o, const UiFrame& parent, const Object* root,
                        float alpha, std::optional<Rect> clip) {
    if (!o.activeSelf()) return;
    bool isRoot = o.get<CanvasScaler>() != nullptr;
    // Nothing is drawn outside a canvas; below one, every level is laid out.
    if (!root && !isRoot) {
        // Above a canvas the walk just searches for roots: components are skipped, and alpha and
        // clip pass down unchanged.
        for (Object* ch : o.children()) drawNode(pass, *ch, parent, nullptr, alpha, clip);
        return;
    }
    UiFrame f = isRoot ? canvasFrame(&o) : layoutChild(parent, o);
    if (isRoot) pass.beginCanvas(&o);
    // Group faders multiply down the tree: 0.5 inside 0.5 draws at 0.25. `alpha` is this call's
    // own copy, so siblings are not affected.
    for (CanvasGroup* g : o.getAll<CanvasGroup>())
        if (g->enabled) alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
    if (alpha <= 0) {
        // A nested canvas has switched the pass to its own mapping. Each way out from here on must
        // switch back, or the outer canvas's next elements land in the wrong place.
        if (isRoot && root) pass.beginCanvas(root);
        return;  // a faded-out screen draws nothing at all
    }
    for (const auto& c : o.components()) {
        if (!live(c.get())) continue;
        if (auto* img = dynamic_cast<UiImage*>(c.get()))
            img->draw(pass, f, alpha);
        else if (auto* txt = dynamic_cast<UiText*>(c.get()))
            txt->draw(pass, f, alpha);
    }
    // The element's own pictures were drawn under `clip`; the narrower one holds for its children.
    // It is in screen pixels, so it stays valid inside a nested canvas with another scale.
    std::optional<Rect> inner = clip;
    if (auto* s = o.get<ScrollRect>(); live(s) && s->clip) {
        inner = narrow(clip, screenBounds(f, pass.canvasToScreen()));
        pass.setClip(inner);
    }
    for (Object* ch : o.children()) drawNode(pass, *ch, f, isRoot ? &o : root, alpha, inner);
    // Siblings that follow must not inherit this scroll area's clip. The comparison saves a
    // needless flush when nothing changed.
    if (inner != clip) pass.setClip(clip);
    if (isRoot && root) pass.beginCanvas(root);
}

// --- hit testing ---

Object* UiSystem::raycast(Vec2 p) const {
    Object* best = nullptr;
    for (Object* o : engine_.roots())
        hitNode(*o, canvasFrame(nullptr), Affine{}, nullptr, p, {}, best);
    return best;
}

void UiSystem::hitNode(Object& o, const UiFrame& parent, const Affine& toScreen, const Object* root,
                       Vec2 p, std::optional<Rect> clip, Object*& best) const {
    if (!o.activeSelf() || o.destroyPending()) return;
    bool isRoot = o.get<CanvasScaler>() != nullptr;
    if (!root && !isRoot) {
        for (Object* ch : o.children()) hitNode(*ch, parent, toScreen, nullptr, p, clip, best);
        return;
    }
    for (CanvasGroup* g : o.getAll<CanvasGroup>())
        if (g->enabled && !g->blocksRaycasts) return;  // the whole group lets presses through
    UiFrame f = isRoot ? canvasFrame(&o) : layoutChild(parent, o);
    Affine c2s = isRoot ? canvasToScreen(&o) : toScreen;
    Affine m = c2s * f.toCanvas;
    // An element scaled to zero has no inverse mapping, so the determinant is tested before
    // `inverse` is called and such an element can't be hit.
    bool inside = (!clip || clip->contains(p)) && std::abs(m.det()) > 1e-12f &&
                  f.rect.contains(m.inverse().apply(p));
    // Later objects draw on top, so the last hit in tree order is the topmost.
    if (inside && takesInput(o)) best = &o;
    std::optional<Rect> inner = clip;
    if (auto* s = o.get<ScrollRect>(); live(s) && s->clip)
        inner = narrow(clip, screenBounds(f, c2s));
    // Children are tested even when the point misses this rect, since they may reach beyond it; a
    // clipping scroll area is what limits them.
    for (Object* ch : o.children()) hitNode(*ch, f, c2s, isRoot ? &o : root, p, inner, best);
}

// --- pointer routing ---

void UiSystem::endPress() {
    pressed_ = {};
    drag_ = {};
    pressOnUi_ = false;
    dragging_ = false;
}

void UiSystem::poll() {
    labels_.clear();  // labels that were never drawn (no renderer) do not pile up
    Vec2 p = Input::pointerPosition();
    Object* hit = raycast(p);
    hover_ = hit != nullptr;

    if (Input::pointerDown()) {
        // Drops what is left of an earlier press whose release was not seen, so it can't click or
        // drag now.
        endPress();
        pressOnUi_ = hit != nullptr;
        pressAt_ = lastAt_ = p;
        if (hit) {
            // Button and scroll area are looked up separately, because the press may turn out to
            // be either; moving past the threshold decides.
            Button* b = handlerOf<Button>(hit);
            drag_ = handlerOf<ScrollRect>(hit);
            if (canPress(b)) {
                pressed_ = b;
                b->pointerDown();
            }
        }
    } else if (Input::pointerHeld() && pressOnUi_) {
        ScrollRect* s = drag_.get();
        // With a threshold of 10, a move from x 100 to 110 is still a press and 111 starts a drag.
        if (s && !dragging_ && (p - pressAt_).length() > dragThreshold) {
            dragging_ = true;
            s->beginDrag();
            // A drag is not a press: the button lets go without a click.
            if (Button* b = pressed_.get()) b->pointerUp();
            pressed_ = {};
            // The content catches up with the finger from where the press began.
            s->dragBy(p - pressAt_);
        } else if (s && dragging_) {
            s->dragBy(p - lastAt_);
        }
        // Kept up to date so that steps add up without overlap: pressed at 100, the move to 111
        // drags by 11 and the next to 115 by 4, 15 in all.
        lastAt_ = p;
    }

    // Not part of the chain above, so a press and a release reported in the same poll still make a
    // click.
    if (Input::pointerUp() && pressOnUi_) {
        if (ScrollRect* s = drag_.get(); s && dragging_) {
            // A release where the last move ended must not read as the finger stopping.
            if (!(p == lastAt_)) s->dragBy(p - lastAt_);
            s->endDrag();
        } else if (Button* b = pressed_.get()) {
            b->pointerUp();
            // The listeners may have destroyed it or turned the screen off.
            if (Button* still = pressed_.get();
                still && hit && handlerOf<Button>(hit) == still && canPress(still))
                still->click();
        }
        endPress();
    }

    // The wheel needs no press: it goes to the nearest scroll area at or above the element under
    // the pointer.
    if (float w = Input::wheel(); w != 0 && hit)
        if (ScrollRect* s = handlerOf<ScrollRect>(hit)) s->scrollWheel(w);
}

// --- immediate-mode labels ---

void UiSystem::queueLabel(const Rect& rect, const std::string& text, int pixelSize, Color colour,
                          HAlign h, VAlign v) {
    if (text.empty() || colour.a <= 0) return;
    Label l{rect, {}, h, v, std::clamp(colour.a, 0.0f, 1.0f)};
    l.look.text = text;
    l.look.pixelSize = std::max(1, pixelSize);
    // The fraction is cut off, and a negative width becomes 0, which wraps at newlines alone.
    l.look.wrapWidth = std::max(0, static_cast<int>(rect.width));
    l.look.align = h;
    SDL_Color c = toSdl(colour);
    // The look is stored opaque and the label's alpha kept beside it. The same text at alpha 1 and
    // 0.5 therefore has equal looks and shares one cached picture.
    l.look.colour = {c.r, c.g, c.b, 255};
    labels_.push_back(std::move(l));
}

void UiSystem::drawLabels() {
    if (!renderer_ || !renderer_->sdl()) {
        labels_.clear();
        return;
    }
    uint64_t frame = engine_.frameCount();
    if (!labels_.empty()) {
        UiPass pass(*renderer_);
        pass.setClip(std::nullopt);
        float h = static_cast<float>(engine_.screenHeight());
        // Labels are given in screen pixels, y down; lay them out in a y-up space like a canvas.
        Affine toScreen{1, 0, 0, -1, 0, h};
        for (const Label& l : labels_) {
            auto it = std::find_if(labelCache_.begin(), labelCache_.end(),
                                   [&](const CachedLabel& c) { return c.look == l.look; });
            if (it == labelCache_.end()) {
                labelCache_.push_back({l.look, renderText(*renderer_, l.look), 0});
                it = labelCache_.end() - 1;
            }
            // This stamp decides how long the picture is kept: last used in frame 9, it survives
            // the clean-up in frame 10 and is dropped in frame 11.
            it->used = frame;
            // Flips the rect to y up: on a 720 pixel high screen, y 10 with height 30 ends at 40,
            // so the box starts at 680. `toScreen` maps its top, 710, back to 10.
            Rect box{l.rect.x, h - l.rect.yMax(), l.rect.width, l.rect.height};
            SDL_Color tint{255, 255, 255, toSdl({1, 1, 1, l.alpha}).a};
            drawTextIn(pass, it->text, box, toScreen, 1.0f, l.h, l.v, tint);
        }
        // The pass is local to this block, so its triangles must go to SDL before it ends.
        pass.flush();
        labels_.clear();
    }
    // A label shown every frame is rendered once; one gone for a frame is let go.
    std::erase_if(labelCache_, [&](const CachedLabel& c) { return c.used + 1 < frame; });
}

void UiSystem::beforePresent(Renderer&) {
    drawLabels();
}

PicturePtr UiSystem::captureScreen() {
    if (!renderer_) {
        Log::error("Screen capture needs the interface to draw with a renderer");
        return nullptr;
    }
    // The labels have to be in the frame before it is copied. This empties the queue, so the later
    // call from `beforePresent` does not draw them twice.
    drawLabels();
    return renderer_->captureFrame();
}

}  // namespace eng
