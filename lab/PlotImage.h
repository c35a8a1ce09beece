#pragma once
// A small RGB raster for the balance report's chart: lines, boxes, text in
// a 3 x 5 pixel font (digits, letters, a little punctuation), written as a PNG (stored, not compressed: the
// chart is small and the writer stays a page long).
#include <cstdint>
#include <string>
#include <vector>

namespace Clutchbound::Gameplay {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

class PlotImage {
public:
    PlotImage(int width, int height, Rgb background);
    int Width() const { return _width; }
    int Height() const { return _height; }
    Rgb At(int x, int y) const { return _pixels[static_cast<std::size_t>(y * _width + x)]; }

    // Pixels outside the image are left out.
    void Set(int x, int y, Rgb color);
    void FillRect(int x0, int y0, int x1, int y1, Rgb color);
    void Line(float x0, float y0, float x1, float y1, Rgb color, int thickness = 1);
    // Digits, letters (as capitals) and . - : % ( ) / , + = < > at scale
    // pixels per font pixel, top-left at (x, y); other characters as spaces.
    void Text(int x, int y, const std::string& text, Rgb color, int scale = 3);

    bool SavePng(const std::string& path, std::string& error) const;

private:
    int _width, _height;
    std::vector<Rgb> _pixels;
};

} // namespace Clutchbound::Gameplay
