#include "engine/ui/Font.h"

#include "engine/base/Log.h"
#include "engine/content/AssetCache.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/Paths.h"
#include "engine/render/GraphicsInternal.h"
#include "engine/render/Texture.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <map>
#include <vector>

namespace engine {

namespace {
// Only the size a face starts with; Face changes it to whatever a caller needs.
constexpr int kOpenSize = 32;

AssetCache<FontAsset>& Cache() {
    static AssetCache<FontAsset> cache;
    return cache;
}
} // namespace

std::shared_ptr<FontAsset> FontAsset::Load(const std::string& name) {
    auto& cache = Cache();
    // A cached null is a hit too: a font that failed once is neither tried nor warned about again.
    if (const auto* known = cache.Find(Paths::AssetRoot(), name))
        return *known;
    std::shared_ptr<FontAsset> font;
    // A failed start is only logged here; the face then fails to open and the null font takes the
    // normal failure path below.
    if (!TTF_WasInit() && TTF_Init() != 0)
        Log::Error(std::string("Cannot start the font renderer: ") + TTF_GetError());
    std::string path = AssetDatabase::PathOf(AssetKind::Font, name);
    if (!path.empty()) {
        if (TTF_Font* face = TTF_OpenFont(path.c_str(), kOpenSize)) {
            font.reset(new FontAsset());
            font->_name = name;
            font->_face = face;
            font->_faceSize = kOpenSize;
        }
    }
    if (!font)
        Log::Warning("Font \"" + name + "\" could not be loaded.");
    cache.Put(Paths::AssetRoot(), name, font);
    return font;
}

std::shared_ptr<FontAsset> FontAsset::Default() {
    return Load("DejaVuSans");
}

FontAsset::~FontAsset() {
    SDL_FreeSurface(static_cast<SDL_Surface*>(_canvas));
    if (_face && TTF_WasInit())
        TTF_CloseFont(static_cast<TTF_Font*>(_face));
}

// The size is state of the shared face, so the returned pointer is at pixelSize only until the
// next call with another size.
void* FontAsset::Face(int pixelSize) const {
    pixelSize = std::max(pixelSize, 1);
    if (pixelSize != _faceSize) {
        TTF_SetFontSize(static_cast<TTF_Font*>(_face), pixelSize);
        _faceSize = pixelSize;
    }
    return _face;
}

int FontAsset::Width(const std::string& text, std::size_t start, std::size_t length) const {
    if (length == 0)
        return 0;
    _measured.assign(text, start, length);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(static_cast<TTF_Font*>(_face), _measured.c_str(), &w, &h) != 0)
        return 0;
    return w;
}

FontAsset::Layout FontAsset::LayOut(const std::string& text, int pixelSize, int wrapWidth) const {
    Layout layout;
    LayOut(text, pixelSize, wrapWidth, layout);
    return layout;
}

void FontAsset::LayOut(const std::string& text, int pixelSize, int wrapWidth, Layout& layout) const {
    auto* face = static_cast<TTF_Font*>(Face(pixelSize));
    layout.lines.clear();
    layout.width = 0;
    layout.overflows = false;
    layout.lineSkip = TTF_FontLineSkip(face);
    // Lines are ranges of the text: words are split at single spaces, so a
    // line of several words is the text between its first and last word.
    std::size_t lineStart = 0, lineEnd = 0; // the line under way; empty when equal
    auto flush = [&] {
        int w = Width(text, lineStart, lineEnd - lineStart);
        layout.lines.push_back({lineStart, lineEnd - lineStart, w});
        layout.width = std::max(layout.width, w);
        if (wrapWidth > 0 && w > wrapWidth)
            layout.overflows = true;
        lineStart = lineEnd;
    };
    // Greedy wrap by words: a piece goes on the line unless the line is
    // non-empty and would grow wider than the width.
    auto place = [&](std::size_t start, std::size_t end) {
        if (lineEnd > lineStart && wrapWidth > 0 && Width(text, lineStart, end - lineStart) > wrapWidth) {
            flush();
            lineStart = start;
        } else if (lineEnd == lineStart) {
            lineStart = start;
        }
        lineEnd = end;
    };
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        lineStart = lineEnd = start;
        for (std::size_t i = start; i < end;) {
            std::size_t wordEnd = std::min(text.find(' ', i), end);
            // A word wider than the width (a file path) may also break before
            // each '/'; a piece still too wide gets a line of its own.
            std::size_t slash = text.find('/', i + 1);
            if (wrapWidth > 0 && slash < wordEnd && Width(text, i, wordEnd - i) > wrapWidth) {
                for (std::size_t p = i; p < wordEnd;) {
                    std::size_t next = std::min(text.find('/', p + 1), wordEnd);
                    place(p, next);
                    p = next;
                }
            } else {
                place(i, wordEnd);
            }
            if (wordEnd == end)
                break;
            i = wordEnd + 1;
        }
        flush();
        if (end == text.size())
            break;
        start = end + 1;
    }
    layout.height = static_cast<int>(layout.lines.size()) * layout.lineSkip;
}

bool FontAsset::Render(const std::string& text, const Layout& layout, int pixelSize, int horizontalAlign,
                       std::unique_ptr<Texture>& texture) const {
    if (layout.width <= 0 || layout.height <= 0) {
        texture.reset();
        return false;
    }
    auto* face = static_cast<TTF_Font*>(Face(pixelSize));
    if (!texture || !TextureAccess::Fits(*texture, layout.width, layout.height)) {
        // Room to grow, so that a count going up or a size tween does not
        // need a new texture every frame.
        auto roomy = [](int n) { return (n + n / 4 + 31) / 32 * 32; };
        texture = TextureAccess::Blank(roomy(layout.width), roomy(layout.height));
        if (!texture)
            return false;
    }
    auto* canvas = static_cast<SDL_Surface*>(_canvas);
    if (!canvas || canvas->w < texture->Width() || canvas->h < texture->Height()) {
        int w = std::max(texture->Width(), canvas ? canvas->w : 0);
        int h = std::max(texture->Height(), canvas ? canvas->h : 0);
        SDL_FreeSurface(canvas);
        canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        _canvas = canvas;
        if (!canvas) {
            texture.reset();
            return false;
        }
    }
    // The whole texture is written, so that what an earlier, longer text
    // left there never shows at the edges.
    SDL_Rect whole{0, 0, texture->Width(), texture->Height()};
    SDL_FillRect(canvas, &whole, SDL_MapRGBA(canvas->format, 255, 255, 255, 0));
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const Line& l = layout.lines[i];
        if (l.length == 0)
            continue;
        _measured.assign(text, l.start, l.length);
        SDL_Surface* line = TTF_RenderUTF8_Blended(face, _measured.c_str(), SDL_Color{255, 255, 255, 255});
        if (!line)
            continue;
        SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE); // copy coverage as alpha, no dark fringe
        int slack = layout.width - l.width;
        SDL_Rect to{horizontalAlign == 0   ? 0
                    : horizontalAlign == 1 ? slack / 2
                                           : slack,
                    static_cast<int>(i) * layout.lineSkip, line->w, std::min(line->h, layout.lineSkip)};
        to.w = std::min(to.w, layout.width - to.x);
        SDL_Rect from{0, 0, to.w, to.h};
        SDL_BlitSurface(line, &from, canvas, &to);
        SDL_FreeSurface(line);
    }
    TextureAccess::Update(*texture, canvas);
    return true;
}

} // namespace engine
