#include "TransformExtensions.h"

#include "engine/Transform.h"

namespace Brindlecap::BCHelpers::Extensions {

void TransformExtensions::ResetLocal(engine::Transform& transform) {
    transform.SetLocalPosition({0, 0, 0});
    transform.SetLocalRotation(0);
}

} // namespace Brindlecap::BCHelpers::Extensions
