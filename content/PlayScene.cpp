#include "content/PlayScene.h"

#include "content/PlayTemplates.h"
#include "content/templates/kit.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics.h"
#include "engine/render/text_mesh.h"
#include "game/actors/lineControl.h"
#include "game/round/BattleManager.h"

namespace {

// Half a unit thick, so a fast bee or a thrown prop cannot cross them in one step.
constexpr float kBorder = 0.5f;
constexpr float kLineWidth = 0.2f;

eng::Object& border(eng::Object& frame, const char* name, eng::Vec2 at, eng::Vec2 size,
                    eng::Vec2 centre) {
    eng::Object& o = play::child(frame, name, at);
    o.add<eng::BoxCollider2D>(size).setOffset(centre);
    o.layer = "Obstacle";
    // A line that reaches the border ends there.
    o.tag = "wall";
    return o;
}

// Children named "0..." survive every level clear. The ground's top is the floor of row 0 and
// the side walls stand on the grid's edges; all of them reach past the grid's corners so that
// nothing slips out between them.
void buildScenery(eng::Object& frame) {
    eng::Object& ground = border(frame, "0ground", {0, -5}, {9, 1}, {0, -0.5f});
    play::picture(play::child(ground, "pic", {0, -2}), "ground", {10, 4}, play::order::kScenery);
    const float h = 12;
    eng::Object& left = border(frame, "0wallLeft", {-4, 0}, {kBorder, h}, {-kBorder / 2, 0});
    play::picture(play::child(left, "pic", {-kBorder / 2, 0}), "side_wall", {kBorder, h},
                  play::order::kScenery);
    eng::Object& right = border(frame, "0wallRight", {4, 0}, {kBorder, h}, {kBorder / 2, 0});
    play::picture(play::child(right, "pic", {kBorder / 2, 0}), "side_wall", {kBorder, h},
                  play::order::kScenery);
    // Invisible: it only keeps balloons and flung props on the screen.
    border(frame, "0ceiling", {0, 5}, {9, kBorder}, {0, kBorder / 2});
}

eng::Object& buildCountdown(eng::Object& parent) {
    // Just below the HUD's level plate and ribbon, which cover the grid's top row.
    eng::Object& t = play::child(parent, "timerNum", {0, 3.6f});
    auto& text = t.add<eng::TextMesh>();
    text.text = "10";
    text.fontSize = 0.9f;
    text.color = {0.96f, 0.42f, 0.13f, 1};
    text.sortingOrder = play::order::kTimer;
    t.setActive(false);
    return t;
}

}  // namespace

void buildPlayScene(BattleManager& bm, eng::Object& background) {
    eng::Engine& e = background.engine();
    bm.beePre = "bee";
    bm.dogPre = "1dog";
    bm.boyPre = "1boy";
    bm.PropPres = propTemplateNames();
    bm.timerNum = buildCountdown(bm.object()).handle();
    if (eng::Object* frame = e.resolve(bm.checkFrame)) buildScenery(*frame);

    auto& draw = e.create("lineControl")->add<lineControl>();
    draw.linePre = "line";
    draw.lineFrame = bm.lineFrame;
    draw.lineWidth = kLineWidth;

    // Sized past the view at the reference ratio, so narrower screens (a taller view) stay
    // covered; wider ones scale it up.
    play::picture(background, "background", {9, 18}, play::order::kBackground);

    if (eng::Physics* physics = eng::Physics::of(e)) applyPlayLayerRules(*physics);
}
