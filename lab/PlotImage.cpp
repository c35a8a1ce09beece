/*
 * Draws simple plots into an array of RGB pixels and writes them as a PNG with no image or
 * compression library. FillRect, Line and Text all end in Set, which drops pixels outside the
 * image, so a shape may cross the edges. SavePng puts the rows into a zlib stream of uncompressed
 * blocks and wraps that in PNG chunks, with the checksums both formats require.
 */
#include "lab/PlotImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>

namespace Clutchbound::Gameplay {

namespace {

// The CRC-32 that PNG chunks use, one table lookup per byte. Passing an earlier result as crc
// continues it over more data, since the closing inversion of one call is undone by the opening
// one of the next.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    // Built once, on the first call. Entry n is what byte n leaves after eight shifts, lowest bit
    // first.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Highest byte first, as PNG and the zlib checksum need it: 0x123 becomes 00 00 01 23.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The length counts the data alone while the CRC covers type and data, hence the joined body. type
// must have at least four characters.
void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    Put32(out, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    Put32(out, Crc32(body.data(), body.size()));
}

// Rows of 3 bits, top to bottom, for 0-9, A-Z (lower case drawn as upper
// case) and a little punctuation.
std::array<std::uint8_t, 5> Glyph(char c) {
    if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
    // In a row, 4 is the left pixel, 2 the middle and 1 the right. 'L' is four rows of 4, a bar on
    // the left, and a full row of 7.
    switch (c) {
    case 'A':
        return {2, 5, 7, 5, 5};
    case 'B':
        return {6, 5, 6, 5, 6};
    case 'C':
        return {3, 4, 4, 4, 3};
    case 'D':
        return {6, 5, 5, 5, 6};
    case 'E':
        return {7, 4, 6, 4, 7};
    case 'F':
        return {7, 4, 6, 4, 4};
    case 'G':
        return {3, 4, 5, 5, 3};
    case 'H':
        return {5, 5, 7, 5, 5};
    case 'I':
        return {7, 2, 2, 2, 7};
    case 'J':
        return {1, 1, 1, 5, 2};
    case 'K':
        return {5, 5, 6, 5, 5};
    case 'L':
        return {4, 4, 4, 4, 7};
    case 'M':
        return {5, 7, 7, 5, 5};
    case 'N':
        return {6, 5, 5, 5, 5};
    case 'O':
        return {2, 5, 5, 5, 2};
    case 'P':
        return {6, 5, 6, 4, 4};
    case 'Q':
        return {2, 5, 5, 6, 3};
    case 'R':
        return {6, 5, 6, 5, 5};
    case 'S':
        return {3, 4, 2, 1, 6};
    case 'T':
        return {7, 2, 2, 2, 2};
    case 'U':
        return {5, 5, 5, 5, 7};
    case 'V':
        return {5, 5, 5, 5, 2};
    case 'W':
        return {5, 5, 7, 7, 5};
    case 'X':
        return {5, 5, 2, 5, 5};
    case 'Y':
        return {5, 5, 2, 2, 2};
    case 'Z':
        return {7, 1, 2, 4, 7};
    case ':':
        return {0, 2, 0, 2, 0};
    case '%':
        return {5, 1, 2, 4, 5};
    case '(':
        return {1, 2, 2, 2, 1};
    case ')':
        return {4, 2, 2, 2, 4};
    case '/':
        return {1, 1, 2, 4, 4};
    case ',':
        return {0, 0, 0, 2, 4};
    case '+':
        return {0, 2, 7, 2, 0};
    case '=':
        return {0, 7, 0, 7, 0};
    case '<':
        return {1, 2, 4, 2, 1};
    case '>':
        return {4, 2, 1, 2, 4};
    case '0':
        return {7, 5, 5, 5, 7};
    case '1':
        return {2, 6, 2, 2, 7};
    case '2':
        return {7, 1, 7, 4, 7};
    case '3':
        return {7, 1, 7, 1, 7};
    case '4':
        return {5, 5, 7, 1, 1};
    case '5':
        return {7, 4, 7, 1, 7};
    case '6':
        return {7, 4, 7, 5, 7};
    case '7':
        return {7, 1, 1, 1, 1};
    case '8':
        return {7, 5, 7, 5, 7};
    case '9':
        return {7, 5, 7, 1, 7};
    case '.':
        return {0, 0, 0, 0, 2};
    case '-':
        return {0, 0, 7, 0, 0};
    // A space or an unknown character is blank, yet still takes its width in Text.
    default:
        return {0, 0, 0, 0, 0};
    }
}

} // namespace

// A size below 1 becomes 1, so there is at least one pixel. _pixels is sized from the other two
// members, so they must be declared before it in the class.
PlotImage::PlotImage(int width, int height, Rgb background)
    : _width(std::max(width, 1)), _height(std::max(height, 1)),
      _pixels(static_cast<std::size_t>(_width * _height), background) {}

// Pixels lie row by row from the top. Without the bounds test, an x past the right edge would land
// in the next row.
void PlotImage::Set(int x, int y, Rgb color) {
    if (x >= 0 && y >= 0 && x < _width && y < _height)
        _pixels[static_cast<std::size_t>(y * _width + x)] = color;
}

// Both corners are included and may come in either order: x from 2 to 0 fills three columns.
void PlotImage::FillRect(int x0, int y0, int x1, int y1, Rgb color) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
        for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
            Set(x, y, color);
}

