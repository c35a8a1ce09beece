#include "engine/app/App.h"

#include "engine/app/PointerFeed.h"
#include "engine/audio/Haptics.h"
#include "engine/audio/SoundManager.h"
#include "engine/base/FrameMarks.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/content/DurableWriter.h"
#include "engine/content/Paths.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/services/Preferences.h"

#include <SDL.h>
#include <algorithm>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <tuple>

namespace engine {

namespace {
// Taken while the program's statics are set up, before main: the cold start
// is measured from here.
const auto g_processStart = std::chrono::steady_clock::now();

constexpr float kHeadlessDelta = 1.0f / 60.0f;
constexpr float kMaxFrameDelta = 0.1f;

bool ParseInt(const std::string& s, long long& out) {
    char* end = nullptr;
    out = std::strtoll(s.c_str(), &end, 10);
    return !s.empty() && end && *end == '\0';
}

double SecondsSinceStart() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_processStart).count();
}

struct StopState {
    std::optional<int> code;
    std::string message;
};
StopState& Stop() {
    static StopState state;
    return state;
}

void LoadFirstScene(const std::string& scene) {
    if (!SceneManager::IsRegistered(scene)) {
        Log::Error("No scene named \"" + scene + "\" is registered.");
        return;
    }
    SceneManager::LoadScene(scene);
}

// Settings reach the disk before the devices close. When the process ends
// next, the sound device is only silenced (SoundManager::SilenceForExit).
// Each step is timed: --verbose shows where quitting spends its time.
void ShutdownServices(bool processEnds) {
    const auto start = std::chrono::steady_clock::now();
    auto since = [](std::chrono::steady_clock::time_point t) {
        return std::to_string(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t)
                .count());
    };
    auto step = start;
    Preferences::Save();
    std::string times = "settings " + since(step) + " ms";
    step = std::chrono::steady_clock::now();
    Haptics::Shutdown();
    times += ", haptics " + since(step) + " ms";
    step = std::chrono::steady_clock::now();
    if (processEnds)
        SoundManager::SilenceForExit();
    else
        SoundManager::Shutdown();
    times += ", sound " + since(step) + " ms";
    Log::Info("Shut down in " + since(start) + " ms (" + times + ")");
}

int RunHeadless(const AppOptions& o) {
    if (!std::getenv("SDL_AUDIODRIVER"))
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    Random::InitState(o.seed.value_or(1));
    // The offscreen display exists from the start, so that art rasterises for
    // its size; frames are drawn only for the screenshot.
    std::unique_ptr<Display> display;
    if (!o.screenshot.empty()) {
        display = Display::OpenOffscreen(o.sizeGiven ? o.width : Screen::kDefaultWidth,
                                         o.sizeGiven ? o.height : Screen::kDefaultHeight);
        if (!display)
            return 1;
    } else if (o.sizeGiven) {
        Screen::SetSize(o.width, o.height);
    }
    SoundManager::Init();
    Haptics::Init();
    int result = 0;
    Stop() = {};
    {
        Engine engine;
        EventSystem events(engine);
        engine.AddHook(FramePhase::Input, [] { Haptics::Update(); });
        LoadFirstScene(o.scene);
        int frames = o.frames >= 0 ? o.frames : 60;
        for (int i = 0; i < frames && !Stop().code; ++i) {
            FrameMarks::Begin();
            engine.Step(kHeadlessDelta);
            FrameMarks::End();
        }
        if (Stop().code) {
            result = *Stop().code;
        } else if (display) {
            Renderer::RenderFrame(*display);
            result = display->SavePng(o.screenshot) ? 0 : 1;
            if (result == 0)
                Log::Info("Screenshot written to " + o.screenshot);
        }
        Log::Info("Ran " + std::to_string(frames) + " frames headless.");
    }
    ShutdownServices(false);
    return result;
}

// One windowed run: everything its frame loop needs, kept together because
// the browser owns the loop there and calls back once per frame.
class WindowRun {
public:
    WindowRun(const AppOptions& o, std::unique_ptr<Display> display)
        : _o(o), _display(std::move(display)), _events(_engine), _feed(_events, *_display) {
        Log::Info("Renderer: " + _display->RendererName() +
                  (_display->IsAccelerated() ? " (accelerated)" : " (software)"));
        Random::InitState(o.seed.value_or(static_cast<uint64_t>(SDL_GetPerformanceCounter())));
        _engine.AddHook(FramePhase::Input, [] { Haptics::Update(); });
        _engine.AddHook(FramePhase::Draw, [this] {
            // An unchanged frame is neither drawn nor presented: an idle board
            // would otherwise keep a core busy redrawing the same picture.
            if (!Renderer::RenderFrameIfChanged(*_display))
                return;
            if (!_presentFrame)
                return;
            _display->Present();
            if (!_firstPresented && _o.printStartup) {
                std::printf("First frame presented after %.3f s\n", SecondsSinceStart());
                std::fflush(stdout);
            }
            _firstPresented = true;
        });
        _fitFrame = !o.sizeGiven;
        Stop() = {};
        LoadFirstScene(o.scene);
        _last = SDL_GetPerformanceCounter();
    }

