/*
 * Loads sprites from image files or SVG text, keeps that source in memory and makes textures from
 * it when they are drawn. Load builds the sprite, applies the JSON settings beside the art and
 * caches the result. For drawing, RegionFor prefers a place in the shared atlas and falls back to
 * TextureFor, which gives a whole texture. SVG sprites first pass through Raster, which decides
 * whether the present raster will do, and Rasterise, which replaces it. AddSpriteQuads then turns
 * the region into one quad or a grid of up to nine.
 */
#include "engine/render/Sprite.h"

#include "engine/base/FrameMarks.h"
#include "engine/base/Log.h"
#include "engine/content/AssetCache.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/Paths.h"
#include "engine/render/GraphicsInternal.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"

#include <SDL_image.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string_view>

namespace engine {

namespace {
// Limits the longer side of an SVG raster, in pixels; art loaded as pixels is not held to it.
constexpr int kMaxRasterSide = 4096;

// Entries are keyed by asset root as well as name, so the same name under another root is a
// separate sprite.
AssetCache<Sprite>& Cache() {
    static AssetCache<Sprite> cache;
    return cache;
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The size an SVG declares: width and height in pixels, else its viewBox.
Vector2 SvgSize(const std::string& svg) {
    // Looks at the first svg tag alone, so sizes on inner elements are not picked up.
    auto start = svg.find("<svg");
    if (start == std::string::npos)
        return {};
    auto end = svg.find('>', start);
    std::string tag = svg.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // name="value" (or 'value') after white space: "width" is not "stroke-width".
    auto attribute = [&](std::string_view name) -> std::optional<std::string> {
        auto space = [&](std::size_t i) {
            return i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]));
        };
        // A match that fails one of the checks is skipped and the search goes on, so a name inside
        // another word or value does not hide the real attribute.
        for (std::size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
            if (at == 0 || !space(at - 1))
                continue;
            std::size_t i = at + name.size();
            while (space(i))
                ++i;
            if (i >= tag.size() || tag[i] != '=')
                continue;
            ++i;
            while (space(i))
                ++i;
            if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\''))
                continue;
            std::size_t value = i + 1, close = tag.find_first_of("\"'", value);
            if (close == std::string::npos)
                continue;
            return tag.substr(value, close - value);
        }
        return std::nullopt;
    };
    auto number = [](const std::string& s) -> float {
        // Only plain numbers and px are sizes; percentages defer to the viewBox.
        if (s.find('%') != std::string::npos)
            return 0;
        // stof reads the leading number and ignores what follows, so "24px" gives 24. Text without
        // a number throws and becomes 0.
        try {
            return std::stof(s);
        } catch (...) {
            return 0;
        }
    };
    Vector2 size;
    if (auto w = attribute("width"))
        size.x = number(*w);
    if (auto h = attribute("height"))
        size.y = number(*h);
    // Both sides must be positive: width="100%" with height="50" falls through to the viewBox.
    if (size.x > 0 && size.y > 0)
        return size;
    if (auto box = attribute("viewBox")) {
        std::string text = *box;
        // The numbers may be parted by commas or spaces; "0,0,24,24" gives 24 x 24, and the origin
        // is ignored.
        std::replace(text.begin(), text.end(), ',', ' ');
        std::istringstream in(text);
        float x = 0, y = 0, w = 0, h = 0;
        if (in >> x >> y >> w >> h)
            return {w, h};
    }
    // A zero size tells FromSvg to ask the rasteriser instead.
    return {};
}

// Reads the file of the same name with a .json extension. None is needed: without one the sprite
// silently keeps its defaults, while a malformed one is logged.
void ReadMetadata(Sprite& sprite, const std::string& artPath) {
    std::string path = std::filesystem::path(artPath).replace_extension(".json").string();
    auto text = ReadFile(path);
    if (!text)
        return;
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Warning("Sprite settings " + path + " are not a JSON object; using the defaults.");
        return;
    }
    auto numbers = [&](const char* key, std::size_t count) -> std::vector<float> {
        auto it = doc.find(key);
        // A list of the wrong length is ignored as a whole; a non-number inside a right-sized list
        // counts as 0.
        if (it == doc.end() || !it->is_array() || it->size() != count)
            return {};
        std::vector<float> out;
        for (auto& v : *it)
            out.push_back(v.is_number() ? v.get<float>() : 0.0f);
        return out;
    };
    if (auto p = numbers("pivot", 2); !p.empty())
        sprite.SetPivot({p[0], p[1]});
    if (auto b = numbers("border", 4); !b.empty())
        sprite.SetBorder({b[0], b[1], b[2], b[3]});
    if (auto it = doc.find("pixelsPerUnit"); it != doc.end() && it->is_number())
        sprite.SetPixelsPerUnit(it->get<float>());
}
} // namespace