// Stamps a square at each step along the longer axis, so no gaps appear. From (0, 0) to (4, 2)
// takes 4 steps and 5 stamps, both ends included.
void PlotImage::Line(float x0, float y0, float x1, float y1, Rgb color, int thickness) {
    const float length = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    // At least one step, so a line whose ends coincide does not divide by zero and draws a dot.
    const int steps = std::max(1, static_cast<int>(std::ceil(length)));
    const int half = thickness / 2;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
        const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
        // Thickness 3 covers x - 1 to x + 1; an even one leans to the upper left, 2 covering x - 1
        // and x.
        FillRect(x - half, y - half, x - half + thickness - 1, y - half + thickness - 1, color);
    }
}

// (x, y) is the top left corner of the first character. Each is 3 x 5 blocks of scale pixels; a
// line break does not start a new line.
void PlotImage::Text(int x, int y, const std::string& text, Rgb color, int scale) {
    for (char c : text) {
        const auto rows = Glyph(c);
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (rows[static_cast<std::size_t>(row)] & (4 >> col))
                    FillRect(x + col * scale, y + row * scale, x + (col + 1) * scale - 1,
                             y + (row + 1) * scale - 1, color);
        // Three columns and one blank one between characters.
        x += 4 * scale;
    }
}

bool PlotImage::SavePng(const std::string& path, std::string& error) const {
    // The image data: each row a filter byte 0 and its RGB bytes.
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(_height * (1 + 3 * _width)));
    for (int y = 0; y < _height; ++y) {
        // Filter type 0: the row's bytes stand as they are.
        raw.push_back(0);
        for (int x = 0; x < _width; ++x) {
            const Rgb p = At(x, y);
            raw.insert(raw.end(), {p.r, p.g, p.b});
        }
    }
    // A zlib stream of stored blocks of at most 65535 bytes.
    std::vector<std::uint8_t> z = {0x78, 0x01};
    // Adler-32 of the unpacked rows, without the block headers added below. 65521 is the largest
    // prime below 65536.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    // A block's length field has 16 bits, hence the limit. A 200 x 200 image has 200 * 601 =
    // 120200 bytes and gives blocks of 65535 and 54665.
    for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const std::size_t size = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + size >= raw.size();
        // The lowest bit marks the last block; the zero bits above it mean stored. Length and its
        // complement follow, low byte first, unlike the numbers from Put32.
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<std::uint8_t>(size & 0xFF));
        z.push_back(static_cast<std::uint8_t>(size >> 8));
        z.push_back(static_cast<std::uint8_t>(~size & 0xFF));
        z.push_back(static_cast<std::uint8_t>((~size >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                 raw.begin() + static_cast<std::ptrdiff_t>(at + size));
        if (last)
            break;
    }
    Put32(z, (b << 16) | a);

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    Put32(header, static_cast<std::uint32_t>(_width));
    Put32(header, static_cast<std::uint32_t>(_height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A failed open leaves the stream in error and makes the write do nothing, so this one test
    // covers the open too. error is left untouched on success.
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace Clutchbound::Gameplay
