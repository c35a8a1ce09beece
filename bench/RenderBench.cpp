// Frame cost of N sprites through the renderer (sorting, draw list,
// SDL_RenderGeometry batches) against a bare SDL loop drawing the same
// textures at the same places with one SDL_RenderCopyF each, at 1080 x 1920
// on SDL's offscreen video driver, with the accelerated renderer (OpenGL;
// Mesa's llvmpipe on a machine without a GPU) and with SDL's software
// renderer (--software, the fallback without GL, headless screenshots). Both
// sides present and read one pixel back, so that the driver's work is inside
// the frame. The real game scene (board and UI canvases) is measured the same
// way.
//
// Counters (medians over the frames):
//   *_ms          wall time of a frame
//   *_main_cpu_ms CPU time of the main thread: our code, SDL, and whatever
//                 the driver does on the caller's thread
//   *_driver_ms   CPU time of every other thread: llvmpipe's rasteriser
//                 threads (0 with the software renderer, which draws on the
//                 main thread)
//   build_ms      our own CPU work: gathering, sorting, filling the draw list
//   ratio         renderer_ms / bare_sdl_ms
#include "engine/app/HeadlessRunner.h"
#include "engine/base/Random.h"
#include "engine/content/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/RawDraw.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "scenes/GameScene.h"
#include "scenes/SceneIndex.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

const char* const kArt[] = {"board/egg_weak", "board/egg_normal", "board/egg_strong", "board/nest"};

double CpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Wall, main-thread and other-thread time of one measured stretch.
struct Sample {
    double wall = 0, main = 0, driver = 0;
};

class Stopwatch {
public:
    Stopwatch()
        : _wall(std::chrono::steady_clock::now()), _thread(CpuMs(CLOCK_THREAD_CPUTIME_ID)),
          _process(CpuMs(CLOCK_PROCESS_CPUTIME_ID)) {}
    Sample Stop() const {
        Sample s;
        s.wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _wall).count();
        s.main = CpuMs(CLOCK_THREAD_CPUTIME_ID) - _thread;
        s.driver = std::max(0.0, CpuMs(CLOCK_PROCESS_CPUTIME_ID) - _process - s.main);
        return s;
    }

private:
    std::chrono::steady_clock::time_point _wall;
    double _thread, _process;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Samples {
    std::vector<double> wall, main, driver;
    void Add(const Sample& s) {
        wall.push_back(s.wall);
        main.push_back(s.main);
        driver.push_back(s.driver);
    }
    void Report(benchmark::State& state, const std::string& prefix) const {
        state.counters[prefix + "_ms"] = Median(wall);
        state.counters[prefix + "_main_cpu_ms"] = Median(main);
        state.counters[prefix + "_driver_ms"] = Median(driver);
    }
};

std::unique_ptr<Display> OpenBenchWindow(bool software) {
    DisplayOptions o;
    o.width = 1080;
    o.height = 1920;
    o.hidden = true;
    o.software = software;
    return Display::OpenWindow(o);
}

void Finish(Display& display) {
    display.Present();
    benchmark::DoNotOptimize(display.ReadPixel(540, 960)); // waits for the driver
}

// One scene of N sprites: four textures, each texture on its own order in
// layer (so the renderer needs four batches), at random places in the view.
struct SpriteScene {
    HeadlessRunner run{7};
    std::unique_ptr<Display> display;
    std::vector<RawQuad> raw;

    SpriteScene(int count, bool software) {
        Paths::SetAssetRoot(CLUTCHBOUND_ASSET_DIR);
        display = OpenBenchWindow(software);
        if (!display)
            return;
        GameObject* cam = GameObject::Create("Main Camera");
        cam->GetTransform().SetPosition({0, 0, -10});
        Camera* camera = cam->AddComponent<Camera>();
        camera->SetOrthographicSize(6);
        std::vector<SpriteRenderer*> sprites;
        for (int i = 0; i < count; ++i) {
            int kind = i % 4;
            GameObject* go = GameObject::Create("sprite");
            go->GetTransform().SetPosition({Random::Range(-3.0f, 3.0f), Random::Range(-5.5f, 5.5f), 0});
            auto* r = go->AddComponent<SpriteRenderer>();
            r->SetSprite(kArt[kind]);
            r->SetSortingOrder(kind);
            sprites.push_back(r);
        }
        run.Step();
        Renderer::RenderFrame(*display); // rasterise the art once
        // The same textures at the same pixels, in the renderer's drawing order.
        float ppu = camera->PixelsPerUnit();
        for (int kind = 0; kind < 4; ++kind)
            for (SpriteRenderer* r : sprites) {
                if (r->SortingOrder() != kind)
                    continue;
                Rect b = r->Bounds();
                const Texture* t = r->Sprite()->TextureFor(ppu / r->Sprite()->PixelsPerUnit());
                raw.push_back({t, {540 + b.x * ppu, 960 - b.YMax() * ppu, b.width * ppu, b.height * ppu}});
            }
    }
};

