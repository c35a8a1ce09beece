#pragma once
// Draws a frame of the current engine: the world through the main camera
// (renderables sorted by sorting layer, order in layer, then creation), then
// the UI canvases on top. Installed as the engine's Draw hook by the app, by
// tests and by the benchmark.
#include "engine/base/Vector.h"
#include "engine/render/DrawList.h"

#include <cstddef>

namespace engine {

class Display;
class Engine;

class Renderer {
public:
    struct Stats {
        std::size_t renderables = 0; // drawn this frame
        std::size_t batches = 0;     // draw calls
        std::size_t vertices = 0;
    };

    // Fills list with the frame for a target of pixelSize. Without a main
    // camera only the UI is drawn.
    static void BuildFrame(DrawList& list, Vector2Int pixelSize);
    // Clears to the main camera's background, builds and submits the frame
    // (present is the caller's, so a test can read the pixels first).
    static Stats RenderFrame(Display& display);
    // Builds the frame and draws it only when it differs from the frame last
    // drawn here into display, or the display needs a redraw; returns whether
    // it drew (and so whether there is anything new to present). The game
    // loop draws through this: an unchanged frame costs no drawing and no
    // present, while the game still steps every frame.
    static bool RenderFrameIfChanged(Display& display);

    // Registers a Draw hook on engine that renders into display each frame
    // (and presents when present is true); returns the hook id.
    static int Install(Engine& engine, Display& display, bool present = true);
};

} // namespace engine
