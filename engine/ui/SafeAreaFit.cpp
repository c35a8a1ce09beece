#include "engine/ui/SafeAreaFit.h"

#include "engine/base/Rect.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

void AnchorToSafeArea(RectTransform& rect, const Rect& canvas) {
    if (canvas.width <= 0 || canvas.height <= 0)
        return;
    // Measured within the canvas, which may be a strip of a wide window;
    // a safe area reaching past the canvas adds nothing beyond its edges.
    const Rect area = Screen::SafeArea();
    auto fraction = [](float v, float from, float size) { return std::clamp((v - from) / size, 0.0f, 1.0f); };
    rect.SetAnchors(
        {fraction(area.x, canvas.x, canvas.width), fraction(area.y, canvas.y, canvas.height)},
        {fraction(area.XMax(), canvas.x, canvas.width), fraction(area.YMax(), canvas.y, canvas.height)});
}

void FitToSafeArea(RectTransform& rect) {
    Canvas* canvas = rect.RootCanvas();
    AnchorToSafeArea(rect, canvas ? canvas->PixelRect() : Screen::ViewRect());
    rect.SetSizeDelta({0, 0});
}

void SafeAreaFit::Awake() {
    _rect = GetComponent<RectTransform>();
    if (_rect)
        FitToSafeArea(*_rect);
}

void SafeAreaFit::Update() {
    if (_rect)
        FitToSafeArea(*_rect);
}

} // namespace engine
