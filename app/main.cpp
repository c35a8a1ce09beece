// The clutchbound executable: the game in a window by default, a headless
// run with --headless, and tool subcommands for QA and support. The shared
// options (--data-dir, --verbose) may stand before or after a subcommand.
#include "data/SaveTool.h"
#include "engine/app/App.h"
#include "engine/content/DurableWriter.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayStats.h"
#include "lab/Balance.h"
#include "lab/BattleLab.h"
#include "lab/BoardBot.h"
#include "lab/BoardLab.h"
#include "scenes/DemoScene.h"
#include "scenes/GameScene.h"
#include "scenes/HomeScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/SceneIndex.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

namespace {

// What a record must hold for the game's level; none known when the level
// does not load (its own error line says why).
Brindlecap::BCLocalDataManager::PlayableBounds PlayedBounds() {
    auto level = Clutchbound::Gameplay::Level::Load(Clutchbound::General::GameScene::LevelName);
    return level ? Clutchbound::Gameplay::LevelManager::BoundsOf(level.get())
                 : Brindlecap::BCLocalDataManager::PlayableBounds{};
}

std::string Usage() {
    return "Usage: clutchbound [options]                 the game (in a window unless --headless)\n"
           "       clutchbound --bot [bot options]       a bot plays the game headless\n"
           "       clutchbound board-lab FILE.json       replay a board setup and its drops\n"
           "       clutchbound battle-lab FILE.json      run a fight headless and print every blow as JSON\n"
           "       clutchbound balance --seeds N --minutes M --out DIR [--paces LIST] [--jobs J]\n"
           "                                             the bot over N seeds at each pace: CSVs, a PNG of\n"
           "                                             wave over time, the curve's targets in curve.md\n"
           "       clutchbound save show|write|reset ... the save-file tool\n"
           "       clutchbound stats show                the record of the plays: best wave, totals, last "
           "play\n"
           "Each subcommand explains itself with --help.\n"
           "\n"
           "Options:\n" +
           engine::AppOptionsUsage(std::string("a window starts on \"") +
                                   Clutchbound::General::SceneIndex::Loading +
                                   "\", the loading screen,\n"
                                   "                        then home; a headless run on \"" +
                                   Clutchbound::General::SceneIndex::Game + "\"") +
           "\n"
           "Game options:\n"
           "  --battle-demo         spawn the first level's waves one after another, to watch the fight\n"
           "                        (with --bot too: enemies to fight its allies)\n"
           "\n"
           "Bot options (with --bot):\n" +
           Clutchbound::Gameplay::BoardBotOptionsUsage();
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The game's own option; the rest are the engine's, the bot's or a tool's.
    Clutchbound::General::GameScene::Options options;
    if (auto demo = std::find(args.begin(), args.end(), "--battle-demo"); demo != args.end()) {
        options.BattleDemo = true;
        args.erase(demo);
    }
    const auto has = [&](const char* option) {
        return std::find(args.begin(), args.end(), option) != args.end();
    };
    const bool help = has("--help") || has("-h");
    // The bot takes them itself: without --data-dir it plays on a throwaway folder.
    const bool bot = has("--bot");
    if (!bot && !engine::TakeSharedOptions(args) && !help)
        return 2;
    // The subcommand is the first word that is no option (the shared ones are taken).
    const auto word =
        std::find_if(args.begin(), args.end(), [](auto& a) { return a.empty() || a[0] != '-'; });
    const std::string sub = word == args.end() ? "" : *word;
    if (sub == "save" || sub == "stats" || sub == "board-lab" || sub == "battle-lab" || sub == "balance") {
        std::vector<std::string> rest(word + 1, args.end());
        rest.insert(rest.begin(), args.begin(), word); // options before the name go on to it
        if (sub == "save")
            return Brindlecap::BCLocalDataManager::RunSaveTool(rest, std::cout, std::cerr, PlayedBounds());
        if (sub == "stats")
            return Clutchbound::Gameplay::RunStatsTool(rest, std::cout, std::cerr);
        if (sub == "battle-lab")
            return Clutchbound::Gameplay::RunBattleLab(rest, std::cout, std::cerr);
        if (sub == "balance")
            return Clutchbound::Gameplay::RunBalance("/proc/self/exe", rest);
        return Clutchbound::Gameplay::RunBoardLab(rest, std::cout, std::cerr);
    }
    Clutchbound::General::DemoScene::Register();
    Clutchbound::General::GameScene::Register(options);
    // Network time for a player's window only: headless runs ask no server.
    Clutchbound::General::LoadingScene::Register(!has("--headless") && !bot);
    Clutchbound::General::HomeScene::Register();
    // Saves are written off the frame, in the bot's games as in a player's.
    engine::DurableWriter::SetBackgroundByDefault(true);
    if (bot)
        return Clutchbound::Gameplay::RunBoardBot(args);
    // A player's window opens on the loading screen, which goes on to the
    // home screen; headless runs (tests, tools) open the game directly.
    // --scene picks any (Demo: the engine's demo).
    return engine::RunApp(args,
                          has("--headless") ? Clutchbound::General::SceneIndex::Game
                                            : Clutchbound::General::SceneIndex::Loading,
                          Usage());
}
