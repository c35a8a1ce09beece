// The clutchbound executable: the game in a window by default, a headless
// run with --headless, and tool subcommands for QA and support.
#include "data/SaveTool.h"
#include "engine/app/App.h"
#include "game/lab/BoardBot.h"
#include "game/lab/BoardLab.h"
#include "scenes/DemoScene.h"
#include "scenes/GameScene.h"
#include "scenes/HomeScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/SceneIndex.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "save")
        return Brindlecap::BCLocalDataManager::RunSaveTool({argv + 2, argv + argc}, std::cout, std::cerr);
    if (argc > 1 && std::string(argv[1]) == "board-lab")
        return Clutchbound::Gameplay::RunBoardLab({argv + 2, argv + argc}, std::cout, std::cerr);
    Clutchbound::General::DemoScene::Register();
    Clutchbound::General::GameScene::Register();
    Clutchbound::General::LoadingScene::Register();
    Clutchbound::General::HomeScene::Register();
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--bot")
            return Clutchbound::Gameplay::RunBoardBot({argv + 1, argv + argc});
    // A player's window opens on the loading screen, which goes on by itself;
    // headless runs (tests, tools) open the game directly. --scene picks any.
    bool headless = false;
    for (int i = 1; i < argc; ++i)
        headless = headless || std::string(argv[i]) == "--headless";
    return engine::RunApp(argc, argv,
                          headless ? Clutchbound::General::SceneIndex::Game
                                   : Clutchbound::General::SceneIndex::Loading);
}
