// The clutchbound executable: the game in a window by default, a headless
// run with --headless, and tool subcommands for QA and support.
#include "data/SaveTool.h"
#include "engine/app/App.h"
#include "game/lab/BattleLab.h"
#include "game/lab/BoardBot.h"
#include "game/lab/BoardLab.h"
#include "scenes/DemoScene.h"
#include "scenes/GameScene.h"
#include "scenes/HomeScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/SceneIndex.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "save")
        return Brindlecap::BCLocalDataManager::RunSaveTool({argv + 2, argv + argc}, std::cout, std::cerr);
    if (argc > 1 && std::string(argv[1]) == "battle-lab")
        return Clutchbound::Gameplay::RunBattleLab({argv + 2, argv + argc}, std::cout, std::cerr);
    if (argc > 1 && std::string(argv[1]) == "board-lab")
        return Clutchbound::Gameplay::RunBoardLab({argv + 2, argv + argc}, std::cout, std::cerr);
    // The game's own options; the rest are the engine's.
    Clutchbound::General::GameScene::Options options;
    std::vector<char*> args(argv, argv + argc);
    bool help = false;
    for (auto it = args.begin() + 1; it != args.end();) {
        std::string a = *it;
        help = help || a == "--help" || a == "-h";
        if (a == "--battle-demo") {
            options.BattleDemo = true;
            it = args.erase(it);
        } else {
            ++it;
        }
    }
    Clutchbound::General::DemoScene::Register();
    Clutchbound::General::GameScene::Register(options);
    Clutchbound::General::LoadingScene::Register();
    Clutchbound::General::HomeScene::Register();
    bool headless = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (std::string(args[i]) == "--bot")
            return Clutchbound::Gameplay::RunBoardBot({args.begin() + 1, args.end()});
        headless = headless || std::string(args[i]) == "--headless";
    }
    // A player's window opens on the loading screen, which goes on to the
    // home screen; headless runs (tests, tools) open the game directly.
    // --scene picks any (Demo: the engine's demo).
    int result = engine::RunApp(static_cast<int>(args.size()), args.data(),
                                headless ? Clutchbound::General::SceneIndex::Game
                                         : Clutchbound::General::SceneIndex::Loading);
    if (help)
        std::cout
            << "Game options:\n"
               "  --battle-demo         spawn the first level's waves one after another, to watch the fight\n"
               "  --bot                 a bot plays the board (with --headless, --seconds S, --seed S; add\n"
               "                        --battle-demo for enemies to fight its allies)\n"
               "Tools:\n"
               "  board-lab FILE.json   replay a board setup and its drops\n"
               "  battle-lab FILE.json  run a fight from a file headless and print every blow as JSON\n"
               "  save ...              the save-file tool\n";
    return result;
}
