#pragma once
// Keeps a UI rectangle on the screen's safe area (clear of notches and
// rounded corners), following it when the window is resized.
#include "engine/scene/Component.h"

namespace engine {

class RectTransform;
struct Rect;

// Sets rect's anchors to the screen's safe area as fractions of canvas (the
// canvas's pixel rectangle), leaving its offsets as they are.
void AnchorToSafeArea(RectTransform& rect, const Rect& canvas);
// Anchors rect to the safe area of its canvas, with no extra size.
void FitToSafeArea(RectTransform& rect);

class SafeAreaFit : public Component {
protected:
    void Awake() override;
    void Update() override;

private:
    RectTransform* _rect = nullptr; // the object's own rectangle, found once
};

} // namespace engine
