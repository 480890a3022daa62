/*
 * Writes the opacity and input state of screens under "screens" and the labels of the menu screens
 * under "texts". The entry for one screen is shared with the round's dump, so both kinds of screen
 * have the same shape. The labels come from a recursive walk that starts at each menu screen's own
 * object.
 */
#include "content/StateDumpScreens.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/core/GameCentre.h"
#include "game/screens/checkUI.h"
#include "game/screens/mainUI.h"
#include "game/screens/powerUI.h"

namespace {

// What a player sees: labels with text, on shown objects, not faded out.
void addShownTexts(nlohmann::ordered_json& dump, const eng::Object& o) {
    // Leaving here skips the children too, so one hidden or fully faded object silences its whole
    // subtree.
    if (!o.activeInHierarchy() || eng::groupAlpha(o) <= 0) return;
    if (const eng::UiText* t = o.get<eng::UiText>(); t && !t->text.empty())
        dump["texts"][o.path()] = t->text;
    for (const eng::Object* c : o.children()) addShownTexts(dump, *c);
}

}  // namespace

void addScreenSection(nlohmann::ordered_json& dump, const char* name,
                      const eng::Component* screen) {
    if (!screen) return;
    const eng::CanvasGroup* g = screen->object().get<eng::CanvasGroup>();
    nlohmann::ordered_json s;
    s["opacity"] = g ? g->alpha : 1.0f;
    // Input counts as on only when the group has both flags set; either one off reports false.
    s["input"] = g ? (g->interactable && g->blocksRaycasts) : true;
    dump["screens"][name] = std::move(s);
}

void addMenuScreenSections(nlohmann::ordered_json& dump) {
    GameCentre* gc = GameCentre::instance.get();
    if (!gc) return;
    const eng::Component* screens[] = {gc->mainUI.get(), gc->checkUI.get(), gc->PowerUI.get()};
    // Runs parallel to the array above, index by index; a new screen needs an entry in both and a
    // higher loop bound.
    const char* names[] = {"mainUI", "checkUI", "PowerUI"};
    for (size_t i = 0; i < 3; ++i) addScreenSection(dump, names[i], screens[i]);
    for (const eng::Component* s : screens)
        if (s) addShownTexts(dump, s->object());
}
