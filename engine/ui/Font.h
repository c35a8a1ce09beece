#pragma once
// A TrueType font from assets/fonts ("DejaVuSans" is fonts/DejaVuSans.ttf),
// and the text layout every text component shares: greedy word wrap to a
// width, lines of the font's line skip, rendered white so that the vertex
// colour gives the text its colour.
#include "engine/base/Vector.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture;

class FontAsset {
public:
    // Cached by name; null (after one warning per name) when missing.
    static std::shared_ptr<FontAsset> Load(const std::string& name);
    // The font every text uses when none is set: "DejaVuSans".
    static std::shared_ptr<FontAsset> Default();

    ~FontAsset();
    FontAsset(const FontAsset&) = delete;
    FontAsset& operator=(const FontAsset&) = delete;
    const std::string& Name() const { return _name; }

    struct Line {
        std::size_t start = 0, length = 0; // a range of the laid-out text
        int width = 0;                     // pixels
    };
    struct Layout {
        std::vector<Line> lines;
        int width = 0;  // the widest line
        int height = 0; // lines x line skip
        int lineSkip = 0;
        bool overflows = false; // a single word is wider than the wrap width
    };
    // Lays text out at pixelSize, wrapping at wrapWidth pixels (0: only at
    // line breaks), into out, whose storage is reused: laying out again
    // allocates nothing once out has held as many lines.
    void LayOut(const std::string& text, int pixelSize, int wrapWidth, Layout& out) const;
    Layout LayOut(const std::string& text, int pixelSize, int wrapWidth) const;
    // Renders text laid out as layout, lines aligned left (0), centred (1) or
    // right (2), into the top-left corner of texture, which is remade only
    // when it is missing, of another display or too small (and then with room
    // to grow), so that a text that keeps changing reuses one texture.
    // Returns false, leaving texture empty, when there is nothing to draw.
    bool Render(const std::string& text, const Layout& layout, int pixelSize, int horizontalAlign,
                std::unique_ptr<Texture>& texture) const;

private:
    FontAsset() = default;
    void* Face(int pixelSize) const; // TTF_Font set to pixelSize

    int Width(const std::string& text, std::size_t start, std::size_t length) const;

    std::string _name;
    void* _face = nullptr; // TTF_Font
    mutable int _faceSize = 0;
    mutable std::string _measured;   // the piece being measured, NUL-terminated for the renderer
    mutable void* _canvas = nullptr; // SDL_Surface the lines are drawn on, grown as needed
};

} // namespace engine
