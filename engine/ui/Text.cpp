#include "Text.h"

#include "Canvas.h"
#include "RectTransform.h"

namespace engine {

Vector2 Text::PreferredSize() const {
    float ppu = 1;
    if (auto* rt = GetRectTransform())
        if (Canvas* c = rt->RootCanvas())
            ppu = c->ScaleFactor();
    return _block.PreferredSize(ppu);
}

} // namespace engine