    bool Paused() const { return _paused; }
    int Result() const { return _result; }

    // Handles the waiting events and steps one frame; false once the run is over.
    bool Frame() {
        FrameMarks::Scope frameMarks;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) {
                // Gone from the screen at once; the shutdown that follows is not the player's wait.
                SDL_HideWindow(SDL_GetWindowFromID(_display->WindowId()));
                return false;
            }
            if (e.type == SDL_WINDOWEVENT && e.window.windowID == _display->WindowId())
                HandleWindowEvent(e.window.event);
            else if (e.type == SDL_KEYDOWN && !e.key.repeat &&
                     (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                _events.Back(); // Android's back button arrives as SDLK_AC_BACK
            else if (_paused && (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN)) {
                // A press on the window is the player back, although the
                // focus may be told only after it: the press is not dropped.
                Resume();
                _feed.Handle(e);
            } else if (!_paused)
                _feed.Handle(e);
        }
        FitFrame();
        if (_paused)
            return true;
        _frameStart = SDL_GetPerformanceCounter();
        float delta =
            std::min(static_cast<float>(static_cast<double>(_frameStart - _last) * _tick), kMaxFrameDelta);
        _last = _frameStart;
        bool lastFrame = _o.frames >= 0 && _frame + 1 >= _o.frames;
        _presentFrame = !(lastFrame && !_o.screenshot.empty());
        if (!_presentFrame)
            _display->SetNeedsRedraw(); // the screenshot reads this frame back, drawn or not
        _engine.Step(delta);
        ++_frame;
        if (Stop().code) {
            _result = *Stop().code;
            if (!Stop().message.empty() &&
                SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Clutchbound", Stop().message.c_str(),
                                         SDL_GetWindowFromID(_display->WindowId())) != 0)
                Log::Warning(std::string("Could not show the message box: ") + SDL_GetError());
            return false;
        }
        // The sound device opens after the first frame is up: probing it can
        // take a tenth of a second, and nothing is heard before the first frame anyway.
        if (_firstPresented && !_soundOpen) {
            SoundManager::Init();
            Haptics::Init();
            _soundOpen = true;
        }
        FrameMarks::End();
        if (lastFrame) {
            if (!_o.screenshot.empty()) {
                _result = _display->SavePng(_o.screenshot) ? 0 : 1;
                _display->Present();
            }
            return false;
        }
        return true;
    }

    // Seconds left of this frame's share of Time::TargetFrameRate (60 when unset).
    double FrameTimeLeft() const {
        int fps = Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : 60;
        return 1.0 / fps - static_cast<double>(SDL_GetPerformanceCounter() - _frameStart) * _tick;
    }

