/*
 * Runs each routine to its first suspension in start(), then keeps the unfinished ones and resumes
 * those whose phase and condition match. Entries that finish or are stopped are marked dead, and
 * sweep() later destroys their frames.
 */
#include "engine/core/routine.h"

namespace eng {

Routines::~Routines() {
    for (auto& it : items_)
        if (it->h) it->h.destroy();
}

void Routines::start(Component& owner, Routine r) {
    auto h = r.release();
    if (!h) return;
    h.resume();
    if (h.done()) {
        h.destroy();
        return;
    }
    items_.push_back(std::make_unique<Item>(Item{Ref<Component>(&owner), h}));
}

void Routines::stopAll(Component& owner) {
    for (auto& it : items_)
        if (!it->dead && it->owner.get() == &owner) it->dead = true;
    // A routine may stop its own owner, and its frame must not be destroyed while it runs;
    // resume() sweeps afterwards.
    if (!resuming_) sweep();
}

void Routines::resume(Resume when) {
    resuming_ = true;
    // Routines started while resuming wait for the next round.
    size_t n = items_.size();
    for (size_t i = 0; i < n; ++i) {
        // The Item stays put even if a routine started meanwhile makes items_ reallocate.
        Item* it = items_[i].get();
        if (it->dead) continue;
        if (!it->owner) {
            it->dead = true;
            continue;
        }
        auto& p = it->h.promise();
        if (p.when != when) continue;
        if (p.until && !p.until()) continue;
        it->h.resume();
        if (it->h.done()) it->dead = true;
    }
    resuming_ = false;
    sweep();
}

void Routines::sweep() {
    std::erase_if(items_, [](const std::unique_ptr<Item>& it) {
        if (!it->dead && it->owner) return false;
        if (it->h) it->h.destroy();
        return true;
    });
}

}  // namespace eng
