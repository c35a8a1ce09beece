#include "engine/render/Display.h"

#include "engine/base/Log.h"
#include "engine/render/GraphicsInternal.h"
#include "engine/render/Screen.h"

#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace engine {

static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(DrawVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawVertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {
std::vector<Display*>& Open() {
    static std::vector<Display*> open;
    return open;
}
uint64_t g_nextId = 1;

SDL_Window* Win(void* p) {
    return static_cast<SDL_Window*>(p);
}
SDL_Renderer* Ren(void* p) {
    return static_cast<SDL_Renderer*>(p);
}

int SoftwareDriverIndex() {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcmp(info.name, "software") == 0)
            return i;
    }
    return -1;
}

// SDL's software rasteriser multiplies a triangle's area (in half pixels) by
// its texel coordinates in 32-bit ints, so a textured quad of about 800 x 800
// pixels or more comes out garbled or reads outside its texture. Such
// triangles are cut into n x n equal parts that keep that product below half
// the int range; both halves of a quad get the same cut, so the vertices on
// their shared edge match.
int SoftwareCuts(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int texels) {
    constexpr double kLimit = 2147483647.0 / 2;
    double area2 = std::abs((b.position.x - a.position.x) * (c.position.y - a.position.y) -
                            (c.position.x - a.position.x) * (b.position.y - a.position.y));
    double product = area2 * 4 * texels;
    return product < kLimit ? 1 : static_cast<int>(std::ceil(std::sqrt(product / kLimit)));
}

// The point p/n of the way along a->b and q/n along a->c.
SDL_Vertex Between(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int p, int q, int n) {
    float s = static_cast<float>(p) / static_cast<float>(n),
          t = static_cast<float>(q) / static_cast<float>(n);
    // A point on the edge b-c is mixed from b and c alone, as the same point
    // on an edge of the neighbouring triangle is, so the two match to the bit.
    bool onBc = p + q == n;
    auto mix = [&](float va, float vb, float vc) {
        return onBc ? vb + (vc - vb) * t : va + (vb - va) * s + (vc - va) * t;
    };
    auto byte = [&](Uint8 va, Uint8 vb, Uint8 vc) {
        return static_cast<Uint8>(std::lround(std::clamp(mix(va, vb, vc), 0.0f, 255.0f)));
    };
    SDL_Vertex v;
    v.position = {mix(a.position.x, b.position.x, c.position.x),
                  mix(a.position.y, b.position.y, c.position.y)};
    v.color = {byte(a.color.r, b.color.r, c.color.r), byte(a.color.g, b.color.g, c.color.g),
               byte(a.color.b, b.color.b, c.color.b), byte(a.color.a, b.color.a, c.color.a)};
    // SDL refuses the whole call for a coordinate outside 0..1, and a cut
    // that is not a power of two lands a hair below 0 on the texture's edge.
    auto uv = [&](float va, float vb, float vc) { return std::clamp(mix(va, vb, vc), 0.0f, 1.0f); };
    v.tex_coord = {uv(a.tex_coord.x, b.tex_coord.x, c.tex_coord.x),
                   uv(a.tex_coord.y, b.tex_coord.y, c.tex_coord.y)};
    return v;
}

bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && a.color.r == b.color.r &&
           a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a &&
           a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y;
}

// Whether the triangles at i and i + 3 make a rectangle SDL's software
// renderer draws as one blit (which has no size limit): they share two
// vertices, all four corners have one colour, and the corners sit on two
// xs and two ys. A rectangle cut into parts would come out as blits and
// triangles side by side, which leave a seam between them.
bool SoftwareBlits(const SDL_Vertex* vertices, const int* indices, int i, int count) {
    if (i + 5 >= count)
        return false;
    const SDL_Vertex* t[6];
    for (int k = 0; k < 6; ++k)
        t[k] = &vertices[indices[i + k]];
    int shared = 0;
    for (int k = 3; k < 6; ++k)
        shared += SameVertex(*t[k], *t[0]) || SameVertex(*t[k], *t[1]) || SameVertex(*t[k], *t[2]);
    if (shared != 2)
        return false;
    const SDL_FPoint corner = t[0]->position;
    const SDL_Color colour = t[0]->color;
    float otherX = corner.x, otherY = corner.y;
    for (const SDL_Vertex* v : t) {
        if (v->color.r != colour.r || v->color.g != colour.g || v->color.b != colour.b ||
            v->color.a != colour.a)
            return false;
        if (v->position.x != corner.x)
            otherX = v->position.x;
        if (v->position.y != corner.y)
            otherY = v->position.y;
    }
    for (const SDL_Vertex* v : t)
        if ((v->position.x != corner.x && v->position.x != otherX) ||
            (v->position.y != corner.y && v->position.y != otherY))
            return false;
    return otherX != corner.x && otherY != corner.y;
}

