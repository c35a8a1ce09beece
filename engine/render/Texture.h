#pragma once
// A picture on the renderer: the pixels of a sprite, a text or a test
// pattern. A texture belongs to the display that was current when it was
// made; closing that display empties it (Valid() turns false) and its owner
// makes a new one on the next display.
#include "engine/base/Rect.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Texture {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Valid() const { return _native != nullptr; }
    // Unique to this texture's pixels for the whole run: a texture made
    // later at the same address, or this one drawn into again (a text that
    // changed, a new sprite on an atlas page), has another, so a frame can
    // tell the two apart.
    uint64_t Serial() const { return _serial; }

    // RGBA bytes, top row first, straight alpha. Null without a display.
    static std::unique_ptr<Texture> FromPixels(const uint8_t* rgba, int width, int height);

private:
    friend struct TextureAccess;
    Texture();
    static uint64_t NextSerial();
    void* _native = nullptr; // the renderer's texture
    int _width = 0, _height = 0;
    uint64_t _display = 0; // id of the display that owns _native
    uint64_t _serial = 0;
};

// Textures replaced during a frame, kept until a later one: a draw list
// built earlier in the frame may still point at them.
class RetiredTextures {
public:
    void Keep(std::unique_ptr<Texture> texture);

private:
    std::vector<std::unique_ptr<Texture>> _kept;
    uint64_t _frame = 0;
};

// A rectangle of a texture to draw from: a sprite's own texture whole, or
// its place on an atlas page. uv is in 0..1 of the texture with y down.
struct TextureRegion {
    const Texture* texture = nullptr;
    Rect uv{0, 0, 1, 1};
    // A rectangle given in 0..1 of the region, in 0..1 of the texture.
    Rect Map(Rect inner) const {
        return {uv.x + inner.x * uv.width, uv.y + inner.y * uv.height, inner.width * uv.width,
                inner.height * uv.height};
    }
};

} // namespace engine
