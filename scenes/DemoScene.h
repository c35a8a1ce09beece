#pragma once
// "Demo": a small scene that exercises the engine's visible half until the
// game's own scenes take over the start screen — sprites on sorted layers,
// a sliced panel, a tween, particles, UI text, a button that plays a sound,
// and a block the player can drag.
#include <string>

namespace engine {
class GameObject;
}

namespace Clutchbound::General {

class DemoScene {
public:
    static constexpr const char* Name = "Demo";

    // Registers the builder of "Demo".
    static void Register();
    // Builds the scene's objects in the active scene.
    static void Build();
    // The draggable block, for tests and tools.
    static engine::GameObject* FindDraggable();
};

} // namespace Clutchbound::General
