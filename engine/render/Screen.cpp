/*
 * Holds one process-wide screen state, created on first use, and works out from it the rectangle
 * the game is shown in. Size, density and aspect limit are corrected as they are set, so the
 * calculations here can rely on them.
 */
#include "engine/render/Screen.h"

#include <cmath>

namespace engine {

namespace {
struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    bool hasSafeArea = false;
    Rect safeArea;
    float dpi = 96;
    float maxAspect = 0;
};
ScreenState& State() {
    static ScreenState s;
    return s;
}
} // namespace

int Screen::Width() {
    return State().width;
}
int Screen::Height() {
    return State().height;
}
void Screen::SetSize(int width, int height) {
    State().width = width > 0 ? width : 1;
    State().height = height > 0 ? height : 1;
}

Rect Screen::SafeArea() {
    auto& s = State();
    // Without an area of its own, the safe area is computed from the current size and so follows
    // each SetSize.
    return s.hasSafeArea ? s.safeArea : Rect(0, 0, static_cast<float>(s.width), static_cast<float>(s.height));
}
void Screen::SetSafeArea(Rect area) {
    State().hasSafeArea = true;
    State().safeArea = area;
}
void Screen::ResetSafeArea() {
    State().hasSafeArea = false;
}

Rect Screen::ViewRect() {
    return ViewRectFor(Size());
}

Rect Screen::ViewRectFor(Vector2Int size) {
    const float w = static_cast<float>(size.x), h = static_cast<float>(size.y);
    const float limit = State().maxAspect;
    if (limit <= 0 || h <= 0 || w <= h * limit)
        return {0, 0, w, h};
    // Whole pixels, so that the strip's edges stay crisp.
    const float width = std::round(h * limit);
    return {std::floor((w - width) / 2), 0, width, h};
}

float Screen::MaxAspect() {
    return State().maxAspect;
}

void Screen::SetMaxAspect(float aspect) {
    // Negative limits become 0, which ViewRectFor takes as no limit.
    State().maxAspect = aspect > 0 ? aspect : 0;
}

float Screen::Dpi() {
    return State().dpi;
}
void Screen::SetDpi(float dpi) {
    State().dpi = dpi > 0 ? dpi : 96;
}

} // namespace engine
