#pragma once
// The screen the game draws on, in pixels. Screen coordinates have their
// origin at the bottom-left corner with y up (as pointer positions and the
// safe area are given); pixel rows of a read-back frame run top-down.
//
// An open display keeps the size current; headless runs and tests without a
// display see the reference portrait size 1080 x 1920 unless they set one.
#include "engine/base/Rect.h"
#include "engine/base/Vector.h"

namespace engine {

class Screen {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    static int Width();
    static int Height();
    static Vector2Int Size() { return {Width(), Height()}; }
    static void SetSize(int width, int height);

    // The part of the screen clear of notches and rounded corners, in pixels
    // from the bottom-left. The whole screen on a desktop, unless set
    // (tests set one to imitate a phone).
    static Rect SafeArea();
    static void SetSafeArea(Rect area);
    static void ResetSafeArea();

    // The part of the screen the game is shown in, in pixels from the
    // bottom-left: the whole screen, or, on a screen wider than MaxAspect
    // (width / height), a centred strip of that aspect at the full height.
    // The camera's view and the UI canvases fill it; what lies beside it is
    // only backdrop. A MaxAspect of 0 (the default) sets no limit.
    static Rect ViewRect();
    // The same for a screen of the given size.
    static Rect ViewRectFor(Vector2Int size);
    static float MaxAspect();
    static void SetMaxAspect(float aspect);

    // Pixels per inch of the display the window is on (96 when unknown).
    static float Dpi();
    static void SetDpi(float dpi);
};

} // namespace engine
