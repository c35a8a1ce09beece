/*
 * Creates, updates and frees SDL textures, and tracks which display each belongs to. New textures
 * pass through Adopt, which records the display and lists them in Live, so that ReleaseDisplay can
 * free their native part while owners still hold the objects. Fits then tells an owner whether its
 * texture is still usable or must be made again. Each update takes a new serial, which shows that
 * the content changed.
 */
#include "engine/render/Texture.h"

#include "engine/render/GraphicsInternal.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
std::vector<Texture*>& Live() {
    // Never destroyed: textures held by other statics (cached text) are freed
    // at exit after this list would be.
    static auto* all = new std::vector<Texture*>;
    return *all;
}
} // namespace

Texture::Texture() : _serial(NextSerial()) {}

// One counter serves all textures, so a serial also tells a new texture from an old one at the
// same address.
uint64_t Texture::NextSerial() {
    static uint64_t next = 1;
    return next++;
}

// The native pointer is null after ReleaseDisplay, which prevents a second free. Leaving the list
// keeps ReleaseDisplay from reaching a dead object.
Texture::~Texture() {
    if (_native)
        SDL_DestroyTexture(static_cast<SDL_Texture*>(_native));
    auto& all = Live();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

std::unique_ptr<Texture> TextureAccess::FromSurface(SDL_Surface* surface) {
    SDL_Renderer* renderer = CurrentRenderer();
    if (!renderer || !surface)
        return nullptr;
    return TextureAccess::Adopt(SDL_CreateTextureFromSurface(renderer, surface), surface->w, surface->h);
}

// The pixels are undefined until Update writes them.
std::unique_ptr<Texture> TextureAccess::Blank(int width, int height) {
    SDL_Renderer* renderer = CurrentRenderer();
    if (!renderer || width <= 0 || height <= 0)
        return nullptr;
    return TextureAccess::Adopt(
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height), width,
        height);
}

// A larger texture passes too, so one can be reused for smaller content.
bool TextureAccess::Fits(const Texture& t, int width, int height) {
    return t._native && t._display == CurrentDisplayId() && t._width >= width && t._height >= height;
}

// The surface must cover the whole texture, and any excess is ignored. SDL does not convert here,
// so its pixels must already be in the texture's format.
void TextureAccess::Update(Texture& t, SDL_Surface* rgba) {
    if (!t._native || !rgba || rgba->w < t._width || rgba->h < t._height)
        return;
    SDL_Rect whole{0, 0, t._width, t._height};
    SDL_UpdateTexture(static_cast<SDL_Texture*>(t._native), &whole, rgba->pixels, rgba->pitch);
    t._serial = Texture::NextSerial();
}

std::unique_ptr<Texture> TextureAccess::Adopt(SDL_Texture* native, int width, int height) {
    if (!native)
        return nullptr;
    // SDL creates plain textures with blending off, which would draw transparent pixels as solid.
    SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
    std::unique_ptr<Texture> t(new Texture());
    t->_native = native;
    t->_width = width;
    t->_height = height;
    t->_display = CurrentDisplayId();
    Live().push_back(t.get());
    return t;
}

// SDL frees a renderer's textures along with it, so this has to run before the renderer is
// destroyed.
void TextureAccess::ReleaseDisplay(uint64_t display) {
    for (Texture* t : Live())
        if (t->_display == display && t->_native) {
            SDL_DestroyTexture(static_cast<SDL_Texture*>(t->_native));
            t->_native = nullptr;
        }
}

// Rows must be tight, width * 4 bytes each, and the rectangle must lie within the texture.
void TextureAccess::Update(Texture& t, int x, int y, int width, int height, const uint8_t* rgba) {
    if (!t._native || !rgba)
        return;
    const SDL_Rect r{x, y, width, height};
    SDL_UpdateTexture(static_cast<SDL_Texture*>(t._native), &r, rgba, width * 4);
    t._serial = Texture::NextSerial();
}

int TextureAccess::MaxSide() {
    SDL_Renderer* renderer = CurrentRenderer();
    SDL_RendererInfo info;
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0)
        return 0;
    int side = std::min(info.max_texture_width, info.max_texture_height);
    return side > 0 ? side : 16384; // no limit given: the software renderer
}

std::unique_ptr<Texture> Texture::FromPixels(const uint8_t* rgba, int width, int height) {
    // The surface only borrows the pixels, which are read during the upload and not needed
    // afterwards.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    auto t = TextureAccess::FromSurface(surface);
    SDL_FreeSurface(surface);
    return t;
}

void RetiredTextures::Keep(std::unique_ptr<Texture> texture) {
    if (!texture)
        return;
    const uint64_t frame = Engine::HasCurrent() ? Time::FrameCount() : 0;
    // The first texture kept in a later frame frees the earlier batch: one kept in frame 7 lives
    // until a Keep in frame 8 or after.
    if (frame != _frame) {
        _kept.clear();
        _frame = frame;
    }
    _kept.push_back(std::move(texture));
}

} // namespace engine
