#pragma once
// A horizontal bar whose fill shrinks from the right: Set(1) fills the
// background, Set(0) leaves the fill at its sliced border width. Set up
// when created: the width from the background's rectangle, the least width
// from the fill sprite's left and right borders. With no images assigned it
// takes the background from its own object and the fill from its children.
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace Brindlecap::BCHelpers::Component::UI {

class Filler : public engine::Component {
public:
    engine::Image* Image() const { return image.Get(); }
    void SetImage(engine::Image* background) { image = background; }
    engine::Image* FillerImage() const { return fillerImage.Get(); }
    void SetFillerImage(engine::Image* fill) { fillerImage = fill; }

    // Measures the bar again (after a change of size or sprite), then Set(0).
    void Setup();
    // value clamped to 0..1.
    void Set(float value);
    void Empty() { Set(0); }
    void Full() { Set(1); }
    void RandomValue();

protected:
    void Awake() override { Setup(); }

private:
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Image> fillerImage;
    float _minWidth = 0;
    float _width = 0;
};

} // namespace Brindlecap::BCHelpers::Component::UI
