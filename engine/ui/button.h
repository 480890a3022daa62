#pragma once
// A pressable interface element: click listeners, and pointer down and up listeners for
// behaviours that give the press its feel.
#include <functional>
#include <vector>

#include "engine/core/engine.h"

namespace eng {

class Button : public Component {
  public:
    using Listener = std::function<void()>;
    /// Whether presses are taken at all.
    bool interactable = true;

    void addClickListener(Listener f) { click_.push_back(std::move(f)); }
    void addPointerDownListener(Listener f) { down_.push_back(std::move(f)); }
    void addPointerUpListener(Listener f) { up_.push_back(std::move(f)); }
    void removeAllClickListeners() { click_.clear(); }
    size_t clickListenerCount() const { return click_.size(); }

    /// The pointer went down on this element.
    void pointerDown() { run(down_); }
    /// The pointer went up after going down on this element.
    void pointerUp() { run(up_); }
    /// A full press and release on this element.
    void click() {
        if (interactable) run(click_);
    }

  private:
    static void run(const std::vector<Listener>& ls) {
        // Listeners may add listeners or destroy the button: run a copy.
        auto copy = ls;
        for (auto& f : copy) f();
    }
    std::vector<Listener> click_, down_, up_;
};

}  // namespace eng
