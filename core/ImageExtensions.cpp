/*
 * Copies the whole colour, replaces its alpha and hands it back through SetColor.
 */
#include "core/ImageExtensions.h"

#include "engine/ui/Image.h"

namespace Brindlecap::BCHelpers::Extensions {

void ImageExtensions::SetAlpha(engine::Image& image, float a) {
    engine::Color color = image.Color();
    color.a = a;
    image.SetColor(color);
}

} // namespace Brindlecap::BCHelpers::Extensions
