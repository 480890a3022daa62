/*
 * Builds tweens that write a component's values through weak references, so that steps after its
 * end do nothing. Float members share one getter and setter pair for `floatTo`; the position tween
 * makes its own step function.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace eng {
namespace {

// A float member of a component, through a weak reference.
template <class T>
Tween memberTo(T& target, float T::*member, float to, float seconds) {
    Ref<T> ref(&target);
    return floatTo(
        target.object().handle(),
        [ref, member] {
            T* t = ref.get();
            return t ? t->*member : 0.0f;
        },
        [ref, member](float v) {
            if (T* t = ref.get()) t->*member = v;
        },
        to, seconds);
}

}  // namespace

Tween fadeTo(CanvasGroup& group, float to, float seconds) {
    return memberTo(group, &CanvasGroup::alpha, to, seconds);
}

Tween fillTo(UiImage& image, float to, float seconds) {
    return memberTo(image, &UiImage::fillAmount, to, seconds);
}

Tween anchorMoveTo(RectTransform& rect, Vec2 to, float seconds) {
    Ref<RectTransform> ref(&rect);
    return {seconds, rect.object().handle(), [ref, to]() -> std::function<void(float)> {
                RectTransform* r = ref.get();
                // The start is read once and then fixed, so steps don't build on each other: from
                // x 10 to 30, a `k` of 0.25 gives 15.
                Vec2 from = r ? r->anchoredPosition : to;
                return [ref, from, to](float k) {
                    if (RectTransform* r = ref.get()) r->anchoredPosition = from + (to - from) * k;
                };
            }};
}

}  // namespace eng
