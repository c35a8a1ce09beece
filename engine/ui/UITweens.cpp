/*
 * Builds tweens for UI values by pairing a getter and a setter with an end value. All but TypeText
 * go through Bound, which wraps both in a Ref check and sets the target. The caller gets the tween
 * back and can still chain ease, delay or update mode, as UIMotionPlayer::Play does.
 */
#include "engine/ui/UITweens.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// A tween of one value of target, bound to it; the accessors go through a
// Ref as well, so a call after the target is gone does nothing.
template <typename T, typename V, typename Get, typename Set>
Tween Bound(T& target, Get get, Set set, V end, float duration) {
    Ref<T> r(&target);
    // The getter must return something even when the target is gone, so it gives a default V; the
    // setter then writes nothing.
    return Tweens::To(std::function<V()>([r, get] { return r ? get(*r) : V{}; }),
                      std::function<void(V)>([r, set](V v) {
                          if (r)
                              set(*r, v);
                      }),
                      end, duration)
        .SetTarget(&target);
}
} // namespace

Tween UITweens::AnchorPos(RectTransform& rect, Vector2 end, float duration) {
    return Bound(
        rect, [](RectTransform& r) { return r.AnchoredPosition(); },
        [](RectTransform& r, Vector2 v) { r.SetAnchoredPosition(v); }, end, duration);
}

Tween UITweens::AnchorPosX(RectTransform& rect, float end, float duration) {
    return Bound(
        rect, [](RectTransform& r) { return r.AnchoredPosition().x; },
        [](RectTransform& r, float x) {
            // y is read afresh at each call, so an AnchorPosY tween can run on the same rectangle
            // at the same time; a y captured at the start would undo its steps.
            r.SetAnchoredPosition({x, r.AnchoredPosition().y});
        },
        end, duration);
}

Tween UITweens::AnchorPosY(RectTransform& rect, float end, float duration) {
    return Bound(
        rect, [](RectTransform& r) { return r.AnchoredPosition().y; },
        [](RectTransform& r, float y) {
            r.SetAnchoredPosition({r.AnchoredPosition().x, y});
        },
        end, duration);
}

Tween UITweens::Fade(Graphic& graphic, float endAlpha, float duration) {
    return Bound(
        graphic, [](Graphic& g) { return g.Alpha(); }, [](Graphic& g, float a) { g.SetAlpha(a); }, endAlpha,
        duration);
}

Tween UITweens::Fade(CanvasGroup& group, float endAlpha, float duration) {
    return Bound(
        group, [](CanvasGroup& g) { return g.Alpha(); }, [](CanvasGroup& g, float a) { g.SetAlpha(a); },
        endAlpha, duration);
}

Tween UITweens::Colour(Graphic& graphic, Color end, float duration) {
    return Bound(
        graphic, [](Graphic& g) { return g.Color(); }, [](Graphic& g, Color c) { g.SetColor(c); }, end,
        duration);
}

Tween UITweens::TypeText(Text& text, std::string end, float duration) {
    Ref<Text> t(&text);
    // Strings have their own factory, so the Ref check and the target that Bound adds are repeated
    // here by hand.
    return Tweens::Text([t] { return t ? t->GetText() : std::string(); },
                        [t](const std::string& s) {
                            if (t)
                                t->SetText(s);
                        },
                        std::move(end), duration)
        .SetTarget(&text);
}

} // namespace engine
