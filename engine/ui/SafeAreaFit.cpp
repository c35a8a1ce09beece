#include "engine/ui/SafeAreaFit.h"

#include "engine/base/Rect.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void FitToSafeArea(RectTransform& rect) {
    Rect area = Screen::SafeArea();
    float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    if (w <= 0 || h <= 0)
        return;
    rect.SetAnchors({area.x / w, area.y / h}, {area.XMax() / w, area.YMax() / h});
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
