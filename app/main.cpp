// The clutchbound executable: the game in a window by default, a headless
// run with --headless, and tool subcommands for QA and support.
#include "data/SaveTool.h"
#include "engine/HeadlessRunner.h"
#include "engine/Log.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "save")
        return Brindlecap::BCLocalDataManager::RunSaveTool({argv + 2, argv + argc}, std::cout, std::cerr);
    std::vector<std::string> args(argv + 1, argv + argc);
    int frames = 60;
    for (std::size_t i = 0; i < args.size(); ++i)
        if (args[i] == "--frames" && i + 1 < args.size())
            frames = std::stoi(args[++i]);
    engine::HeadlessRunner run(1);
    run.Frames(frames);
    engine::Log::Info("Ran " + std::to_string(frames) + " frames headless.");
    return 0;
}
