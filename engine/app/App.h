#pragma once
// The app shell behind the clutchbound executable: options, the window or
// headless run loop, focus handling and screenshots.
//
//   window   a 540 x 960 window; each frame steps the engine by the real
//            time since the last (at most 0.1 s), then sleeps to honour
//            Time::TargetFrameRate (60 when unset). Losing focus pauses the
//            game and its sound; focus brings both back. Both are told
//            through Engine::FocusChanged, so the game can show its pause screen.
//   headless no window, the fixed 1/60 s step, a fixed seed (1 unless given).
// Drawing is the engine's Draw phase; pointer dispatch its Input phase.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AppOptions {
    bool headless = false;
    int frames = -1; // stop after this many frames; -1: until closed (headless: 60)
    std::optional<uint64_t> seed;
    std::string screenshot; // PNG of the last frame
    std::string scene;      // the scene to load first
    int width = 540;        // window size in points; in headless runs the screen in pixels
    int height = 960;       // (1080 x 1920 unless --size is given)
    bool sizeGiven = false;
    bool software = false;
    bool printStartup = false;
    bool help = false;
};

// Parses the arguments after the program name; nullopt with error set on a bad one.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error);
std::string AppUsage(const std::string& program, const std::string& defaultScene);

// Runs the app; returns the process exit code.
int RunApp(AppOptions options);
// Parses and runs, printing usage for --help or a bad argument. --data-dir
// is taken by Paths::UseDataDirArgument.
int RunApp(int argc, char** argv, const std::string& defaultScene);

} // namespace engine
