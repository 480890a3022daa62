/*
 * Builds timelines of tweens, waits and callbacks and advances them by frame time. The Sequence
 * methods only record items with start times; Tweens::play() sorts the items and stores the
 * sequence, and tick() hands each stored one to advance(), which runs what the elapsed time has
 * reached. Object tweens hold handles and resolve them at each use, so an object may vanish
 * midway. Killing sets a flag; the entry is erased at once outside a tick, otherwise when the tick
 * ends.
 */
#include "engine/tween/tween.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace eng {

// Starts fast and slows down: 0.5 gives 0.75, while 0 and 1 map to themselves.
float ease(float t) { return t * (2.0f - t); }

Tween scaleTo(Object& obj, Vec3 to, float seconds) {
    Handle h = obj.handle();
    // The start scale is read when the timeline reaches the tween, not when it is built, so a
    // tween appended after another continues from where that one left the object.
    return {seconds, h, [h, to]() -> std::function<void(float)> {
                Object* o = Engine::get().resolve(h);
                Vec3 from = o ? o->localScale() : Vec3{1, 1, 1};
                return [h, from, to](float k) {
                    if (Object* o = Engine::get().resolve(h))
                        o->setLocalScale(from + (to - from) * k);
                };
            }};
}

Tween scaleTo(Object& obj, float to, float seconds) {
    return scaleTo(obj, Vec3{to, to, to}, seconds);
}

Tween moveLocalTo(Object& obj, Vec3 to, float seconds) {
    Handle h = obj.handle();
    return {seconds, h, [h, to]() -> std::function<void(float)> {
                Object* o = Engine::get().resolve(h);
                Vec3 from = o ? o->localPosition() : Vec3{};
                return [h, from, to](float k) {
                    if (Object* o = Engine::get().resolve(h))
                        o->setLocalPosition(from + (to - from) * k);
                };
            }};
}

// `target` serves only the skip check in advance(). With an empty handle nothing guards `get` and
// `set`, so what they capture must outlive the sequence.
Tween floatTo(Handle target, std::function<float()> get, std::function<void(float)> set, float to,
              float seconds) {
    return {seconds, target, [get, set, to]() -> std::function<void(float)> {
                float from = get();
                return [set, from, to](float k) { set(from + (to - from) * k); };
            }};
}

Sequence& Sequence::append(Tween t) {
    // Remembered before end_ grows, so join() starts beside this tween. After appending 1 s and 2
    // s tweens, a joined one starts at 1 and the end stays at 3 unless it runs longer than 2 s.
    lastStart_ = end_;
    float d = t.duration;
    items_.push_back({end_, std::move(t), nullptr, nullptr, false});
    end_ += std::max(0.0f, d);
    return *this;
}

Sequence& Sequence::insert(float at, Tween t) {
    float d = t.duration;
    items_.push_back({at, std::move(t), nullptr, nullptr, false});
    end_ = std::max(end_, at + std::max(0.0f, d));
    return *this;
}

Sequence& Sequence::join(Tween t) { return insert(lastStart_, std::move(t)); }

