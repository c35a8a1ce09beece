#pragma once
// Where frames go: a window with its renderer, or an offscreen software
// renderer drawing into memory (tests, --screenshot in headless runs). The
// display opened last is current; textures, sprites and text rasterise for
// it, and Screen follows its pixel size.
#include "engine/base/Vector.h"
#include "engine/render/DrawList.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// An RGBA picture in memory, top row first: a frame read back or a PNG read in.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // Column x, row y from the top; zeros outside.
    std::array<uint8_t, 4> At(int x, int y) const;
    // Null (after a warning) when the file is missing or not a picture.
    static std::optional<Pixels> LoadPng(const std::string& path);
};

struct DisplayOptions {
    int width = 540; // window size in points; the pixel size is larger on high-DPI screens
    int height = 960;
    std::string title = "Clutchbound";
    bool software = false; // SDL's software renderer instead of the accelerated one
    bool hidden = false;
    bool vsync = false;
};

class Display {
public:
    // A resizable, high-DPI aware window. The renderer is accelerated
    // (OpenGL unless SDL_RENDER_DRIVER says otherwise), with SDL's software
    // renderer as the fallback. Null, after an error line, when no window
    // can be opened.
    static std::unique_ptr<Display> OpenWindow(const DisplayOptions& options);
    // A software renderer into a memory surface; needs no video driver.
    static std::unique_ptr<Display> OpenOffscreen(int width, int height);
    // The display opened last and still open, or null.
    static Display* Current();

    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    uint64_t Id() const { return _id; }
    bool IsWindow() const { return _window != nullptr; }
    bool IsAccelerated() const { return _accelerated; }
    std::string RendererName() const;
    // The SDL window id, for routing window events; 0 offscreen.
    uint32_t WindowId() const;

    Vector2Int PixelSize() const;
    // Renderer pixels per window point (2 on a doubled high-DPI screen).
    float PixelScale() const;
    // Re-reads the output size after the window changed; updates Screen.
    void Refresh();

    void Clear(Color color);
    // Draws every batch of the list, one SDL_RenderGeometry call per batch.
    void Submit(const DrawList& list);
    void Present();
    // Whether the window may no longer show the last frame presented: none
    // was yet, the window changed size or was uncovered. Present clears it.
    bool NeedsRedraw() const { return _needsRedraw; }
    void SetNeedsRedraw() { _needsRedraw = true; }
    int DrawCallsSinceClear() const { return _drawCalls; }
    // The SDL_Renderer, for engine code that draws directly.
    void* NativeRenderer() const { return _renderer; }

    // The current frame as RGBA bytes, top row first.
    std::vector<uint8_t> ReadPixels() const;
    // One pixel (column x, row y from the top) as RGBA; reading it also waits
    // for the frame's drawing to finish.
    std::array<uint8_t, 4> ReadPixel(int x, int y) const;
    // Writes the current frame as a PNG; false (after an error line) on failure.
    bool SavePng(const std::string& path) const;

private:
    Display() = default;
    void MakeCurrent();

    void* _window = nullptr;   // SDL_Window
    void* _renderer = nullptr; // SDL_Renderer
    void* _surface = nullptr;  // SDL_Surface of an offscreen display
    bool _accelerated = false;
    uint64_t _id = 0;
    int _drawCalls = 0;
    bool _needsRedraw = true;
    std::vector<DrawVertex> _snapped; // the software renderer's vertices, on whole pixels
};

} // namespace engine