// The atlas holds the packed raster by id, so it has to be told; the sprite's own texture goes
// with its pointer. Id 0 means nothing is packed.
Sprite::~Sprite() {
    if (_atlasId)
        SpriteAtlas::Shared().Remove(_atlasId);
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& name) {
    auto& cache = Cache();
    // A hit may itself hold null, for a sprite that failed to load before.
    if (const auto* known = cache.Find(Paths::AssetRoot(), name))
        return *known;
    std::shared_ptr<Sprite> sprite;
    std::string path = AssetDatabase::PathOf(AssetKind::Sprite, name);
    if (!path.empty()) {
        std::string ext = std::filesystem::path(path).extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == ".svg") {
            if (auto text = ReadFile(path))
                sprite = FromSvg(name, std::move(*text));
        } else if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            // Conversion gives R, G, B, A byte order whatever the file's format was.
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
            if (rgba) {
                std::vector<uint8_t> pixels(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
                // Surface rows may be padded to a longer pitch, while the sprite's buffer has
                // none, so rows are copied one by one.
                for (int y = 0; y < rgba->h; ++y)
                    std::memcpy(pixels.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                                static_cast<uint8_t*>(rgba->pixels) +
                                    static_cast<std::size_t>(y) * rgba->pitch,
                                static_cast<std::size_t>(rgba->w) * 4);
                sprite = FromPixels(name, std::move(pixels), rgba->w, rgba->h);
                SDL_FreeSurface(rgba);
            }
        }
        if (sprite)
            ReadMetadata(*sprite, path);
    }
    if (!sprite)
        Log::Warning("Sprite \"" + name + "\" could not be loaded.");
    cache.Put(Paths::AssetRoot(), name, sprite); // a missing sprite is reported once
    return sprite;
}

// The buffer must hold width x height x 4 bytes without row padding; this is not checked. No
// display is needed, since textures are made on first use and again after a display is lost.
std::shared_ptr<Sprite> Sprite::FromPixels(std::string name, std::vector<uint8_t> rgba, int width, int height,
                                           Vector2 pivot, float pixelsPerUnit) {
    std::shared_ptr<Sprite> s(new Sprite());
    s->_name = std::move(name);
    s->_rgba = std::move(rgba);
    s->_pixelSize = {static_cast<float>(width), static_cast<float>(height)};
    s->_pivot = pivot;
    s->SetPixelsPerUnit(pixelsPerUnit);
    return s;
}

std::shared_ptr<Sprite> Sprite::FromSvg(std::string name, std::string svg, Vector2 pivot,
                                        float pixelsPerUnit) {
    Vector2 size = SvgSize(svg);
    if (size.x <= 0 || size.y <= 0) {
        // No declared size: let the rasteriser tell.
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
        // The stream reads straight from svg's memory, so svg may be moved into the sprite only
        // after this. The loader leaves the stream open for the caller to close.
        SDL_Surface* native = IMG_LoadSVG_RW(rw);
        SDL_RWclose(rw);
        if (!native) {
            Log::Warning("Sprite \"" + name + "\" is not a readable SVG.");
            return nullptr;
        }
        size = {static_cast<float>(native->w), static_cast<float>(native->h)};
        SDL_FreeSurface(native);
    }
    std::shared_ptr<Sprite> s(new Sprite());
    s->_name = std::move(name);
    s->_svg = std::move(svg);
    s->_pixelSize = size;
    s->_pivot = pivot;
    s->SetPixelsPerUnit(pixelsPerUnit);
    return s;
}

// Sprites held elsewhere live on; a later Load makes a new object, and names that failed are tried
// again.
void Sprite::ClearCache() {
    Cache().Clear();
}

