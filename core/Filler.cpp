/*
 * Setup finds the two images and measures the bar, and Set turns a value into a right inset of the
 * fill from those measurements, so a change of size counts only after another Setup.
 */
#include "core/Filler.h"

#include "core/TransformExtensions.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Brindlecap::BCHelpers::Component::UI {

namespace {
// Canvas units per art pixel of a sliced border, as the image draws it.
float BorderUnits(const engine::Image& image) {
    const auto& sprite = image.Sprite();
    const float ppu = sprite && sprite->PixelsPerUnit() > 0 ? sprite->PixelsPerUnit() : 100;
    // 100 pixels per unit with a multiplier of 1 gives 1; 200 gives 0.5.
    return 100 / ppu / image.PixelsPerUnitMultiplier();
}
} // namespace

void Filler::Setup() {
    if (!image)
        image = GetComponent<engine::Image>();
    if (!fillerImage)
        for (engine::Image* candidate : GetGameObject().GetComponentsInChildren<engine::Image>(true))
            if (candidate != image.Get()) {
                fillerImage = candidate;
                break;
            }
    engine::Image* background = image.Get();
    engine::Image* fill = fillerImage.Get();
    // With either image missing, the earlier measurements stay and the fill is not moved.
    if (!background || !fill)
        return;
    _width = background->GetRectTransform() ? background->GetRectTransform()->Size().x : 0;
    _minWidth = 0;
    if (const auto& sprite = fill->Sprite())
        _minWidth = (sprite->Border().left + sprite->Border().right) * BorderUnits(*fill);
    // Comes last because Set reads both widths.
    Set(0);
}

void Filler::Set(float value) {
    engine::Image* fill = fillerImage.Get();
    engine::RectTransform* rect = fill ? fill->GetRectTransform() : nullptr;
    if (!rect)
        return;
    value = std::clamp(value, 0.0f, 1.0f);
    // With _width 200 and _minWidth 20, a value of 0.5 gives an inset of 90, 1 gives 0, and 0
    // gives 180, which spares the 20.
    Extensions::TransformExtensions::SetRight(*rect, (1 - value) * (_width - _minWidth));
}

void Filler::RandomValue() {
    Set(engine::Random::Range(0.0f, 1.0f));
}

} // namespace Brindlecap::BCHelpers::Component::UI