private:
    void HandleWindowEvent(Uint8 event) {
        if (event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event == SDL_WINDOWEVENT_DISPLAY_CHANGED) { // another pixel density
            _display->Refresh();
        } else if (event == SDL_WINDOWEVENT_EXPOSED || event == SDL_WINDOWEVENT_SHOWN ||
                   event == SDL_WINDOWEVENT_RESTORED) {
            _display->SetNeedsRedraw(); // what the window showed may be gone
            // Paused, no frame comes to draw it: the picture of a window
            // moved over this one would stay on it.
            if (_paused) {
                Renderer::RenderFrame(*_display);
                _display->Present();
            }
        } else if (event == SDL_WINDOWEVENT_FOCUS_LOST && !_paused) {
            _paused = true;
            _events.CancelAll(); // an alt-tab is no drop
            _feed.Forget();
            // The pause shows the board as the cancel left it, not a nest in mid-air.
            Renderer::RenderFrame(*_display);
            _display->Present();
            SoundManager::PauseAll();
            Log::Info("Focus lost: paused.");
            // The game may open its pause screen before the loop stops stepping.
            _engine.FocusChanged().Invoke(false);
        } else if (event == SDL_WINDOWEVENT_FOCUS_GAINED && _paused) {
            Resume();
        }
    }

    // The window manager tells the frame it draws round the window (the
    // title bar) only once the window is up. The first time it is known, a
    // fitted window too large for the usable area with its frame shrinks to
    // the largest 9:16 that fits with it, and is centred there.
    void FitFrame() {
#ifndef __EMSCRIPTEN__
        if (!_fitFrame)
            return;
        SDL_Window* window = SDL_GetWindowFromID(_display->WindowId());
        WindowFrame frame;
        if (!window ||
            SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0 ||
            frame.top + frame.left + frame.bottom + frame.right == 0) {
            _fitFrame = ++_frameTries < kFrameTries; // none told: a window without a frame
            return;
        }
        _fitFrame = false;
        const int index = SDL_GetWindowDisplayIndex(window);
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(index < 0 ? 0 : index, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
            return;
        auto [width, height] = FitPortraitWindow(usable.w, usable.h, frame);
        int now = 0, nowHeight = 0;
        SDL_GetWindowSize(window, &now, &nowHeight);
        if (width >= now && height >= nowHeight)
            return; // it fits as it is
        SDL_SetWindowSize(window, width, height);
        SDL_SetWindowPosition(window,
                              usable.x + frame.left + (usable.w - frame.left - frame.right - width) / 2,
                              usable.y + frame.top + (usable.h - frame.top - frame.bottom - height) / 2);
        Log::Info("Window " + std::to_string(width) + "x" + std::to_string(height) + ": with its frame (" +
                  std::to_string(frame.top) + " points on top) it fits the usable " +
                  std::to_string(usable.w) + "x" + std::to_string(usable.h));
#endif
    }

    void Resume() {
        _paused = false;
        SoundManager::ResumeAll();
        Log::Info("Focus back: resumed.");
        _engine.FocusChanged().Invoke(true);
        _last = SDL_GetPerformanceCounter(); // the pause is not game time
    }

    // Settings reach the disk after the engine is gone and before the window closes.
    struct ServicesShutdown {
        // A closed window ends the process: the sound device is left to that
        // end rather than drained (the browser's page goes on, so it closes).
#ifdef __EMSCRIPTEN__
        ~ServicesShutdown() {
            ShutdownServices(false);
        }
#else
        ~ServicesShutdown() {
            ShutdownServices(true);
        }
#endif
    };

    const AppOptions _o;
    std::unique_ptr<Display> _display;
    ServicesShutdown _servicesShutdown;
    Engine _engine;
    EventSystem _events;
    PointerFeed _feed;
    const double _tick = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 _last = 0, _frameStart = 0;
    bool _presentFrame = true, _firstPresented = false, _soundOpen = false, _paused = false;
    // The frame round a fitted window is still to be looked for (FitFrame), for
    // at most kFrameTries frames.
    bool _fitFrame = false;
    int _frameTries = 0;
    static constexpr int kFrameTries = 120;
    int _frame = 0, _result = 0;
};

#ifdef __EMSCRIPTEN__
// Closing the tab gives no later frame: settings are written as the page goes.
int SaveWhenPageCloses(void*, SDL_Event* e) {
    if (e->type == SDL_APP_TERMINATING)
        Preferences::Save();
    return 1;
}

// The browser calls this once per animation frame; the run lives on the heap
// because the page keeps running after main returns. The page sizes the canvas
// with CSS and SDL follows it, so resizing needs nothing here.
void BrowserFrame(void* arg) {
    auto* run = static_cast<WindowRun*>(arg);
    // A faster display calls more often than Time::TargetFrameRate asks for:
    // skip the calls that come early (2 ms early still counts, for jitter).
    if (!run->Paused() && run->FrameTimeLeft() > 0.002)
        return;
    bool more = run->Frame();
    // Counted for the page (and its test's frame rate).
    EM_ASM({ Module.framesStepped = (Module.framesStepped || 0) + 1; });
    if (more)
        return;
    emscripten_cancel_main_loop();
    delete run;
}
#endif

// The window's size in points: fitted to the display unless given, and a
// given size larger than the display is said to be so.
std::pair<int, int> WindowSize(const AppOptions& o) {
#ifdef __EMSCRIPTEN__
    return {o.width, o.height}; // the page sizes the canvas
#endif
    SDL_Rect usable{};
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return {o.width, o.height}; // opening the window reports it
    bool known = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!known)
        return {o.width, o.height};
    if (!o.sizeGiven)
        return FitPortraitWindow(usable.w, usable.h);
    if (o.width > usable.w || o.height > usable.h)
        Log::Warning("--size " + std::to_string(o.width) + "x" + std::to_string(o.height) +
                     " is larger than the display's usable area (" + std::to_string(usable.w) + "x" +
                     std::to_string(usable.h) + "); part of the window will be off the screen");
    return {o.width, o.height};
}

