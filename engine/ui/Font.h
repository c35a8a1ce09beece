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

    struct Layout {
        std::vector<std::string> lines;
        std::vector<int> widths; // pixels, per line
        int width = 0;           // the widest line
        int height = 0;          // lines x line skip
        int lineSkip = 0;
        bool overflows = false; // a single word is wider than the wrap width
    };
    // Lays text out at pixelSize, wrapping at wrapWidth pixels (0: only at
    // line breaks).
    Layout LayOut(const std::string& text, int pixelSize, int wrapWidth) const;
    // Renders a layout; lines aligned left (0), centred (1) or right (2).
    std::unique_ptr<Texture> Render(const Layout& layout, int pixelSize, int horizontalAlign) const;

private:
    FontAsset() = default;
    void* Face(int pixelSize) const; // TTF_Font set to pixelSize

    std::string _name;
    void* _face = nullptr; // TTF_Font
    mutable int _faceSize = 0;
};

} // namespace engine
