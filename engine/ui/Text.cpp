/*
 * Measures a text at its root canvas's pixel scale, or at 1 without a canvas or rectangle.
 */
#include "engine/ui/Text.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Vector2 Text::PreferredSize() const {
    float ppu = 1;
    if (auto* rt = GetRectTransform())
        if (Canvas* c = rt->RootCanvas())
            ppu = c->ScaleFactor();
    return _block.PreferredSize(ppu);
}

} // namespace engine