int RunWindow(const AppOptions& o) {
    DisplayOptions d;
    std::tie(d.width, d.height) = WindowSize(o);
    d.software = o.software;
    d.vsync = true; // where the display offers it; the loop still sleeps off the rest of a frame
    std::unique_ptr<Display> display = Display::OpenWindow(d);
    if (!display)
        return 1;
    auto run = std::make_unique<WindowRun>(o, std::move(display));
#ifdef __EMSCRIPTEN__
    SDL_AddEventWatch(SaveWhenPageCloses, nullptr);
    emscripten_set_main_loop_arg(BrowserFrame, run.release(), 0, false);
    return 0;
#else
    while (run->Frame()) {
        if (run->Paused()) {
            SDL_WaitEventTimeout(nullptr, 100); // sleep until something happens
            continue;
        }
        // Sleep off the rest of the frame rather than spin.
        double rest = run->FrameTimeLeft();
        if (rest > 0.001)
            SDL_Delay(static_cast<Uint32>(rest * 1000));
    }
    return run->Result();
#endif
}
} // namespace

std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--software") {
            o.software = true;
        } else if (a == "--print-startup") {
            o.printStartup = true;
        } else if (a == "--frames") {
            if (!value(v) || !ParseInt(v, n) || n < 0) {
                error = error.empty() ? "--frames needs a count of 0 or more" : error;
                return std::nullopt;
            }
            o.frames = static_cast<int>(n);
        } else if (a == "--seed") {
            if (!value(v) || !ParseInt(v, n)) {
                error = error.empty() ? "--seed needs an integer" : error;
                return std::nullopt;
            }
            o.seed = static_cast<uint64_t>(n);
        } else if (a == "--screenshot") {
            if (!value(o.screenshot))
                return std::nullopt;
        } else if (a == "--scene") {
            if (!value(o.scene))
                return std::nullopt;
        } else if (a == "--size") {
            int w = 0, h = 0;
            if (!value(v) || std::sscanf(v.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
                error = error.empty() ? "--size needs WIDTHxHEIGHT" : error;
                return std::nullopt;
            }
            o.width = w;
            o.height = h;
            o.sizeGiven = true;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    return o;
}

std::string AppOptionsUsage(const std::string& sceneDefault) {
    return "  --headless            no window; fixed 1/60 s steps, seed 1 unless given\n"
           "  --frames N            stop after N frames (headless default 60)\n"
           "  --seed S              seed of the random numbers\n"
           "  --screenshot FILE     write the last frame as a PNG (offscreen when headless)\n"
           "  --scene NAME          the first scene (default: " +
           sceneDefault +
           ")\n"
           "  --size WxH            window size in points (default: the largest 9:16 window that fits\n"
           "                        the screen with its title bar); headless: screen pixels, default "
           "1080x1920\n"
           "  --software            draw with SDL's software renderer\n"
           "  --print-startup       print the time from start to the first presented frame\n"
           "  --data-dir DIR        keep the save file, settings and analytics in DIR\n"
           "  --verbose             print every log line (default: warnings and errors)\n"
           "  --help, -h            this text\n";
}

std::pair<int, int> FitPortraitWindow(int usableWidth, int usableHeight, WindowFrame frame) {
    usableWidth -= frame.left + frame.right;
    usableHeight -= frame.top + frame.bottom;
    // Multiples of 9 x 16, so that the aspect is exact.
    int unit = std::min({usableWidth / 9, usableHeight / 16, 120});
    unit = std::max(unit, 20);
    return {9 * unit, 16 * unit};
}

bool TakeSharedOptions(std::vector<std::string>& args) {
    if (std::erase(args, std::string("--verbose")) > 0)
        Log::SetConsoleLevel(LogLevel::Info);
    return Paths::UseDataDirArgument(args); // logs its own error
}

int RunApp(AppOptions options) {
    // Saves are written off the frame (where there are threads); the writer
    // waits for the last one as the game's objects go.
    DurableWriter::SetBackgroundByDefault(true);
    return options.headless ? RunHeadless(options) : RunWindow(options);
}

int RunApp(const std::vector<std::string>& args, const std::string& defaultScene, const std::string& usage) {
    std::string error;
    auto options = ParseAppOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), usage.c_str());
        return 2;
    }
    if (options->help) {
        std::printf("%s", usage.c_str());
        return 0;
    }
    if (options->scene.empty())
        options->scene = defaultScene;
    if (!SceneManager::IsRegistered(options->scene)) {
        std::string names;
        for (const std::string& name : SceneManager::RegisteredNames())
            names += (names.empty() ? "" : ", ") + name;
        std::fprintf(stderr, "--scene: no scene is named \"%s\"; the scenes are %s\n", options->scene.c_str(),
                     names.c_str());
        return 2;
    }
    return RunApp(*options);
}

void StopApp(int exitCode, const std::string& message) {
    Stop() = {exitCode, message};
}

std::optional<int> StopRequested() {
    return Stop().code;
}

} // namespace engine
