#pragma once
// What a renderable hands to the renderer: triangles, textured or plain
// coloured, in world space (or canvas space for UI). The list maps each
// position to pixels as it is added, and merges consecutive submissions that
// use the same texture into one batch, so a run of sprites sharing an atlas
// or a texture costs one draw call.
//
//   void Draw(DrawList& list) const override {
//       list.AddQuad(texture, corners, uv, tint);   // corners: BL, BR, TR, TL
//   }
#include "engine/base/Rect.h"
#include "engine/base/Vector.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Texture;

// Component-wise product of two colours: a tint applied to a colour.
constexpr Color Modulate(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// One vertex as the renderer consumes it: pixel position, 8-bit colour
// (straight alpha), texture coordinate in 0..1.
struct DrawVertex {
    float x = 0, y = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};

class DrawList {
public:
    // A run of indices drawn with one texture (null: untextured colour),
    // inside one clip rectangle (in pixels) or unclipped.
    struct Batch {
        const Texture* texture = nullptr;
        int firstIndex = 0;
        int indexCount = 0;
        uint64_t textureSerial = 0; // 0 untextured
        bool clipped = false;
        Rect clip;
    };

    // Positions added from now on are mapped to pixels as
    // px = x * scale.x + offset.x, py = y * scale.y + offset.y.
    // The renderer sets it from the camera (scale.y is negative there: world
    // y grows up, pixel y grows down); the identity by default.
    void SetView(Vector2 scale, Vector2 offset) {
        _scale = scale;
        _offset = offset;
    }
    Vector2 ViewScale() const { return _scale; }
    Vector2 ViewOffset() const { return _offset; }
    // Quads that fall wholly outside rect (in pixels) are dropped; the
    // renderer sets the target's bounds. Off by default.
    void SetCullRect(Rect rect) {
        _cull = rect;
        _culling = true;
    }
    void ClearCullRect() { _culling = false; }
    // What is added from now on is drawn only inside rect (in pixels);
    // ClearClipRect lifts it. Unclipped by default.
    void SetClipRect(Rect rect) {
        _clip = rect;
        _clipping = true;
    }
    void ClearClipRect() { _clipping = false; }

    // Pixels per unit of the current view along x, for art that picks a
    // raster size (text, re-rasterised sprites).
    float PixelsPerUnit() const { return _scale.x < 0 ? -_scale.x : _scale.x; }

    // A quad: corners in order bottom-left, bottom-right, top-right, top-left
    // (any winding works); uv is the texture rectangle in 0..1 with y down,
    // so {0, 0, 1, 1} is the whole texture upright.
    void AddQuad(const Texture* texture, const Vector2 corners[4], Rect uv, Color color);
    // An axis-aligned quad.
    void AddRect(const Texture* texture, Rect rect, Rect uv, Color color);
    // Free triangles: three indices per triangle into vertices (positions in
    // the list's input space, uv in 0..1).
    struct Vertex {
        Vector2 position;
        Color color;
        Vector2 uv;
    };
    void AddTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices);

    void Clear();
    bool Empty() const { return _indices.empty(); }
    const std::vector<DrawVertex>& Vertices() const { return _vertices; }
    const std::vector<int>& Indices() const { return _indices; }
    const std::vector<Batch>& Batches() const { return _batches; }
    // Whether two lists draw the same picture: the same triangles, colours and
    // texture coordinates from the same textures in the same order.
    bool SameDrawingAs(const DrawList& other) const;

private:
    Batch& BatchFor(const Texture* texture);
    DrawVertex Map(Vector2 p, Vector2 uv, const uint8_t rgba[4]) const;

    std::vector<DrawVertex> _vertices;
    std::vector<int> _indices;
    std::vector<Batch> _batches;
    Vector2 _scale{1, 1};
    Vector2 _offset{0, 0};
    Rect _cull;
    bool _culling = false;
    Rect _clip;
    bool _clipping = false;
};

} // namespace engine