// The batch's triangles as a plain list with the oversized ones cut; empty
// when none needs cutting.
// Into out (cleared; its storage is kept), or false when nothing needs cutting.
bool CutForSoftware(const SDL_Vertex* vertices, const int* indices, int count, int texels,
                    std::vector<SDL_Vertex>& out) {
    out.clear();
    auto cuts = [&](int i) {
        return SoftwareCuts(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]], texels);
    };
    bool any = false;
    for (int i = 0; i + 2 < count && !any; i += 3) {
        if (SoftwareBlits(vertices, indices, i, count))
            i += 3; // with its partner
        else
            any = cuts(i) > 1;
    }
    if (!any)
        return false;
    for (int i = 0; i + 2 < count; i += 3) {
        if (SoftwareBlits(vertices, indices, i, count)) {
            for (int k = 0; k < 6; ++k)
                out.push_back(vertices[indices[i + k]]);
            i += 3;
            continue;
        }
        const SDL_Vertex &a = vertices[indices[i]], &b = vertices[indices[i + 1]],
                         &c = vertices[indices[i + 2]];
        int n = cuts(i);
        auto at = [&](int p, int q) { return Between(a, b, c, p, q, n); };
        for (int p = 0; p < n; ++p)
            for (int q = 0; p + q < n; ++q) {
                out.insert(out.end(), {at(p, q), at(p + 1, q), at(p, q + 1)});
                if (p + q + 1 < n)
                    out.insert(out.end(), {at(p + 1, q), at(p + 1, q + 1), at(p, q + 1)});
            }
    }
    return true;
}
} // namespace

std::array<uint8_t, 4> Pixels::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return {};
    std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

std::optional<Pixels> Pixels::LoadPng(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    SDL_Surface* surface = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(loaded);
    if (!surface) {
        Log::Warning("Cannot read the picture " + path + ": " + SDL_GetError());
        return std::nullopt;
    }
    Pixels p;
    p.width = surface->w;
    p.height = surface->h;
    p.rgba.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4);
    for (int y = 0; y < p.height; ++y)
        std::memcpy(p.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) * 4,
                    static_cast<uint8_t*>(surface->pixels) +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->pitch),
                    static_cast<std::size_t>(p.width) * 4);
    SDL_FreeSurface(surface);
    return p;
}

SDL_Renderer* CurrentRenderer() {
    Display* d = Display::Current();
    return d ? Ren(d->NativeRenderer()) : nullptr;
}
uint64_t CurrentDisplayId() {
    Display* d = Display::Current();
    return d ? d->Id() : 0;
}

Display* Display::Current() {
    auto& open = Open();
    return open.empty() ? nullptr : open.back();
}

void Display::MakeCurrent() {
    // Untextured triangles blend by the draw blend mode; textures carry their own.
    SDL_SetRenderDrawBlendMode(Ren(_renderer), SDL_BLENDMODE_BLEND);
    _id = g_nextId++;
    Open().push_back(this);
    Refresh();
}

