#include <gtest/gtest.h>

#include "engine/ui/gui.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace eng;
using namespace uitest;

namespace {

class PointerRouting : public UiTest {
  protected:
    /// A 200 x 100 button centred at `pos` on `parent` (the canvas by default).
    Object* button(const std::string& name, Vec2 pos, Presses& p, Object* parent = nullptr) {
        Object* o =
            uiButton(parent ? parent : canvas, name, anchor::bottomLeft, pos, {200, 100}, nullptr);
        p.watch(o);
        return o;
    }
};

TEST_F(PointerRouting, TheTopmostElementTakesThePress) {
    Presses under, over, child;
    Object* a = button("under", {300, 300}, under);
    button("over", {350, 300}, over);  // a later sibling draws on top
    Object* c = button("child", {0, 0}, child, a);
    c->get<RectTransform>()->sizeDelta = {60, 60};  // over a's bottom-left corner

    struct Case {
        Vec2 at;
        Object* want;
    };
    Object* overObj = canvas->find("over");
    for (Case k : {Case{{220, 300}, a}, Case{{320, 300}, overObj}, Case{{430, 300}, overObj},
                   Case{{205, 255}, c}, Case{{600, 600}, nullptr}})
        EXPECT_EQ(ui.raycast(px(k.at)), k.want) << k.at.x << "," << k.at.y;

    tap({320, 300});  // where both overlap
    EXPECT_EQ(over.clicks, 1);
    EXPECT_EQ(under.clicks, 0);
    tap({205, 255});  // the child, over its parent
    EXPECT_EQ(child.clicks, 1);
    EXPECT_EQ(under.clicks, 0);
    tap({220, 300});
    EXPECT_EQ(under.clicks, 1);
    EXPECT_EQ(under.downs, 1);
    EXPECT_EQ(under.ups, 1);
}

TEST_F(PointerRouting, WhatTakesInputAndWhatLetsItThrough) {
    Presses p;
    Object* b = button("b", {376, 600}, p);
    Object* cover =
        uiBox(canvas, "cover", anchor::bottomLeft, {376, 600}, {300, 300}, {1, 1, 1, 1});
    auto& coverImage = *cover->get<UiImage>();
    Object* label = uiText(canvas, "label", anchor::bottomLeft, {376, 600}, {300, 300}, "hi");

    // An image over the button catches the press, and it goes nowhere.
    tap({376, 600});
    EXPECT_EQ(p.clicks, 0);
    EXPECT_EQ(p.downs, 0);
    // Not a raycast target: presses pass it (and the label on top never caught them).
    coverImage.raycastTarget = false;
    tap({376, 600});
    EXPECT_EQ(p.clicks, 1);
    // A label that takes input blocks like an image.
    label->get<UiText>()->raycastTarget = true;
    tap({376, 600});
    EXPECT_EQ(p.clicks, 1);
    // Hidden objects and disabled components take nothing.
    label->setActive(false);
    coverImage.raycastTarget = true;
    coverImage.enabled = false;
    tap({376, 600});
    EXPECT_EQ(p.clicks, 2);
    // A button that is not interactable still blocks but does not react.
    b->get<Button>()->interactable = false;
    tap({376, 600});
    EXPECT_EQ(p.clicks, 2);
    EXPECT_EQ(p.downs, 2);
}

TEST_F(PointerRouting, APressOnAChildImageGoesToTheButtonAboveIt) {
    Presses p;
    Object* b = button("b", {376, 600}, p);
    Object* icon = uiPanel(b, "icon", anchor::center, {0, 0}, {80, 80}, nullptr);
    icon->add<UiImage>();
    EXPECT_EQ(ui.raycast(px({376, 600})), icon);
    tap({376, 600});
    EXPECT_EQ(p.clicks, 1);
}

TEST_F(PointerRouting, AReleaseElsewhereDoesNotClick) {
    Presses p;
    button("b", {376, 600}, p);
    down({376, 600});
    EXPECT_EQ(p.downs, 1);
    EXPECT_EQ(ui.pressedButton(), canvas->find("b")->get<Button>());
    moveTo({376, 900});
    up({376, 900});
    EXPECT_EQ(p.ups, 1);
    EXPECT_EQ(p.clicks, 0);

    // Out and back in before the release still clicks.
    down({376, 600});
    moveTo({376, 900});
    moveTo({380, 610});
    up({380, 610});
    EXPECT_EQ(p.clicks, 1);

    // A press that began elsewhere does not click a button it is released over.
    down({100, 100});
    moveTo({376, 600});
    up({376, 600});
    EXPECT_EQ(p.clicks, 1);
    EXPECT_EQ(p.downs, 2);
}

TEST_F(PointerRouting, ASqueezedButtonIsHitWhereItIsDrawn) {
    Presses p;
    Object* b = button("b", {376, 600}, p);
    b->setLocalScale({0.5f, 0.5f, 1});  // 100 x 50 now
    tap({376 + 70, 600});
    EXPECT_EQ(p.clicks, 0);
    tap({376 + 40, 600});
    EXPECT_EQ(p.clicks, 1);
}

TEST_F(PointerRouting, PointerOverUiTellsTheGameWhereThePressLands) {
    Presses p;
    button("b", {376, 600}, p);
    moveTo({376, 600});
    EXPECT_TRUE(pointerOverUi());
    moveTo({376, 1000});
    EXPECT_FALSE(pointerOverUi());
    // A press held from a button counts while it is held, wherever the pointer goes.
    down({376, 600});
    moveTo({376, 1000});
    EXPECT_TRUE(pointerOverUi());
    up({376, 1000});
    EXPECT_FALSE(pointerOverUi());
}

// Records what the game would see in its update: whether a press began over the interface.
struct LineStarter : Component {
    int started = 0;
    void update() override {
        if (Input::pointerDown() && !pointerOverUi()) ++started;
    }
};

TEST_F(PointerRouting, TheGameSeesTheAnswerInTheSameFrame) {
    Presses p;
    button("b", {376, 600}, p);
    auto& game = engine.create("game")->add<LineStarter>();
    tap({376, 600});
    EXPECT_EQ(game.started, 0);
    tap({376, 1000});
    EXPECT_EQ(game.started, 1);
}

class GroupSwitch : public UiTest {
  protected:
    GroupSwitch() {
        below = uiButton(canvas, "below", anchor::center, {0, 0}, {300, 300}, nullptr);
        pb.watch(below);
        screen = uiPanel(canvas, "screen", anchor::stretch, {0, 0}, {0, 0});
        screen->add<UiImage>().color = {0, 0, 1, 1};  // a full-screen backdrop
        above = uiButton(screen, "above", anchor::center, {0, 0}, {300, 300}, nullptr);
        pa.watch(above);
        group = &uiGroup(screen);
    }
    Object *below, *screen, *above;
    CanvasGroup* group;
    Presses pb, pa;
    const Vec2 mid{376, 668};
};

TEST_F(GroupSwitch, TheInputSwitchDecidesWhereAPressGoes) {
    struct Case {
        const char* what;
        bool interactable, blocks;
        int aboveClicks, belowClicks;
    };
    // Off blocking, presses fall through to what lies under the screen; off interactable,
    // the screen still catches them but its buttons do not react.
    for (Case c : {Case{"on", true, true, 1, 0}, Case{"not interactable", false, true, 0, 0},
                   Case{"not blocking", true, false, 0, 1}, Case{"hidden", false, false, 0, 1}}) {
        pa = {};
        pb = {};
        group->interactable = c.interactable;
        group->blocksRaycasts = c.blocks;
        tap(mid);
        EXPECT_EQ(pa.clicks, c.aboveClicks) << c.what;
        EXPECT_EQ(pb.clicks, c.belowClicks) << c.what;
    }
}

TEST_F(GroupSwitch, AHiddenScreenIsInvisibleAndLetsPressesThrough) {
    below->add<UiImage>().color = {1, 0, 0, 1};
    host.step();
    EXPECT_EQ(at(mid), kBlue);  // the screen's backdrop covers the button
    group->setShown(false);
    tap(mid);
    EXPECT_EQ(pb.clicks, 1);
    EXPECT_EQ(pa.clicks, 0);
    // Not a pixel of the screen is left: the button shows through, the rest is background.
    EXPECT_EQ(at(mid), kRed);
    EXPECT_EQ(at({60, 60}), kBlack);
    EXPECT_EQ(count(0, 0, kW, kH, [](Rgba c) { return c.b > 0; }), 0);
}

TEST_F(GroupSwitch, NestedGroupsAndAHiddenScreenLetInputThrough) {
    // A group deeper down turns off only its part.
    Object* inner = uiPanel(screen, "inner", anchor::stretch, {0, 0}, {0, 0});
    above->setParent(inner);
    uiGroup(inner).blocksRaycasts = false;
    tap(mid);
    EXPECT_EQ(pa.clicks, 0);
    EXPECT_EQ(pb.clicks, 0);  // the backdrop of the outer screen still catches it
    group->setShown(false);
    tap(mid);
    EXPECT_EQ(pb.clicks, 1);
    EXPECT_EQ(ui.raycast(px(mid)), below);
    // Turning a screen off during a press keeps its button from clicking.
    group->setShown(true);
    uiGroup(inner).blocksRaycasts = true;
    down(mid);
    EXPECT_EQ(pa.downs, 1);
    group->setShown(false);
    up(mid);
    EXPECT_EQ(pa.clicks, 0);
    EXPECT_EQ(pa.ups, 1);
}

}  // namespace

namespace {

TEST_F(PointerRouting, HelpersBuildAScreenThatWorks) {
    int clicks = 0;
    Object* screen = uiPanel(canvas, "mainUI", anchor::stretch, {0, 0}, {0, 0});
    CanvasGroup& g = uiGroup(screen);
    Object* start =
        uiButton(screen, "start", anchor::bottom, {0, 200}, {300, 120}, nullptr, [&] { ++clicks; });
    uiText(start, "label", anchor::stretch, {0, 0}, {0, 0}, "开始");
    Object* list = uiScroll(screen, "levels", anchor::top, {0, -400}, {600, 400}, 2000);

    EXPECT_EQ(engine.findPath("Canvas/mainUI/start/label")->get<UiText>()->text, "开始");
    ASSERT_TRUE(list->get<ScrollRect>()->content);
    EXPECT_EQ(&list->get<ScrollRect>()->content->object(), list->find("content"));
    EXPECT_NEAR(list->find("content")->get<RectTransform>()->size().y, 2000, 1e-3f);

    tap({376, 200});  // on the label, which lets the press through to its button
    EXPECT_EQ(clicks, 1);
    g.setShown(false);
    tap({376, 200});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(g.alpha, 0);
}

}  // namespace
