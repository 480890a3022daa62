/*
 * Plays fade, move and fill tweens on one panel and checks the values they write frame by frame,
 * at 60 frames a second. A sequence handed to play() does nothing until the next host step, so the
 * tests can change or destroy a target in between.
 */
#include <gtest/gtest.h>

#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"
#include "ui_fixture.h"

using namespace eng;
using namespace uitest;

namespace {

class UiTweens : public UiTest {
  protected:
    UiTweens() {
        panel = uiPanel(canvas, "screen", anchor::center, {0, -300}, {200, 200});
        group = &uiGroup(panel);
        bar = &panel->add<UiImage>();
        bar->color = {1, 0, 0, 1};
        bar->fillAmount = 0;
    }
    Object* panel;
    CanvasGroup* group;
    UiImage* bar;
};

TEST_F(UiTweens, EachReachesItsTargetInTheGivenTime) {
    Sequence s;
    // Joined tweens run alongside the fade, so the whole sequence lasts 0.5 s, or 30 frames, and
    // not 1.5 s.
    s.append(fadeTo(*group, 0.2f, 0.5f))
        .join(anchorMoveTo(*panel->get<RectTransform>(), {100, 200}, 0.5f))
        .join(fillTo(*bar, 0.75f, 0.5f));
    play(std::move(s));
    host.step();  // the sequence begins on this tick
    EXPECT_LT(group->alpha, 1.0f);
    EXPECT_GT(bar->fillAmount, 0.0f);
    host.run(28.0 / 60.0);  // 29 of 30 frames
    EXPECT_GT(group->alpha, 0.2f);
    EXPECT_LT(bar->fillAmount, 0.75f);
    EXPECT_LT(panel->get<RectTransform>()->anchoredPosition.y, 200);
    host.step();
    EXPECT_FLOAT_EQ(group->alpha, 0.2f);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.75f);
    EXPECT_EQ(panel->get<RectTransform>()->anchoredPosition, (Vec2{100, 200}));
    EXPECT_EQ(engine.tweens().running(), 0u);
}

TEST_F(UiTweens, TheStartValueIsReadWhenTheTweenIsReached) {
    auto red = [](Rgba c) { return c.r > 10; };
    bar->fillAmount = 1;
    host.step();
    // 200 x 200 units at two units to the pixel.
    EXPECT_EQ(count(0, 0, kW, kH, red), 100 * 100);
    Sequence s;
    s.interval(0.25f).append(fadeTo(*group, 0, 0.25f));
    play(std::move(s));
    host.run(0.1);
    group->alpha = 0.5f;  // changed before the fade begins: the fade starts from here
    // This finishes the 0.25 s wait and adds one frame, a fifteenth of the fade, so alpha has only
    // just left 0.5.
    host.run(0.15 + 1.0 / 60.0);
    EXPECT_LE(group->alpha, 0.5f);
    EXPECT_GT(group->alpha, 0.4f);
    host.run(0.25);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_EQ(count(0, 0, kW, kH, red), 0);  // faded out fully
}

TEST_F(UiTweens, ATweenWhoseTargetIsGoneEndsQuietly) {
    bool done = false;
    Sequence s;
    s.append(fillTo(*bar, 1, 0.2f)).onComplete([&] { done = true; });
    play(std::move(s));
    host.step();
    engine.destroy(bar);  // the component only; the object stays
    host.run(0.3);
    EXPECT_TRUE(done);
    EXPECT_FALSE(panel->get<UiImage>());

    Sequence t;
    t.append(fadeTo(*group, 0, 0.2f));
    play(std::move(t));
    // Here the target goes before the sequence has had its first tick, and the object goes with
    // it.
    engine.destroy(panel);
    host.run(0.3);
    EXPECT_EQ(engine.tweens().running(), 0u);
}

}  // namespace
