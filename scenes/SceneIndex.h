#pragma once
// The names of the game's three scenes.
namespace Clutchbound::General {

struct SceneIndex {
    static constexpr const char* Home = "Home";
    static constexpr const char* Game = "Game";
    static constexpr const char* Loading = "Loading";
};

} // namespace Clutchbound::General