// Our renderer's frame, timed: build_ms is the part that is our own code.
Sample RenderTimed(Display& display, DrawList& list, std::vector<double>& build) {
    Stopwatch frame;
    Camera* camera = Camera::Main(); // as Renderer::RenderFrame does it, with the build timed
    display.Clear(camera ? camera->BackgroundColor() : Color(0, 0, 0, 1));
    Stopwatch b;
    Renderer::BuildFrame(list, display.PixelSize());
    build.push_back(b.Stop().main);
    display.Submit(list);
    Finish(display);
    return frame.Stop();
}

// Each iteration draws one frame each way, alternately, so that the load of
// the machine weighs on both alike. Arguments: sprites, software (0 / 1).
void BM_RendererVsBareSdl(benchmark::State& state) {
    bool software = state.range(1) != 0;
    SpriteScene scene(static_cast<int>(state.range(0)), software);
    if (!scene.display) {
        state.SkipWithError("no display");
        return;
    }
    if (!software && !scene.display->IsAccelerated()) {
        state.SkipWithError("no accelerated renderer");
        return;
    }
    Samples ours, bare;
    std::vector<double> build;
    DrawList list;
    for (auto _ : state) {
        ours.Add(RenderTimed(*scene.display, list, build));
        Stopwatch b;
        scene.display->Clear({0, 0, 0, 1});
        DrawRaw(*scene.display, scene.raw);
        Finish(*scene.display);
        bare.Add(b.Stop());
    }
    ours.Report(state, "renderer");
    bare.Report(state, "bare_sdl");
    state.counters["build_ms"] = Median(build);
    double o = Median(ours.wall), b = Median(bare.wall);
    state.counters["ratio"] = b > 0 ? o / b : 0;
    state.counters["draw_calls"] = static_cast<double>(Renderer::RenderFrame(*scene.display).batches);
}

// The renderer's own CPU work: gathering, sorting and filling the draw list.
void BM_BuildFrame(benchmark::State& state) {
    SpriteScene scene(static_cast<int>(state.range(0)), true);
    if (!scene.display) {
        state.SkipWithError("no display");
        return;
    }
    DrawList list;
    for (auto _ : state) {
        Renderer::BuildFrame(list, scene.display->PixelSize());
        benchmark::DoNotOptimize(list.Vertices().data());
    }
}

// The real game scene a player first sees (board, backdrop, the UI canvases
// over it), after its start sequence has settled. Argument: software (0 / 1).
void BM_GameSceneFrame(benchmark::State& state) {
    bool software = state.range(0) != 0;
    Paths::SetAssetRoot(CLUTCHBOUND_ASSET_DIR);
    auto data = std::filesystem::temp_directory_path() / "clutchbound-render-bench";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    Paths::SetPersistentDataPath(data.string());
    auto display = OpenBenchWindow(software);
    if (!display) {
        state.SkipWithError("no display");
        return;
    }
    {
        HeadlessRunner run{7};
        Clutchbound::General::GameScene::Register();
        SceneManager::LoadScene(Clutchbound::General::SceneIndex::Game);
        run.Frames(180);
        Renderer::RenderFrame(*display); // rasterise the art once
        Samples ours;
        std::vector<double> build;
        DrawList list;
        for (auto _ : state) {
            run.Step();
            ours.Add(RenderTimed(*display, list, build));
        }
        ours.Report(state, "frame");
        state.counters["build_ms"] = Median(build);
        Renderer::Stats stats = Renderer::RenderFrame(*display);
        state.counters["draw_calls"] = static_cast<double>(stats.batches);
        state.counters["vertices"] = static_cast<double>(stats.vertices);
    }
    std::filesystem::remove_all(data);
}

BENCHMARK(BM_BuildFrame)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RendererVsBareSdl)
    ->ArgNames({"sprites", "software"})
    ->ArgsProduct({{200, 2000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK(BM_GameSceneFrame)->ArgName("software")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0); // no X server needed
    // The offscreen driver would show a software-rendered window through an
    // OpenGL texture; X11 shows it through shared memory, with no GL at all.
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
