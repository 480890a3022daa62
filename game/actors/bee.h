#pragma once
// A bee: darts out of its hive, chases its character and bounces off obstacles and lines.
#include "engine/core/engine.h"

enum class BeeState { Out = 0, Fly = 1, Back = 2 };

class bee : public eng::Component {
public:
    eng::Handle aimObj;
    float initSpeed = 0;
    float speed = 0;
    BeeState theState = BeeState::Out;
    eng::Vec3 aimObjPos{};
    bool isBig = false;
    eng::Handle picFrame;

    void start() override;
    void update() override;
    void onCollisionEnter(const eng::Collision& c) override;
    void onDestroy() override;

private:
    void setOut();
    void flyPic();
    eng::Vec2 toAim() const;
};
