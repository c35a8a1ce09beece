#include "engine/render/Screen.h"

namespace engine {

namespace {
struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    bool hasSafeArea = false;
    Rect safeArea;
    float dpi = 96;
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
    return s.hasSafeArea ? s.safeArea : Rect(0, 0, static_cast<float>(s.width), static_cast<float>(s.height));
}
void Screen::SetSafeArea(Rect area) {
    State().hasSafeArea = true;
    State().safeArea = area;
}
void Screen::ResetSafeArea() {
    State().hasSafeArea = false;
}

float Screen::Dpi() {
    return State().dpi;
}
void Screen::SetDpi(float dpi) {
    State().dpi = dpi > 0 ? dpi : 96;
}

} // namespace engine
