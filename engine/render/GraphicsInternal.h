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
    // A transparent texture to be written with Update; null without a display.
    static std::unique_ptr<Texture> Blank(int width, int height);
    // Whether t is on the current display and at least width x height.
    static bool Fits(const Texture& t, int width, int height);
    // Writes the top-left Width() x Height() of an RGBA32 surface into t.
    static void Update(Texture& t, SDL_Surface* rgba);
    // A texture owning native (blended), on the current display; null for null.
    static std::unique_ptr<Texture> Adopt(SDL_Texture* native, int width, int height);
    // Writes RGBA bytes (top row first, width pixels a row) into a rectangle of t.
    static void Update(Texture& t, int x, int y, int width, int height, const uint8_t* rgba);
    // The largest side a texture may have on the current display (0 without one).
    static int MaxSide();
    // Empties every texture of a display that is closing.
    static void ReleaseDisplay(uint64_t display);
};

// The renderer of the current display, and its id; null / 0 without one.
SDL_Renderer* CurrentRenderer();
uint64_t CurrentDisplayId();

} // namespace engine
