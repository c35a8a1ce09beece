#pragma once
// Textured rectangles drawn straight through SDL, one SDL_RenderCopyF per
// rectangle, with none of the renderer's sorting or batching: the bare-SDL
// baseline the rendering benchmark compares the renderer against.
#include "engine/base/Rect.h"

#include <vector>

namespace engine {

class Display;
class Texture;

struct RawQuad {
    const Texture* texture = nullptr;
    Rect pixels; // destination, top-left origin
};

void DrawRaw(Display& display, const std::vector<RawQuad>& quads);

} // namespace engine
