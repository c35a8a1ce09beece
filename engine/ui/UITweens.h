#pragma once
// Tween shortcuts for UI elements, on top of Tweens::To. Each is bound to
// its element (it ends silently when the element is destroyed) and starts
// from the element's value when it first advances.
#include "engine/tween/Tween.h"

#include <string>

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;
class Text;

class UITweens {
public:
    static Tween AnchorPos(RectTransform& rect, Vector2 end, float duration);
    static Tween AnchorPosX(RectTransform& rect, float end, float duration);
    static Tween AnchorPosY(RectTransform& rect, float end, float duration);
    // Alpha of an image or text.
    static Tween Fade(Graphic& graphic, float endAlpha, float duration);
    static Tween Fade(CanvasGroup& group, float endAlpha, float duration);
    static Tween Colour(Graphic& graphic, Color end, float duration);
    // Types the text in, as Tweens::Text.
    static Tween TypeText(Text& text, std::string end, float duration);
};

} // namespace engine
