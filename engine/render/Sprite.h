#pragma once
// A picture with the facts needed to place it in the world: its size in
// art pixels, a pivot, how many art pixels make one world unit, and the
// borders that stay unstretched when it is drawn sliced (nine-patch).
//
// Sprites are loaded by name from assets/art: "egg_weak" is art/egg_weak.svg
// (or .png). Vector art is rasterised at the pixel size it is drawn at, so it
// stays crisp on any screen; the raster is redone when the screen's size
// changes. An optional art/<name>.json sets the placement facts:
//   {"pivot": [0.5, 0], "pixelsPerUnit": 100, "border": [left, bottom, right, top]}
#include "engine/base/Affine.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Left, bottom, right, top, in art pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
    constexpr bool operator==(const SpriteBorder&) const = default;
};

class Sprite {
public:
    // Cached by name; null (after one warning per name) when there is no such art.
    static std::shared_ptr<Sprite> Load(const std::string& name);
    // A sprite from RGBA pixels (top row first), for generated art and tests.
    static std::shared_ptr<Sprite> FromPixels(std::string name, std::vector<uint8_t> rgba, int width,
                                              int height, Vector2 pivot = {0.5f, 0.5f},
                                              float pixelsPerUnit = 100);
    // A sprite from SVG text.
    static std::shared_ptr<Sprite> FromSvg(std::string name, std::string svg, Vector2 pivot = {0.5f, 0.5f},
                                           float pixelsPerUnit = 100);
    // Forgets the loaded sprites (those still referenced stay alive).
    static void ClearCache();

    ~Sprite();

    const std::string& Name() const { return _name; }
    bool IsVector() const { return !_svg.empty(); }
    // Size in art pixels (an SVG's width and height).
    Vector2 PixelSize() const { return _pixelSize; }
    // 0..1 within the sprite, from the bottom-left.
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 pivot) { _pivot = pivot; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    void SetPixelsPerUnit(float ppu) { _pixelsPerUnit = ppu > 0 ? ppu : 1; }
    SpriteBorder Border() const { return _border; }
    void SetBorder(SpriteBorder border) { _border = border; }

    // Size in world units.
    Vector2 Size() const { return _pixelSize / _pixelsPerUnit; }
    // The sprite's rectangle in its own space (units), the pivot at the origin.
    Rect Bounds() const;

    // What to draw with at `scale` screen pixels per art pixel: vector art
    // is rasterised to at least that scale (never more than 4096 pixels a
    // side), bitmaps come as they are. A raster small enough is packed into
    // the shared SpriteAtlas, so that neighbouring quads of different
    // sprites batch; a larger one has a texture of its own. No texture
    // without a display.
    TextureRegion RegionFor(float scale);
    // The same raster as a texture of its own, whole (bare-SDL baselines,
    // tests). Null without a display.
    const Texture* TextureFor(float scale);
    // The art pixels per texture pixel of the last raster, for tests.
    float RasterScale() const { return _rasterScale; }
    // Whether the raster is on an atlas page, for tests.
    bool IsPacked() const { return _atlasId != 0; }

private:
    Sprite() = default;
    void Raster(float scale);
    void Rasterise(float scale);
    float LargestRasterScale() const; // its longest side at the raster size limit
    void KeepOwnTexture(std::unique_ptr<Texture> texture);

    std::string _name;
    std::string _svg;           // the document of vector art
    std::vector<uint8_t> _rgba; // the pixels of bitmap art
    Vector2 _pixelSize;
    Vector2 _pivot{0.5f, 0.5f};
    float _pixelsPerUnit = 100;
    SpriteBorder _border;
    std::unique_ptr<Texture> _texture; // a raster too large for the atlas, or a copy for TextureFor
    uint32_t _atlasId = 0;             // the raster's place in SpriteAtlas::Shared(), 0 when not packed
    uint32_t _textureOf = 0;           // the atlas raster _texture copies
    float _rasterScale = 0;
    Vector2Int _rasterScreen; // the screen size the raster was made for
    RetiredTextures _retired; // replaced rasters
};

enum class SpriteDrawMode { Simple, Sliced };

// Adds a sprite's quads to a list: `rect` is the drawn rectangle in the
// sprite's own space, `toList` maps that space into the list's input space.
// Sliced drawing keeps the borders at `borderUnits` units per art pixel
// (shrunk evenly when the rectangle is smaller than the borders).
void AddSpriteQuads(DrawList& list, const TextureRegion& texture, const Sprite& sprite, Rect rect,
                    SpriteDrawMode mode, float borderUnits, const Affine2& toList, Color color,
                    bool flipX = false, bool flipY = false);

} // namespace engine
