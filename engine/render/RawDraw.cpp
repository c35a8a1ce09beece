/*
 * Copies each quad's whole texture to its pixel rectangle in list order, so later quads land over
 * earlier ones, using the display's own SDL renderer.
 */
#include "engine/render/RawDraw.h"

#include "engine/render/Display.h"
#include "engine/render/GraphicsInternal.h"

namespace engine {

void DrawRaw(Display& display, const std::vector<RawQuad>& quads) {
    auto* renderer = static_cast<SDL_Renderer*>(display.NativeRenderer());
    for (const RawQuad& q : quads) {
        SDL_FRect dst{q.pixels.x, q.pixels.y, q.pixels.width, q.pixels.height};
        SDL_RenderCopyF(renderer, TextureAccess::Native(q.texture), nullptr, &dst);
    }
}

} // namespace engine
