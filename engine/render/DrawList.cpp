/*
 * Turns quads and triangles into one vertex array, one index array and a run of batches. Each
 * shape passes through Map, which applies the view in force at that moment, and BatchFor picks the
 * batch that counts its indices. View and clip settings thus affect only shapes added after them.
 * Submission order is kept, since only the newest batch can grow.
 */
#include "engine/render/DrawList.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
uint8_t ToByte(float v) {
    // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 127.5, then 128. The clamp keeps
    // colours outside 0..1 from overflowing the byte.
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
} // namespace

DrawVertex DrawList::Map(Vector2 p, Vector2 uv, const uint8_t rgba[4]) const {
    DrawVertex v;
    v.x = p.x * _scale.x + _offset.x;
    v.y = p.y * _scale.y + _offset.y;
    v.r = rgba[0];
    v.g = rgba[1];
    v.b = rgba[2];
    v.a = rgba[3];
    v.u = uv.x;
    v.v = uv.y;
    return v;
}

// Only the last batch is compared, so textures A, B, A give three batches and later shapes still
// cover earlier ones. Call it before appending indices: a new batch takes the current index count
// as its start.
DrawList::Batch& DrawList::BatchFor(const Texture* texture) {
    if (_batches.empty() || _batches.back().texture != texture || _batches.back().clipped != _clipping ||
        (_clipping && !(_batches.back().clip == _clip)))
        _batches.push_back({texture, static_cast<int>(_indices.size()), 0, texture ? texture->Serial() : 0,
                            _clipping, _clip});
    return _batches.back();
}

void DrawList::AddQuad(const Texture* texture, const Vector2 corners[4], Rect uv, Color color) {
    if (color.a <= 0)
        return;
    const uint8_t rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    // uv y runs down the texture while corner order runs up the quad.
    const DrawVertex v[4] = {Map(corners[0], {uv.x, uv.YMax()}, rgba),
                             Map(corners[1], {uv.XMax(), uv.YMax()}, rgba),
                             Map(corners[2], {uv.XMax(), uv.y}, rgba), Map(corners[3], {uv.x, uv.y}, rgba)};
    // Tested on mapped pixels, with min and max because a negative scale flips the corners. It
    // precedes BatchFor so that a dropped quad neither opens an empty batch nor splits a run.
    if (_culling) {
        float x0 = std::min({v[0].x, v[1].x, v[2].x, v[3].x}),
              x1 = std::max({v[0].x, v[1].x, v[2].x, v[3].x});
        float y0 = std::min({v[0].y, v[1].y, v[2].y, v[3].y}),
              y1 = std::max({v[0].y, v[1].y, v[2].y, v[3].y});
        if (x1 < _cull.x || x0 > _cull.XMax() || y1 < _cull.y || y0 > _cull.YMax())
            return;
    }
    Batch& batch = BatchFor(texture);
    int base = static_cast<int>(_vertices.size());
    _vertices.insert(_vertices.end(), v, v + 4);
    // The two triangles share the bottom-right to top-left diagonal: SDL's
    // software renderer draws such an axis-aligned pair as one fast blit, and
    // rasterises any other pair triangle by triangle (3-10 times slower).
    const int quad[6] = {0, 1, 3, 1, 2, 3};
    for (int i : quad)
        _indices.push_back(base + i);
    batch.indexCount += 6;
}

void DrawList::AddRect(const Texture* texture, Rect rect, Rect uv, Color color) {
    const Vector2 corners[4] = {
        {rect.x, rect.y}, {rect.XMax(), rect.y}, {rect.XMax(), rect.YMax()}, {rect.x, rect.YMax()}};
    AddQuad(texture, corners, uv, color);
}

// Neither the cull rectangle nor alpha is tested here. Indices count from the caller's first
// vertex: with 8 vertices already stored, index 2 becomes 10.
void DrawList::AddTriangles(const Texture* texture, std::span<const Vertex> vertices,
                            std::span<const int> indices) {
    if (vertices.empty() || indices.empty())
        return;
    Batch& batch = BatchFor(texture);
    int base = static_cast<int>(_vertices.size());
    for (const Vertex& v : vertices) {
        const uint8_t rgba[4] = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
        _vertices.push_back(Map(v.position, v.uv, rgba));
    }
    for (int i : indices)
        _indices.push_back(base + i);
    batch.indexCount += static_cast<int>(indices.size());
}

bool DrawList::SameDrawingAs(const DrawList& other) const {
    static_assert(sizeof(DrawVertex) == 5 * 4, "vertices compare byte for byte: no padding");
    if (_vertices.size() != other._vertices.size() || _indices != other._indices ||
        _batches.size() != other._batches.size())
        return false;
    for (std::size_t i = 0; i < _batches.size(); ++i) {
        const Batch &a = _batches[i], &b = other._batches[i];
        if (a.textureSerial != b.textureSerial || a.firstIndex != b.firstIndex ||
            a.indexCount != b.indexCount || a.clipped != b.clipped || (a.clipped && !(a.clip == b.clip)))
            return false;
    }
    // Bytes are stricter than float equality: 0.0 and -0.0 count as different. Empty lists skip
    // memcmp, as their data pointers may be null.
    return _vertices.empty() ||
           std::memcmp(_vertices.data(), other._vertices.data(), _vertices.size() * sizeof(DrawVertex)) == 0;
}

// The view and cull rectangle survive a clear; an active clip does not.
void DrawList::Clear() {
    _vertices.clear();
    _indices.clear();
    _batches.clear();
    _clipping = false;
}

} // namespace engine
