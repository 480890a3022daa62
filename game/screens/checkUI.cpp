/*
 * Builds a grid of level buttons once and refits it to the current pack each time the screen is
 * shown. start makes one button per level of pack 0; showCheckUI then reads the pack's progress,
 * updates the marks, resizes the grid and hides surplus buttons. A press on a reached level goes
 * to GameCentre, which receives a callback that hides this screen.
 */
#include "game/screens/checkUI.h"

#include "engine/core/log.h"
#include "engine/core/template.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/DataManager.h"
#include "game/core/GameCentre.h"
#include "game/screens/mainUI.h"
#include "game/screens/screenFade.h"
#include "game/services/Platform_SDK.h"

namespace {

// A pack outside the list reads as 0, which means no levels or no progress.
int packValue(const std::vector<int>& values, int pack) {
    return pack >= 0 && pack < static_cast<int>(values.size()) ? values[static_cast<size_t>(pack)]
                                                               : 0;
}

void setShown(eng::Object* parent, const char* child, bool shown) {
    if (eng::Object* o = parent ? parent->find(child) : nullptr) o->setActive(shown);
}

// Rows of three; ceil without floating point.
int rowsFor(int levels) {
    // Adding 2 rounds up: 9 levels give 3 rows, 10 give 4.
    return (levels + 2) / 3;
}

}  // namespace

// Three columns 220 apart centred on 0, with rows going down by 160: index 4 is column 1 of row 1,
// at (0, -240).
eng::Vec2 checkUI::buttonPosition(int index) {
    return {static_cast<float>((index % 3) * 220 - 220),
            static_cast<float>(-(index / 3) * 160 - 80)};
}

// Ten levels fill 4 rows, so the height is 740.
float checkUI::gridHeight(int levels) {
    return static_cast<float>(rowsFor(levels) * 160 + 100);
}

void checkUI::start() {
    if (GameCentre* gc = GameCentre::instance.get()) gc->checkUI = this;
    checkLength = packValue(DataManager::maxCheck, 0);
    arryCheck();
}

void checkUI::arryCheck() {
    // Buttons are added in level order, and the other methods rely on it: the grid's child i is
    // level i + 1.
    for (int i = 0; i < checkLength; ++i) setCheckOne(i);
    if (eng::Object* grid = eng::engine().resolve(oneFrame))
        eng::rectOf(*grid).sizeDelta = {0, gridHeight(checkLength)};
}

void checkUI::setCheckOne(int index) {
    eng::Object* grid = eng::engine().resolve(oneFrame);
    if (!grid) return;
    eng::Object* one = eng::Templates::instantiate(onePre, grid);
    if (!one) return;
    // Named by level, so a script can press "check_7".
    one->setName("check_" + std::to_string(index + 1));
    auto& rt = eng::rectOf(*one);
    // Hung from the grid's top centre, so the position reads like one relative to its pivot.
    rt.anchorMin = rt.anchorMax = {0.5f, 1.0f};
    rt.anchoredPosition = buttonPosition(index);
    if (eng::Object* num = one->find("num"))
        if (auto* t = num->get<eng::UiText>()) t->text = std::to_string(index + 1);
    auto* button = one->get<eng::Button>();
    if (!button) return;
    // The listener holds a checked reference, as the button could outlive this component. With
    // theCheck at 5, indices 0 to 4 respond, which are levels 1 to 5.
    eng::Ref<checkUI> self(this);
    button->addClickListener([self, index] {
        checkUI* c = self.get();
        // Read at the press: the reached level may have moved since the grid was built.
        if (c && index <= c->theCheck - 1) c->startGame(index + 1);
    });
}

// theCheck and checkLength must be set first, since freshlOne and the layout below read them.
void checkUI::showCheckUI() {
    int pack = DataManager::checkType;
    theCheck = packValue(DataManager::checks, pack);
    checkLength = packValue(DataManager::maxCheck, pack);
    if (auto* g = object().get<eng::CanvasGroup>()) screenFade::show(*g, 0.3f);
    eng::Object* grid = eng::engine().resolve(oneFrame);
    if (!grid) return;
    int buttons = static_cast<int>(grid->childCount());
    if (checkLength > buttons)
        eng::Log::error("Pack " + std::to_string(pack) + " has " + std::to_string(checkLength) +
                        " levels but the grid only " + std::to_string(buttons) +
                        ": the main pack must be the longest");
    for (int i = 0; i < checkLength && i < buttons; ++i) freshlOne(i);
    auto& rt = eng::rectOf(*grid);
    // The first 12 levels fill four rows. Beyond them the grid moves up: level 14 is in the fifth
    // row, rowsFor(2) is 1, and y becomes 140.
    if (theCheck > 12)
        // 180 a row here (the rows stand 160 apart): the current row lands a little lower.
        rt.anchoredPosition = {0, static_cast<float>(rowsFor(theCheck - 12) * 180 - 40)};
    rt.sizeDelta = {0, gridHeight(checkLength)};
    // Runs over all the buttons, not just this pack's, so those hidden for a shorter pack return
    // for a longer one.
    for (int i = 0; i < buttons; ++i)
        grid->child(static_cast<size_t>(i))->setActive(i < checkLength);
    Platform_SDK::Instance()->ShowBanner(true);
}

// With theCheck at 5, levels 1 to 4 show "overDi", level 5 shows "nowDi" and "startB" in place of
// its number, and later levels show just the number.
void checkUI::freshlOne(int index) {
    eng::Object* grid = eng::engine().resolve(oneFrame);
    eng::Object* one = grid ? grid->child(static_cast<size_t>(index)) : nullptr;
    if (!one) return;
    int n = index + 1;
    setShown(one, "overDi", index < theCheck - 1);
    setShown(one, "nowDi", n == theCheck);
    setShown(one, "startB", n == theCheck);
    setShown(one, "num", n != theCheck);
}

// The screen is not hidden here but in the callback, which checks that this component still
// exists.
void checkUI::startGame(int check) {
    GameCentre* gc = GameCentre::instance.get();
    if (!gc) return;
    eng::Ref<checkUI> self(this);
    gc->startGame(
        check,
        [self] {
            if (checkUI* c = self.get()) c->hideCheckUI();
        },
        nullptr);
}

void checkUI::backMain() {
    hideCheckUI();
    if (GameCentre* gc = GameCentre::instance.get())
        if (mainUI* m = gc->mainUI.get()) m->showMainUI();
}

void checkUI::hideCheckUI() {
    if (auto* g = object().get<eng::CanvasGroup>()) screenFade::hide(*g, 0.1f, false);
}
