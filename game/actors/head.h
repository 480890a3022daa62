/*
 * Declares a component that takes collision and trigger callbacks from the engine and keeps the
 * state they share between calls, such as the bite flag, the hit count and the current headState.
 */
#pragma once
// A protected character drawn with skeletal animations; reports to the round as the dog.
#include <vector>

#include "engine/core/engine.h"

namespace eng {
class Rigidbody2D;
}

enum class HeadState { Idle = 0, Died = 1, Eat = 2 };

class head : public eng::Component {
public:
    bool byBite = false;
    eng::Ref<eng::Rigidbody2D> body;
    int bitNum = 0;
    HeadState headState = HeadState::Idle;
    // Holds handles rather than pointers, so an entry can outlast its object; resolve each one and
    // test the result before use.
    std::vector<eng::Handle> stoneTouchLsit;

    void awake() override;
    void onCollisionEnter(const eng::Collision& c) override;
    void onCollisionStay(const eng::Collision& c) override;
    void onTriggerEnter(const eng::TriggerEvent& t) override;
    void cryChange();
    void roleDied();
    void triggerStone(eng::Object* other);
    void triggerBone(eng::Object* other);

private:
    bool gravityOn() const;
    void play(const char* animation);
};
