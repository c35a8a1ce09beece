#pragma once
namespace engine {
class Image;
}

namespace Brindlecap::BCHelpers::Extensions {

class ImageExtensions {
public:
    // Keeps red, green and blue; only the alpha changes.
    static void SetAlpha(engine::Image& image, float a);
};

} // namespace Brindlecap::BCHelpers::Extensions
