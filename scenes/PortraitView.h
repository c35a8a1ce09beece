#pragma once
// The game is a portrait game: on a window wider than 3 : 4 (a desktop in
// landscape) it is shown as a centred 3 : 4 strip at the full height, with
// the backdrop filling the bars beside it and the UI inside the same strip.
// Every scene builder calls this before it builds the camera's dependants.
#include "engine/render/Screen.h"

namespace Clutchbound::General {

inline constexpr float kPortraitMaxAspect = 0.75f;

inline void UsePortraitView() {
    engine::Screen::SetMaxAspect(kPortraitMaxAspect);
}

} // namespace Clutchbound::General
