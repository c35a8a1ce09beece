#include "UITweens.h"

#include "Canvas.h"
#include "Graphic.h"
#include "RectTransform.h"
#include "Text.h"

namespace engine {

// Setters capture the element by Ref: the tween is bound to it, but a Ref
// also keeps a late call harmless.
Tween UITweens::AnchorPos(RectTransform& rect, Vector2 end, float duration) {
    Ref<RectTransform> r(&rect);
    return Tweens::To([r] { return r ? r->AnchoredPosition() : Vector2{}; },
                      [r](Vector2 v) {
                          if (r)
                              r->SetAnchoredPosition(v);
                      },
                      end, duration)
        .SetTarget(&rect);
}

Tween UITweens::AnchorPosX(RectTransform& rect, float end, float duration) {
    Ref<RectTransform> r(&rect);
    return Tweens::To([r] { return r ? r->AnchoredPosition().x : 0.0f; },
                      [r](float x) {
                          if (r)
                              r->SetAnchoredPosition({x, r->AnchoredPosition().y});
                      },
                      end, duration)
        .SetTarget(&rect);
}

Tween UITweens::AnchorPosY(RectTransform& rect, float end, float duration) {
    Ref<RectTransform> r(&rect);
    return Tweens::To([r] { return r ? r->AnchoredPosition().y : 0.0f; },
                      [r](float y) {
                          if (r)
                              r->SetAnchoredPosition({r->AnchoredPosition().x, y});
                      },
                      end, duration)
        .SetTarget(&rect);
}

Tween UITweens::Fade(Graphic& graphic, float endAlpha, float duration) {
    Ref<Graphic> g(&graphic);
    return Tweens::To([g] { return g ? g->Alpha() : 0.0f; },
                      [g](float a) {
                          if (g)
                              g->SetAlpha(a);
                      },
                      endAlpha, duration)
        .SetTarget(&graphic);
}

Tween UITweens::Fade(CanvasGroup& group, float endAlpha, float duration) {
    Ref<CanvasGroup> g(&group);
    return Tweens::To([g] { return g ? g->Alpha() : 0.0f; },
                      [g](float a) {
                          if (g)
                              g->SetAlpha(a);
                      },
                      endAlpha, duration)
        .SetTarget(&group);
}

Tween UITweens::Colour(Graphic& graphic, Color end, float duration) {
    Ref<Graphic> g(&graphic);
    return Tweens::To([g] { return g ? g->Color() : Color(); },
                      [g](Color c) {
                          if (g)
                              g->SetColor(c);
                      },
                      end, duration)
        .SetTarget(&graphic);
}

Tween UITweens::TypeText(Text& text, std::string end, float duration) {
    Ref<Text> t(&text);
    return Tweens::Text([t] { return t ? t->GetText() : std::string(); },
                        [t](const std::string& s) {
                            if (t)
                                t->SetText(s);
                        },
                        std::move(end), duration)
        .SetTarget(&text);
}

} // namespace engine
