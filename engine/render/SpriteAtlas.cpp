/*
 * Copies small pictures into main memory, gives each a place on a square page, and turns an id
 * into a page texture with normalised coordinates. Add tries the open pages, then repacks one,
 * then opens a new page; pixels without a page texture to go to wait in their entry until Region
 * builds it. Because pages are rebuilt from these copies, packing works without a display. A
 * repack moves pictures, so callers ask Region again instead of keeping an earlier result. Entries
 * name their page by index, and pages are never erased from the vector, so the indices stay valid.
 */
#include "engine/render/SpriteAtlas.h"

#include "engine/base/Log.h"
#include "engine/render/GraphicsInternal.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace engine {

SpriteAtlas& SpriteAtlas::Shared() {
    // Never destroyed: sprites held by other statics leave it at exit.
    static auto* atlas = new SpriteAtlas();
    return *atlas;
}

SpriteAtlas::SpriteAtlas(AtlasOptions options) : _options(options) {}

SpriteAtlas::~SpriteAtlas() = default;

// MaxSide gives 0 without a display, and then the option alone sets the limit.
int SpriteAtlas::MaxPageSide() const {
    int side = _options.maxPageSide;
    if (int display = TextureAccess::MaxSide(); display > 0)
        side = std::min(side, display);
    return side;
}

// The second test matters when the display's limit leaves less room than maxPictureSide plus
// padding needs.
bool SpriteAtlas::Takes(int width, int height) const {
    return width <= _options.maxPictureSide && height <= _options.maxPictureSide &&
           AtlasPacker(MaxPageSide(), _options.padding).Fits(width, height);
}

uint32_t SpriteAtlas::Add(const uint8_t* rgba, int width, int height, int pitch) {
    if (!rgba || !Takes(width, height))
        return 0;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // With width 10 and pitch 48, each row copies 40 bytes and skips the 8 of filler, so the
    // stored copy is always tight.
    const std::size_t stride = pitch > 0 ? static_cast<std::size_t>(pitch) : row;
    const uint32_t id = _nextId++;
    // The entry is filled before a place is sought, because Repack and Upload read its size and
    // pixels from here.
    Entry& e = _entries[id];
    e.width = width;
    e.height = height;
    e.rgba.resize(row * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(e.rgba.data() + row * static_cast<std::size_t>(y),
                    rgba + stride * static_cast<std::size_t>(y), row);
    for (std::size_t i = 0; i < _pages.size(); ++i) {
        Page& page = _pages[i];
        if (auto at = page.packer.Place(width, height)) {
            e.page = static_cast<int>(i);
            e.at = *at;
            page.entries.push_back(id);
            Upload(page, e);
            return id;
        }
    }
    // No page has a free place, so try to make room on an existing one; Repack sets the entry's
    // page and position itself.
    for (std::size_t i = 0; i < _pages.size(); ++i)
        if (Repack(_pages[i], static_cast<int>(i), id))
            return id;
    // Takes found that the picture fits at the page limit, so the doubling ends. An unusually
    // large picture can thus open a page bigger than firstPageSide.
    int side = std::min(_options.firstPageSide, MaxPageSide());
    while (!AtlasPacker(side, _options.padding).Fits(width, height))
        side *= 2;
    Page& page = _pages.emplace_back(Page{AtlasPacker(side, _options.padding), {}, false, nullptr, 0});
    e.page = static_cast<int>(_pages.size()) - 1;
    e.at = *page.packer.Place(width, height);
    page.entries.push_back(id);
    return id;
}

// Lays the page out afresh with one more picture. All places are found before anything is changed,
// so a false return leaves the page and its entries as they were.
bool SpriteAtlas::Repack(Page& page, int pageIndex, uint32_t adding) {
    const int max = MaxPageSide();
    // Without holes the same side has nothing to regain, so start at double: a full 512 page tries
    // 1024, while one with holes tries 512 first.
    int side = page.holes ? page.packer.Side() : page.packer.Side() * 2;
    if (side > max)
        return false;
    std::vector<uint32_t> ids = page.entries;
    ids.push_back(adding);
    // Tallest first packs shelves tightly; the id keeps the order stable.
    std::sort(ids.begin(), ids.end(), [&](uint32_t a, uint32_t b) {
        const Entry &ea = _entries[a], &eb = _entries[b];
        if (ea.height != eb.height)
            return ea.height > eb.height;
        if (ea.width != eb.width)
            return ea.width > eb.width;
        return a < b;
    });
    for (; side <= max; side *= 2) {
        AtlasPacker packer(side, _options.padding);
        std::vector<Vector2Int> places;
        for (uint32_t id : ids) {
            const Entry& e = _entries[id];
            auto at = packer.Place(e.width, e.height);
            if (!at)
                break;
            places.push_back(*at);
        }
        // Fewer places than ids means that a picture did not fit, so this side is dropped and the
        // next one tried.
        if (places.size() != ids.size())
            continue;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            Entry& e = _entries[ids[i]];
            e.page = pageIndex;
            e.at = places[i];
        }
        page.packer = packer;
        page.entries = std::move(ids);
        page.holes = false;
        // A new texture: quads already taken from the old one keep their picture.
        _retired.Keep(std::move(page.texture));
        return true;
    }
    return false;
}

