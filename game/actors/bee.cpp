/*
 * Moves a bee through three states with forces, velocities and timed callbacks. `start` pushes it
 * out and starts its animations; 0.3 s later the state becomes `Fly`, and `update` then steers it
 * at the target every frame. Hitting an obstacle or line sets `Back` for 0.2 s, in which `update`
 * turns the bee but leaves its velocity alone. `setOut` must run before `flyPic`, because it
 * chooses the `picFrame` that `flyPic` animates.
 */
#include "game/actors/bee.h"

#include "engine/physics/colliders.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"

namespace {
eng::Rigidbody2D* bodyOf(eng::Object& o) { return o.get<eng::Rigidbody2D>(); }
}  // namespace

eng::Vec2 bee::toAim() const {
    eng::Vec3 p = object().worldPosition();
    return eng::Vec2{aimObjPos.x - p.x, aimObjPos.y - p.y}.normalized();
}

void bee::start() {
    initSpeed = 3;
    speed = 3;
    theState = BeeState::Out;
    setOut();
    flyPic();
}

void bee::setOut() {
    eng::Engine& e = eng::engine();
    // Just the side of the target counts here. For a target on the right, draws of 2 and 1 give
    // the direction (0.89, 0.45) and a force of about (89, 45). `aimObjPos` is read before this
    // bee's `update` has refreshed it.
    float s = aimObjPos.x - object().worldPosition().x > 0 ? 1.0f : -1.0f;
    float r1 = e.random().range(0.0f, 3.0f);
    float r2 = e.random().range(0.0f, 1.0f);
    eng::Vec2 d = eng::Vec2{s * r1, s * r2}.normalized();
    object().setUp(d);
    if (auto* rb = bodyOf(object())) rb->addForce(d * 100.0f);

    eng::Ref<bee> self(this);
    eng::Sequence out;
    out.interval(0.3f)
        .callback([self] {
            bee* b = self.get();
            if (!b) return;
            // Stops the push from the start, so the chase begins from rest.
            if (auto* rb = bodyOf(b->object())) rb->setVelocity({0, 0});
            b->theState = BeeState::Fly;
        })
        .id("out")
        .owner(object().handle());
    eng::play(std::move(out));

    eng::Object* pic = nullptr;
    if (isBig) {
        pic = object().child(1);
        if (auto* cap = object().get<eng::CapsuleCollider2D>()) cap->setSize({0.5f, 0.7f});
        if (eng::Object* nu = pic ? pic->find("nu") : nullptr) {
            // The callback runs on each loop and may outlive the child, so it holds a handle and
            // resolves it each time.
            eng::Handle hn = nu->handle();
            eng::Sequence mark;
            // Endless loop: jump to a random spot while shrunk, grow for 0.2 s, wait, shrink for
            // 0.2 s, wait.
            mark.callback([hn] {
                    eng::Engine& en = eng::engine();
                    if (eng::Object* n = en.resolve(hn))
                        n->setLocalPosition(
                            {en.random().range(0.0f, 0.4f), en.random().range(-0.2f, 0.0f), 0});
                })
                .append(eng::scaleTo(*nu, 1.0f, 0.2f))
                .interval(0.1f)
                .append(eng::scaleTo(*nu, 0.0f, 0.2f))
                .interval(0.1f)
                .loops(-1)
                .id("nu")
                .owner(object().handle());
            eng::play(std::move(mark));
        }
    } else {
        pic = object().child(0);
    }
    if (pic) {
        picFrame = pic->handle();
        pic->setActive(true);
    }
}

void bee::flyPic() {
    eng::Engine& e = eng::engine();
    eng::Object* pic = e.resolve(picFrame);
    if (!pic) return;
    float a = e.random().range(0.0f, 0.05f);
    float b = e.random().range(0.0f, 0.05f);
    eng::Handle hp = pic->handle();
    // Shows one of the first two children and hides the other; the sequence alternates them at the
    // two ends of its swing.
    auto wings = [hp](bool first) {
        return [hp, first] {
            eng::Object* p = eng::engine().resolve(hp);
            if (!p) return;
            if (eng::Object* w0 = p->child(0)) w0->setActive(first);
            if (eng::Object* w1 = p->child(1)) w1->setActive(!first);
        };
    };
    // The swing widths are drawn once per bee, so bees don't all shake alike; y and z stay as they
    // were.
    eng::Vec3 lp = pic->localPosition();
    eng::Sequence fly;
    fly.append(eng::moveLocalTo(*pic, {a, lp.y, lp.z}, 0.05f))
        .callback(wings(true))
        .append(eng::moveLocalTo(*pic, {-b, lp.y, lp.z}, 0.05f))
        .callback(wings(false))
        .loops(-1)
        .id("fly")
        .owner(object().handle());
    eng::play(std::move(fly));
}

void bee::update() {
    eng::Object* target = eng::engine().resolve(aimObj);
    if (!target) return;  // nothing to chase: keep flying as we are
    eng::Vec2 aim = target->transformPoint({0.5f, 0.5f});
    aimObjPos = {aim.x, aim.y, 0};
    eng::Vec2 d = toAim();
    object().setUp(d);
    // This overwrites the velocity every frame, so a push lasts only while the state is not `Fly`.
    if (theState == BeeState::Fly)
        if (auto* rb = bodyOf(object())) rb->setVelocity(d * speed);
}

void bee::onCollisionEnter(const eng::Collision& c) {
    eng::Engine& e = eng::engine();
    if ((c.layer == "Obstacle" || c.layer == "Line") && theState == BeeState::Fly) {
        eng::Vec2 d = toAim();
        eng::Vec2 jitter{e.random().range(-2.5f, 2.5f), e.random().range(-1.0f, 0.0f)};
        eng::Vec2 away = (d + jitter).normalized();
        // Set along with the push, or the next `update` would cancel it. For an aim of (0, -1) and
        // a jitter of (1, -0.5), the force is about (-55, 83), up and away from the target.
        theState = BeeState::Back;
        if (auto* rb = bodyOf(object())) rb->addForce(away * -100.0f);
        eng::Ref<bee> self(this);
        eng::delayCall(0.2f, [self] {
            bee* b = self.get();
            if (!b) return;
            if (auto* rb = bodyOf(b->object())) rb->setVelocity({0, 0});
            b->theState = BeeState::Fly;
        });
    }
    if (c.layer == "Line") {
        eng::Vec2 d = toAim();
        // The line is pushed too, in any state. With an aim of (0.6, -0.8) a small bee gives it
        // (72, -40), along its flight, and a big one (-6, 120), against it.
        float kx = isBig ? -10.0f : 120.0f, ky = isBig ? -150.0f : 50.0f;
        if (auto* rb = c.rigidbody.get()) rb->addForce({d.x * kx, d.y * ky});
    }
}

void bee::onDestroy() {
    eng::Tweens& t = eng::engine().tweens();
    t.kill("fly");
    t.kill("nu");
    t.kill("out");
}
