/*
 * Opens TrueType faces through SDL_ttf, caches them by asset root and name, and turns text into a
 * texture in two steps. LayOut breaks the text into lines and measures them; Render draws such a
 * layout into one white surface whose alpha is the glyph coverage. Both steps share one face per
 * font, whose size is changed on demand by Face, so each asks for its size before using the face.
 * Render must be given the pixelSize that the layout was made with, or the stored widths and line
 * skip no longer fit the glyphs.
 */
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

// Empty text and a failed measurement both count as zero width.
int TextWidth(TTF_Font* face, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(face, s.c_str(), &w, &h) != 0)
        return 0;
    return w;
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
    // A cached font can live until program exit, when SDL_ttf may already be shut down and the
    // face must not be closed any more.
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

FontAsset::Layout FontAsset::LayOut(const std::string& text, int pixelSize, int wrapWidth) const {
    auto* face = static_cast<TTF_Font*>(Face(pixelSize));
    Layout layout;
    layout.lineSkip = TTF_FontLineSkip(face);
    std::size_t start = 0;
    // The <= lets an empty last paragraph through: "a\n" gives two lines, "a" and a blank one, and
    // empty text gives one blank line.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string paragraph =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Greedy wrap by words. A word wider than the width (a file path) may
        // also break before each '/'; a piece still too wide gets a line of its own.
        struct Token {
            std::string text;
            bool spaceBefore;
        };
        std::vector<Token> tokens;
        for (std::size_t i = 0; i < paragraph.size();) {
            std::size_t space = paragraph.find(' ', i);
            std::string word =
                paragraph.substr(i, space == std::string::npos ? std::string::npos : space - i);
            if (wrapWidth > 0 && word.find('/', 1) != std::string::npos &&
                TextWidth(face, word) > wrapWidth) {
                // Each piece keeps its leading '/', and only the first has a space before it:
                // "/data/logs/a.txt" becomes "/data", "/logs" and "/a.txt", which join up again
                // without gaps.
                for (std::size_t p = 0; p < word.size();) {
                    std::size_t next = word.find('/', p + 1);
                    tokens.push_back(
                        {word.substr(p, next == std::string::npos ? std::string::npos : next - p), p == 0});
                    p = next == std::string::npos ? word.size() : next;
                }
            } else {
                tokens.push_back({word, true});
            }
            if (space == std::string::npos)
                break;
            i = space + 1;
        }
        std::string line;
        auto flush = [&] {
            layout.lines.push_back(line);
            line.clear();
        };
        for (const Token& token : tokens) {
            std::string candidate =
                line.empty() ? token.text : line + (token.spaceBefore ? " " : "") + token.text;
            // A token is taken unmeasured when the line is empty; otherwise one that is too wide
            // would first push out a blank line.
            if (wrapWidth > 0 && !line.empty() && TextWidth(face, candidate) > wrapWidth) {
                flush();
                line = token.text;
            } else {
                line = candidate;
            }
        }
        // Also emits the blank line of an empty paragraph, which has no tokens.
        flush();
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // Widths are added in line order, so widths[i] belongs to lines[i]. Only a single unbreakable
    // token can still exceed the wrap width here.
    for (auto& l : layout.lines) {
        int w = TextWidth(face, l);
        layout.widths.push_back(w);
        layout.width = std::max(layout.width, w);
        if (wrapWidth > 0 && w > wrapWidth)
            layout.overflows = true;
    }
    layout.height = static_cast<int>(layout.lines.size()) * layout.lineSkip;
    return layout;
}

std::unique_ptr<Texture> FontAsset::Render(const Layout& layout, int pixelSize, int horizontalAlign) const {
    if (layout.width <= 0 || layout.height <= 0)
        return nullptr;
    // Sets the size again, as other text may have used the face since the layout was made.
    auto* face = static_cast<TTF_Font*>(Face(pixelSize));
    SDL_Surface* block =
        SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!block)
        return nullptr;
    // Transparent white, not black, so that filtering at glyph edges blends in no dark colour.
    SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 255, 255, 255, 0));
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        if (layout.lines[i].empty())
            continue;
        SDL_Surface* line =
            TTF_RenderUTF8_Blended(face, layout.lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (!line)
            continue;
        SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE); // copy coverage as alpha, no dark fringe
        // With a layout 200 wide and a line of 140 the slack is 60: the line starts at 0, 30 or 60
        // for left, centre or right.
        int slack = layout.width - layout.widths[i];
        SDL_Rect to{horizontalAlign == 0   ? 0
                    : horizontalAlign == 1 ? slack / 2
                                           : slack,
                    static_cast<int>(i) * layout.lineSkip, line->w, std::min(line->h, layout.lineSkip)};
        // Cropped to the line skip, since an unblended copy would overwrite the row of the next
        // line.
        SDL_Rect from{0, 0, line->w, to.h};
        SDL_BlitSurface(line, &from, block, &to);
        SDL_FreeSurface(line);
    }
    auto texture = TextureAccess::FromSurface(block);
    SDL_FreeSurface(block);
    return texture;
}

} // namespace engine
