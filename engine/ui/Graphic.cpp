#include "Graphic.h"

#include "../GameObject.h"
#include "RectTransform.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const {
    return GetGameObject().GetComponent<RectTransform>();
}

} // namespace engine
