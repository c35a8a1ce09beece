#pragma once
// The scene "Loading": the game's title art over the sky, the progress bar
// and a looping "Loading" line. Shown by the scene loader between scenes,
// its bar follows the loader's progress. Opened as the app's first scene it
// reads the game's content behind its own bar, then goes on to the next
// scene (the home screen, or the game where there is none).
//
//   LoadingScene::Register();   // once, at start-up; routes "Game" through it
//
// With network time on (a player's window), the first loading screen also
// makes the persistent NTPManager, which lives on through every scene; tests
// and tools leave it off, so they never ask a time server.
#include <string>

namespace Clutchbound::General {

class LoadingScene {
public:
    // Builds the scene's objects in the active scene.
    static void Build();
    // Registers "Loading" and enters "Game" through it from now on.
    static void Register(bool networkTime = false);
};

} // namespace Clutchbound::General