std::unique_ptr<Display> Display::OpenWindow(const DisplayOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Cannot start video: ") + SDL_GetError());
        return nullptr;
    }
    // The environment (SDL_RENDER_DRIVER) still wins over this default.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "opengl", SDL_HINT_DEFAULT);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Naming a driver turns SDL's command batching off unless asked for.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_BATCHING, "1", SDL_HINT_DEFAULT);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window) {
        Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_Renderer* renderer = nullptr;
    Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (!options.software)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!renderer) {
        if (!options.software)
            Log::Warning(std::string("No accelerated renderer (") + SDL_GetError() +
                         "); drawing in software.");
        renderer = SDL_CreateRenderer(window, SoftwareDriverIndex(), SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        Log::Error(std::string("Cannot create a renderer: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<Display> d(new Display());
    d->_window = window;
    d->_renderer = renderer;
    SDL_RendererInfo info;
    d->_accelerated =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &ddpi, nullptr, nullptr) == 0)
        Screen::SetDpi(ddpi);
    d->MakeCurrent();
    return d;
}

std::unique_ptr<Display> Display::OpenOffscreen(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Log::Error(std::string("Cannot create an offscreen surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Log::Error(std::string("Cannot create an offscreen renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    std::unique_ptr<Display> d(new Display());
    d->_surface = surface;
    d->_renderer = renderer;
    d->MakeCurrent();
    return d;
}

Display::~Display() {
    auto& open = Open();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
    TextureAccess::ReleaseDisplay(_id);
    if (_renderer)
        SDL_DestroyRenderer(Ren(_renderer));
    if (_surface)
        SDL_FreeSurface(static_cast<SDL_Surface*>(_surface));
    if (_window) {
        SDL_DestroyWindow(Win(_window));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (Display* now = Current())
        now->Refresh();
}

std::string Display::RendererName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(Ren(_renderer), &info) != 0)
        return {};
    return info.name;
}

uint32_t Display::WindowId() const {
    return _window ? SDL_GetWindowID(Win(_window)) : 0;
}

Vector2Int Display::PixelSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(Ren(_renderer), &w, &h);
    return {w, h};
}

float Display::PixelScale() const {
    if (!_window)
        return 1;
    int w = 0, h = 0;
    SDL_GetWindowSize(Win(_window), &w, &h);
    return w > 0 ? static_cast<float>(PixelSize().x) / static_cast<float>(w) : 1.0f;
}

void Display::Refresh() {
    if (Current() != this)
        return;
    _needsRedraw = true;
    Vector2Int size = PixelSize();
    Screen::SetSize(size.x, size.y);
}

void Display::Clear(Color color) {
    auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    SDL_SetRenderDrawColor(Ren(_renderer), byte(color.r), byte(color.g), byte(color.b), byte(color.a));
    SDL_RenderClear(Ren(_renderer));
    _drawCalls = 0;
}

void Display::Submit(const DrawList& list) {
    const std::vector<DrawVertex>* source = &list.Vertices();
    if (!_accelerated) {
        // SDL's software renderer blits a rectangle with its x and its width
        // each cut to whole pixels, which can leave a column of background
        // between neighbouring rectangles; corners on whole pixels make every
        // edge exact. (A reused list: no allocation a frame.)
        // assign alone would grow to the exact size, again at every new largest frame.
        if (_snapped.capacity() < source->size())
            _snapped.reserve(std::max(source->size(), 2 * _snapped.capacity()));
        _snapped.assign(source->begin(), source->end());
        for (DrawVertex& v : _snapped) {
            v.x = std::round(v.x);
            v.y = std::round(v.y);
        }
        source = &_snapped;
    }
    const auto& vertices = *source;
    const auto& indices = list.Indices();
    auto* sdlVertices = reinterpret_cast<const SDL_Vertex*>(vertices.data());
    bool clipped = false;
    Rect clip;
    for (const DrawList::Batch& batch : list.Batches()) {
        if (batch.indexCount == 0)
            continue;
        if (batch.clipped != clipped || (batch.clipped && !(batch.clip == clip))) {
            clipped = batch.clipped;
            clip = batch.clip;
            if (clipped) {
                const SDL_Rect r{static_cast<int>(std::lround(clip.x)), static_cast<int>(std::lround(clip.y)),
                                 static_cast<int>(std::lround(clip.width)),
                                 static_cast<int>(std::lround(clip.height))};
                SDL_RenderSetClipRect(Ren(_renderer), &r);
            } else {
                SDL_RenderSetClipRect(Ren(_renderer), nullptr);
            }
        }
        if (!_accelerated && batch.texture) {
            static std::vector<SDL_Vertex> cut; // reused: the frame's drawing is on one thread
            if (CutForSoftware(sdlVertices, indices.data() + batch.firstIndex, batch.indexCount,
                               std::max(batch.texture->Width(), batch.texture->Height()), cut)) {
                SDL_RenderGeometry(Ren(_renderer), TextureAccess::Native(batch.texture), cut.data(),
                                   static_cast<int>(cut.size()), nullptr, 0);
                ++_drawCalls;
                continue;
            }
        }
        SDL_RenderGeometry(Ren(_renderer), TextureAccess::Native(batch.texture), sdlVertices,
                           static_cast<int>(vertices.size()), indices.data() + batch.firstIndex,
                           batch.indexCount);
        ++_drawCalls;
    }
    if (clipped)
        SDL_RenderSetClipRect(Ren(_renderer), nullptr);
}

void Display::Present() {
    SDL_RenderPresent(Ren(_renderer));
    _needsRedraw = false;
}

std::vector<uint8_t> Display::ReadPixels() const {
    Vector2Int size = PixelSize();
    std::vector<uint8_t> pixels(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
    if (SDL_RenderReadPixels(Ren(_renderer), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), size.x * 4) != 0)
        Log::Error(std::string("Cannot read the frame back: ") + SDL_GetError());
    return pixels;
}

std::array<uint8_t, 4> Display::ReadPixel(int x, int y) const {
    std::array<uint8_t, 4> rgba{};
    SDL_Rect one{x, y, 1, 1};
    SDL_RenderReadPixels(Ren(_renderer), &one, SDL_PIXELFORMAT_RGBA32, rgba.data(), 4);
    return rgba;
}

bool Display::SavePng(const std::string& path) const {
    Vector2Int size = PixelSize();
    std::vector<uint8_t> pixels = ReadPixels();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size.x, size.y, 32, size.x * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    bool ok = surface && IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok)
        Log::Error("Cannot write the screenshot " + path + ": " + SDL_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

} // namespace engine
