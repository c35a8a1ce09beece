#pragma once
// A picture on the renderer: the pixels of a sprite, a text or a test
// pattern. A texture belongs to the display that was current when it was
// made; closing that display empties it (Valid() turns false) and its owner
// makes a new one on the next display.
#include <cstdint>
#include <memory>

namespace engine {

class Texture {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Valid() const { return _native != nullptr; }
    // Unique to this texture for the whole run: a texture made later at the
    // same address has another, so a frame can tell the two apart.
    uint64_t Serial() const { return _serial; }

    // RGBA bytes, top row first, straight alpha. Null without a display.
    static std::unique_ptr<Texture> FromPixels(const uint8_t* rgba, int width, int height);

private:
    friend struct TextureAccess;
    Texture();
    void* _native = nullptr; // the renderer's texture
    int _width = 0, _height = 0;
    uint64_t _display = 0; // id of the display that owns _native
    uint64_t _serial = 0;
};

} // namespace engine
