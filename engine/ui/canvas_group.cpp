/*
 * Each query walks from the object up through its parents, passing over disabled groups; without
 * an enabled group the answer is alpha 1 or true.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>

namespace eng {

float groupAlpha(const Object& o) {
    float a = 1.0f;
    // Each alpha is clamped before multiplying: 0.5 inside 0.5 gives 0.25.
    for (const Object* p = &o; p; p = p->parent())
        for (CanvasGroup* g : p->getAll<CanvasGroup>())
            if (g->enabled) a *= std::clamp(g->alpha, 0.0f, 1.0f);
    return a;
}

bool groupInteractable(const Object& o) {
    for (const Object* p = &o; p; p = p->parent())
        for (CanvasGroup* g : p->getAll<CanvasGroup>())
            if (g->enabled && !g->interactable) return false;
    return true;
}

bool groupBlocksRaycasts(const Object& o) {
    for (const Object* p = &o; p; p = p->parent())
        for (CanvasGroup* g : p->getAll<CanvasGroup>())
            if (g->enabled && !g->blocksRaycasts) return false;
    return true;
}

}  // namespace eng