// The pivot is a fraction of the size and becomes the origin: a 2 x 1 sprite with pivot (0.5, 0.5)
// spans -1..1 by -0.5..0.5.
Rect Sprite::Bounds() const {
    Vector2 size = Size();
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

// A 1024 x 512 sprite may be scaled up to 4; the small floor avoids dividing by zero.
float Sprite::LargestRasterScale() const {
    return static_cast<float>(kMaxRasterSide) / std::max({_pixelSize.x, _pixelSize.y, 1e-6f});
}

void Sprite::KeepOwnTexture(std::unique_ptr<Texture> texture) {
    // The old raster lives on until a later frame: quads added to this
    // frame's draw list before the sprite grew still draw with it.
    _retired.Keep(std::move(_texture));
    _texture = std::move(texture);
}

void Sprite::Rasterise(float scale) {
    scale = std::min(scale, LargestRasterScale());
    // At least one pixel a side, so a 100 x 3 sprite at scale 0.1 becomes 10 x 1 rather than 10 x
    // 0.
    int w = std::max(1, static_cast<int>(std::lround(_pixelSize.x * scale)));
    int h = std::max(1, static_cast<int>(std::lround(_pixelSize.y * scale)));
    FrameMarks::Loading();
    SDL_RWops* rw = SDL_RWFromConstMem(_svg.data(), static_cast<int>(_svg.size()));
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    // Returning here leaves the previous raster and its scale in place.
    if (!surface) {
        Log::Warning("Sprite \"" + _name + "\" could not be rasterised: " + SDL_GetError());
        return;
    }
    SpriteAtlas& atlas = SpriteAtlas::Shared();
    uint32_t packed = 0;
    // If the atlas declines the size or Add returns 0, the raster gets a texture of its own below.
    if (atlas.Takes(surface->w, surface->h)) {
        SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                                ? surface
                                : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        if (rgba)
            packed = atlas.Add(static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch);
        // Frees only a converted copy; surface itself is still needed and is freed once at the
        // end.
        if (rgba != surface)
            SDL_FreeSurface(rgba);
    }
    // The old place stays unused until its page is packed again, so quads
    // taken from it earlier in this frame still draw the old raster.
    if (_atlasId)
        atlas.Remove(_atlasId);
    _atlasId = packed;
    // Makes TextureFor rebuild its whole-texture copy from the new raster.
    _textureOf = 0;
    KeepOwnTexture(packed ? nullptr : TextureAccess::FromSurface(surface));
    SDL_FreeSurface(surface);
    _rasterScale = scale;
}

void Sprite::Raster(float scale) {
    // Past the largest raster a sprite is only stretched: asking for more
    // must not rasterise it again every frame.
    scale = std::min(std::max(scale, 1.0f / 64), LargestRasterScale());
    // A new screen size is the one case where a valid raster may be replaced by a smaller one.
    bool screenChanged = Screen::Size() != _rasterScreen;
    // A packed raster outlives its display (the atlas uploads it again); a
    // texture of its own does not.
    bool held = _atlasId != 0 || (_texture && _texture->Valid());
    // Within one screen size the raster only grows, so a sprite drawn at two
    // sizes settles on the larger instead of being redone every frame.
    if (!held || screenChanged || scale > _rasterScale * 1.001f) {
        _rasterScreen = Screen::Size();
        // With a raster at 2, a request for 1.5 changes nothing and one for 3 redoes it at 3. A
        // lost texture comes back at no less than its former scale. The 0.1% margin above absorbs
        // rounding noise.
        Rasterise(screenChanged ? scale : std::max(scale, _rasterScale));
    }
}

const Texture* Sprite::TextureFor(float scale) {
    if (!CurrentRenderer())
        return nullptr;
    if (!IsVector()) {
        // Pixel art has one size, so scale is ignored and the texture is remade only when its
        // display is gone.
        if (!_texture || !_texture->Valid()) {
            _texture = Texture::FromPixels(_rgba.data(), static_cast<int>(_pixelSize.x),
                                           static_cast<int>(_pixelSize.y));
            _rasterScale = 1;
        }
        return _texture.get();
    }
    Raster(scale);
    // A packed raster shares its page with others, so a caller wanting a whole texture gets a copy
    // of its pixels. _textureOf records which raster was copied, so the copy is made once for
    // each.
    if (_atlasId && (_textureOf != _atlasId || !_texture || !_texture->Valid())) {
        int w = 0, h = 0;
        const std::vector<uint8_t>* pixels = SpriteAtlas::Shared().Pixels(_atlasId, &w, &h);
        KeepOwnTexture(Texture::FromPixels(pixels->data(), w, h));
        _textureOf = _atlasId;
    }
    return _texture.get();
}

TextureRegion Sprite::RegionFor(float scale) {
    if (!CurrentRenderer())
        return {nullptr, {0, 0, 1, 1}};
    SpriteAtlas& atlas = SpriteAtlas::Shared();
    if (IsVector()) {
        Raster(scale);
    } else if (!_atlasId) {
        _atlasId = atlas.Add(_rgba.data(), static_cast<int>(_pixelSize.x), static_cast<int>(_pixelSize.y));
        _rasterScale = 1;
    }
    // The atlas may have no texture to give for this id; the whole-texture path below then takes
    // over.
    if (_atlasId)
        if (TextureRegion packed = atlas.Region(_atlasId); packed.texture)
            return packed;
    return {TextureFor(scale), {0, 0, 1, 1}};
}

void AddSpriteQuads(DrawList& list, const TextureRegion& texture, const Sprite& sprite, Rect rect,
                    SpriteDrawMode mode, float borderUnits, const Affine2& toList, Color color, bool flipX,
                    bool flipY) {
    // Flips mirror about the origin of rect's coordinates, which for Bounds() is the pivot, so the
    // pivot stays in place.
    Affine2 m = toList;
    if (flipX || flipY)
        m = toList * Affine2{flipX ? -1.0f : 1.0f, 0, 0, flipY ? -1.0f : 1.0f, 0, 0};
    auto quad = [&](float x0, float y0, float x1, float y1, Rect uv) {
        const Vector2 corners[4] = {m.Apply({x0, y0}), m.Apply({x1, y0}), m.Apply({x1, y1}),
                                    m.Apply({x0, y1})};
        list.AddQuad(texture.texture, corners, texture.Map(uv), color);
    };
    SpriteBorder b = sprite.Border();
    if (mode == SpriteDrawMode::Simple || b.IsZero()) {
        quad(rect.x, rect.y, rect.XMax(), rect.YMax(), {0, 0, 1, 1});
        return;
    }
    Vector2 px = sprite.PixelSize();
    // borderUnits is the length of one art pixel in rect's units: a 10 pixel border at 0.01 is 0.1
    // wide.
    float left = b.left * borderUnits, right = b.right * borderUnits;
    float bottom = b.bottom * borderUnits, top = b.top * borderUnits;
    // Borders wider than the rect shrink in proportion: 0.9 and 0.6 in a width of 1 become 0.6 and
    // 0.4, leaving no middle.
    if (left + right > rect.width && left + right > 0) {
        float f = rect.width / (left + right);
        left *= f;
        right *= f;
    }
    if (bottom + top > rect.height && bottom + top > 0) {
        float f = rect.height / (bottom + top);
        bottom *= f;
        top *= f;
    }
    const float xs[4] = {rect.x, rect.x + left, rect.XMax() - right, rect.XMax()};
    const float ys[4] = {rect.y, rect.y + bottom, rect.YMax() - top, rect.YMax()};
    // Cuts stay at the full border in the picture even when the drawn border shrank. A 20 pixel
    // border on 100 pixels cuts at 0.2 and 0.8.
    const float us[4] = {0, b.left / px.x, 1 - b.right / px.x, 1};
    const float vs[4] = {1, 1 - b.bottom / px.y, b.top / px.y, 0}; // v runs down the texture
    // Each column's and row's span of the picture. Borders that meet leave
    // the middle no pixels of its own: it stretches the texel at the seam
    // instead (an empty source draws nothing sensible on the software renderer).
    float u0[3] = {us[0], us[1], us[2]}, u1[3] = {us[1], us[2], us[3]};
    float v0[3] = {vs[1], vs[2], vs[3]}, v1[3] = {vs[0], vs[1], vs[2]}; // top, bottom of each row
    // Below scale 1 a texel covers more than one art pixel, so the minimum span grows: 100 pixels
    // at scale 0.5 need 1 / 50 = 0.02.
    const float texels = std::min(1.0f, sprite.RasterScale() > 0 ? sprite.RasterScale() : 1.0f);
    auto keepOneTexel = [](float& lo, float& hi, float texel) {
        // Borders of 10 and 10 on 20 pixels meet at 0.5; with a texel of 0.05 the span becomes
        // 0.475..0.525.
        if (hi - lo < texel) {
            float mid = (lo + hi) / 2;
            lo = mid - texel / 2;
            hi = mid + texel / 2;
        }
    };
    keepOneTexel(u0[1], u1[1], 1 / (px.x * texels));
    keepOneTexel(v0[1], v1[1], 1 / (px.y * texels));
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Skips cells without area, from a zero border or a squeezed-out middle.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0)
                continue;
            quad(xs[i], ys[j], xs[i + 1], ys[j + 1], {u0[i], v0[j], u1[i] - u0[i], v1[j] - v0[j]});
        }
}

} // namespace engine
