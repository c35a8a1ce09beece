#pragma once
namespace engine {
class Transform;
}

namespace Brindlecap::BCHelpers::Extensions {

class TransformExtensions {
public:
    // Local position 0 and no local rotation; the scale is kept.
    static void ResetLocal(engine::Transform& transform);
};

} // namespace Brindlecap::BCHelpers::Extensions
