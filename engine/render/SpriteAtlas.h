#pragma once
// Small pictures packed onto shared page textures, so that a run of quads
// drawing different sprites uses one texture and costs one draw call.
//
// The atlas keeps each picture's pixels: a page that fills up is packed
// again without the pictures removed since (or grown to the next size, up
// to the page limit), a new page opens when that is not enough, and the
// pages are uploaded again on a new display. A picture larger than the
// atlas takes is refused, and its owner draws it from a texture of its own.
// Replaced pages live on until the next frame, as the quads a draw list
// took from them earlier in the frame still draw from them.
#include "engine/render/AtlasPacker.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

struct AtlasOptions {
    int firstPageSide = 512; // pages start this large and double when full
    int maxPageSide = 2048;  // also no larger than the display allows
    int maxPictureSide = 256;
    int padding = 2; // copied edge pixels around each picture
};

class SpriteAtlas {
public:
    // The atlas sprites pack into.
    static SpriteAtlas& Shared();

    explicit SpriteAtlas(AtlasOptions options = {});
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    const AtlasOptions& Options() const { return _options; }
    // Whether a picture of this size is packed (else Add refuses it).
    bool Takes(int width, int height) const;
    // Packs a copy of RGBA pixels (top row first, `pitch` bytes a row, 0:
    // width * 4); an id for Region and Remove, or 0 when refused.
    uint32_t Add(const uint8_t* rgba, int width, int height, int pitch = 0);
    void Remove(uint32_t id);
    // Where the picture is drawn from now, its page uploaded to the current
    // display; no texture for an unknown id or without a display.
    TextureRegion Region(uint32_t id);
    // The picture's pixels as added, for a texture of its own.
    const std::vector<uint8_t>* Pixels(uint32_t id, int* width, int* height) const;

    int PageCount() const { return static_cast<int>(_pages.size()); }
    // The page a picture is on (-1 for an unknown id) and the side of a page.
    int PageOf(uint32_t id) const;
    int PageSide(int page) const { return _pages[static_cast<std::size_t>(page)].packer.Side(); }

private:
    struct Entry {
        int page = 0;
        Vector2Int at; // top-left pixel on the page
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
    };
    struct Page {
        AtlasPacker packer;
        std::vector<uint32_t> entries;
        bool holes = false; // pictures were removed since it was packed
        std::unique_ptr<Texture> texture;
        uint64_t display = 0;
    };

    int MaxPageSide() const;
    bool Repack(Page& page, int pageIndex, uint32_t adding);
    void Upload(Page& page, const Entry& e);

    AtlasOptions _options;
    std::vector<Page> _pages;
    std::unordered_map<uint32_t, Entry> _entries;
    uint32_t _nextId = 1;
    std::vector<uint8_t> _scratch; // a picture with its padding, for upload
    RetiredTextures _retired;      // replaced pages
    bool _warned = false;          // that a page could not be made
};

} // namespace engine
