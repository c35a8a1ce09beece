#pragma once
// The app shell behind the clutchbound executable: options, the window or
// headless run loop, focus handling and screenshots.
//
//   window   the largest 9:16 window that fits the display's usable area
//            with the window manager's frame round it (at most 1080 x 1920
//            points); each frame steps the engine by the real
//            time since the last (at most 0.1 s), then sleeps to honour
//            Time::TargetFrameRate (60 when unset). Losing focus pauses the
//            game and its sound; focus brings both back. Both are told
//            through Engine::FocusChanged, so the game can show its pause screen.
//   headless no window, the fixed 1/60 s step, a fixed seed (1 unless given).
// Drawing is the engine's Draw phase; pointer dispatch its Input phase.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct AppOptions {
    bool headless = false;
    int frames = -1; // stop after this many frames; -1: until closed (headless: 60)
    std::optional<uint64_t> seed;
    std::string screenshot; // PNG of the last frame
    std::string scene;      // the scene to load first
    int width = 540;        // window size in points (fitted to the display unless --size is
    int height = 960;       // given); in headless runs the screen in pixels (1080 x 1920)
    bool sizeGiven = false;
    bool software = false;
    bool printStartup = false;
    bool help = false;
};

// Takes the options every command of the program shares out of args,
// wherever they stand: --verbose (every log line on the console, not only
// warnings and errors) and --data-dir (Paths::UseDataDirArgument). False,
// after one error line, when the data folder cannot be used.
bool TakeSharedOptions(std::vector<std::string>& args);

// Parses the arguments after the program name; nullopt with error set on a bad one.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error);
// The lines describing the app's options (and the shared ones), for a usage
// text; sceneDefault says which scene a run starts on without --scene (its
// lines after the first indented as the option texts are).
std::string AppOptionsUsage(const std::string& sceneDefault);

// What the window manager draws around a window (its title bar on top), in points.
struct WindowFrame {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// The largest window of 9:16 (portrait) that fits, with its frame, a usable
// area of the display; at most 1080 x 1920 and at least 180 x 320.
std::pair<int, int> FitPortraitWindow(int usableWidth, int usableHeight, WindowFrame frame = {});

// Runs the app; returns the process exit code.
int RunApp(AppOptions options);
// Parses and runs: prints usage on --help (exit 0); a bad argument or a
// scene that is not registered is one error line (exit 2).
int RunApp(const std::vector<std::string>& args, const std::string& defaultScene, const std::string& usage);

// Ends the running app after the current frame with exitCode (a scene that
// cannot be built, which has logged why). A window shows message in a
// message box first.
void StopApp(int exitCode, const std::string& message);
// The exit code asked for by StopApp since the last run started, if any.
std::optional<int> StopRequested();

} // namespace engine
