#pragma once
// Internal to engine/ .cpp files: the SDL side of textures and displays.
// Never include this from a public header.
#include "engine/render/Texture.h"

#include <SDL.h>
#include <memory>

namespace engine {

struct TextureAccess {
    static SDL_Texture* Native(const Texture* t) {
        return t ? static_cast<SDL_Texture*>(t->_native) : nullptr;
    }
    // Uploads a surface to the current display (any pixel format); null without one.
    static std::unique_ptr<Texture> FromSurface(SDL_Surface* surface);
    // Empties every texture of a display that is closing.
    static void ReleaseDisplay(uint64_t display);
};

// The renderer of the current display, and its id; null / 0 without one.
SDL_Renderer* CurrentRenderer();
uint64_t CurrentDisplayId();

} // namespace engine