void SpriteAtlas::Remove(uint32_t id) {
    auto it = _entries.find(id);
    if (it == _entries.end())
        return;
    // The page index is read from the entry, so this must come before the erase.
    Page& page = _pages[static_cast<std::size_t>(it->second.page)];
    _entries.erase(it);
    page.entries.erase(std::remove(page.entries.begin(), page.entries.end(), id), page.entries.end());
    // Its place stays unused (a quad of this frame may still point there)
    // until the page is packed again.
    page.holes = true;
    // No picture is left to move, so the page can start over at once with an empty packer. It
    // stays in the vector for later pictures, at no more than the first page side.
    if (page.entries.empty()) {
        _retired.Keep(std::move(page.texture));
        page.packer = AtlasPacker(std::min(_options.firstPageSide, page.packer.Side()), _options.padding);
        page.holes = false;
    }
}

// Makes the page texture on demand: after the page is opened, repacked or emptied, or when the
// display has changed. The upload then covers every picture on the page.
TextureRegion SpriteAtlas::Region(uint32_t id) {
    auto it = _entries.find(id);
    if (it == _entries.end() || !CurrentRenderer())
        return {nullptr, {0, 0, 0, 0}};
    const Entry& e = it->second;
    Page& page = _pages[static_cast<std::size_t>(e.page)];
    const int side = page.packer.Side();
    // Fits also compares the display, so a texture made for an earlier one is replaced here.
    if (!page.texture || !TextureAccess::Fits(*page.texture, side, side)) {
        // What lies outside the pictures' padding is never read: no need to clear it.
        _retired.Keep(std::move(page.texture));
        page.texture = TextureAccess::Blank(side, side);
        if (!page.texture && !_warned) {
            // Its sprites draw from textures of their own meanwhile.
            Log::Warning("A sprite atlas page of " + std::to_string(side) +
                         " pixels could not be made: " + SDL_GetError());
            _warned = true;
        }
        for (uint32_t other : page.entries)
            Upload(page, _entries[other]);
    }
    // Whole pixels over a power-of-two side: exact in float, so the software
    // renderer's blit reads exactly the picture's pixels.
    const float s = static_cast<float>(side);
    return {page.texture.get(),
            {static_cast<float>(e.at.x) / s, static_cast<float>(e.at.y) / s, static_cast<float>(e.width) / s,
             static_cast<float>(e.height) / s}};
}

// Expects the entry's position to be set already; the packer's padding leaves room for the copied
// edges around it.
void SpriteAtlas::Upload(Page& page, const Entry& e) {
    if (!page.texture || !TextureAccess::Fits(*page.texture, page.packer.Side(), page.packer.Side()))
        return; // the next Region uploads the whole page
    // The picture with its edge pixels copied outwards into the padding:
    // filtering at the edge then reads what a texture of its own clamps to.
    const int pad = _options.padding, w = e.width + 2 * pad, h = e.height + 2 * pad;
    _scratch.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        // With padding 2 and height 3, rows 0 to 6 read source rows 0, 0, 0, 1, 2, 2, 2.
        const int sy = std::clamp(y - pad, 0, e.height - 1);
        const uint8_t* row =
            e.rgba.data() + static_cast<std::size_t>(sy) * static_cast<std::size_t>(e.width) * 4;
        uint8_t* out = _scratch.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
        // Fills the left and right padding of this row from its first and last pixel.
        for (int x = 0; x < pad; ++x) {
            std::memcpy(out + static_cast<std::size_t>(x) * 4, row, 4);
            std::memcpy(out + static_cast<std::size_t>(pad + e.width + x) * 4,
                        row + static_cast<std::size_t>(e.width - 1) * 4, 4);
        }
        std::memcpy(out + static_cast<std::size_t>(pad) * 4, row, static_cast<std::size_t>(e.width) * 4);
    }
    TextureAccess::Update(*page.texture, e.at.x - pad, e.at.y - pad, w, h, _scratch.data());
}

// The pointer stays good until this id is removed. For an unknown id the two sizes are left
// untouched.
const std::vector<uint8_t>* SpriteAtlas::Pixels(uint32_t id, int* width, int* height) const {
    auto it = _entries.find(id);
    if (it == _entries.end())
        return nullptr;
    *width = it->second.width;
    *height = it->second.height;
    return &it->second.rgba;
}

int SpriteAtlas::PageOf(uint32_t id) const {
    auto it = _entries.find(id);
    return it == _entries.end() ? -1 : it->second.page;
}

} // namespace engine