Sequence& Sequence::interval(float seconds) {
    end_ += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::callback(std::function<void()> f) { return insertCallback(end_, std::move(f)); }

Sequence& Sequence::insertCallback(float at, std::function<void()> f) {
    items_.push_back({at, Tween{}, std::move(f), nullptr, false});
    end_ = std::max(end_, at);
    return *this;
}

Sequence& Sequence::id(std::string ident) {
    id_ = std::move(ident);
    return *this;
}
Sequence& Sequence::loops(int n) {
    loops_ = n;
    return *this;
}
Sequence& Sequence::onComplete(std::function<void()> f) {
    onComplete_ = std::move(f);
    return *this;
}
Sequence& Sequence::owner(Handle obj) {
    owner_ = obj;
    hasOwner_ = true;
    return *this;
}

uint64_t Tweens::play(Sequence s) {
    static uint64_t serial = 0;
    s.fresh_ = true;
    // Items at the same moment run in the order they were added.
    std::stable_sort(s.items_.begin(), s.items_.end(),
                     [](const Sequence::Item& a, const Sequence::Item& b) { return a.at < b.at; });
    // Held by pointer so the sequence keeps its address when a callback plays another one and the
    // vector grows during advance().
    seqs_.push_back(std::make_unique<Sequence>(std::move(s)));
    return ++serial;
}

bool Tweens::kill(const std::string& id) {
    bool any = false;
    for (auto& s : seqs_)
        if (!s->killed_ && s->id_ == id) {
            s->killed_ = true;
            any = true;
        }
    // Erasing during a tick would shift the indices tick() walks and could destroy the sequence
    // being advanced.
    if (!ticking_) std::erase_if(seqs_, [](auto& s) { return s->killed_; });
    return any;
}

void Tweens::killOwner(Handle obj) {
    for (auto& s : seqs_)
        if (s->hasOwner_ && s->owner_ == obj) s->killed_ = true;
    if (!ticking_) std::erase_if(seqs_, [](auto& s) { return s->killed_; });
}

int Tweens::count(const std::string& id) const {
    int n = 0;
    for (auto& s : seqs_)
        if (!s->killed_ && s->id_ == id) ++n;
    return n;
}

size_t Tweens::running() const {
    size_t n = 0;
    for (auto& s : seqs_)
        if (!s->killed_) ++n;
    return n;
}

void Tweens::tick(float dt) {
    ticking_ = true;
    // Sequences added during this tick (by callbacks) wait for the next one.
    size_t n = seqs_.size();
    for (size_t i = 0; i < n; ++i) {
        Sequence* s = seqs_[i].get();
        if (s->killed_) continue;
        s->fresh_ = false;
        if (!advance(*s, dt)) s->killed_ = true;
    }
    ticking_ = false;
    std::erase_if(seqs_, [](auto& s) { return s->killed_; });
}

bool Tweens::advance(Sequence& s, float dt) {
    auto ownerGone = [&] { return s.hasOwner_ && !Engine::get().resolve(s.owner_); };
    if (ownerGone()) return false;
    s.elapsed_ += dt;
    // Sums of 1/60 s steps land a hair short of whole seconds; a tolerance keeps a 1 s wait
    // at exactly 60 frames.
    constexpr float kSlack = 1e-5f;
    // Each pass covers one run of the timeline, so a long frame can finish several loops.
    for (;;) {
        float now = std::min(s.elapsed_ + kSlack, s.end_);
        for (auto& it : s.items_) {
            // Checked again before each item, since the previous one may have killed the sequence
            // or destroyed its owner.
            if (s.killed_ || ownerGone()) return false;
            if (it.done || it.at > now) continue;
            if (it.call) {
                it.done = true;
                it.call();
                continue;
            }
            if (it.tween.target && !Engine::get().resolve(it.tween.target)) {
                // Only this tween is dropped; the later items keep their times.
                it.done = true;
                continue;
            }
            if (!it.begun) {
                it.begun = true;
                if (!it.apply && it.tween.begin) it.apply = it.tween.begin();
            }
            float d = it.tween.duration;
            // A zero duration jumps to the end and avoids dividing by zero. A 2 s tween placed at
            // 1 has k = 0.25 at 1.5, which eases to 0.4375.
            float k = d <= 0 ? 1.0f : std::clamp((now - it.at) / d, 0.0f, 1.0f);
            if (k >= 1.0f) it.done = true;
            if (it.apply) it.apply(ease(k));
        }
        if (s.killed_) return false;
        if (s.elapsed_ + kSlack < s.end_) return true;
        // One run of the timeline is over.
        ++s.loopsDone_;
        // A negative count never stops here; 0 still plays once, because the finished run is
        // already counted.
        if (s.loops_ >= 0 && s.loopsDone_ >= s.loops_) {
            if (s.onComplete_ && !ownerGone()) s.onComplete_();
            return false;
        }
        // A restart replays the tweens from the start values captured on the first run.
        for (auto& it : s.items_) {
            it.done = false;
            it.begun = false;
        }
        // Time past the end carries into the next run: 1.25 s on a 1 s timeline leaves 0.25. The
        // floor at 0 covers a run that the tolerance ended slightly early.
        s.elapsed_ = std::max(0.0f, s.elapsed_ - s.end_);
        // An empty endless timeline runs once a tick instead of spinning here.
        if (s.end_ <= 0 || s.elapsed_ <= 0) return true;
    }
}

uint64_t play(Sequence s) { return Engine::get().tweens().play(std::move(s)); }

void delayCall(float seconds, std::function<void()> f, Handle owner) {
    Sequence s;
    s.interval(seconds).callback(std::move(f));
    if (owner) s.owner(owner);
    play(std::move(s));
}

}  // namespace eng
