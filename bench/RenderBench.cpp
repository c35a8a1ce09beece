// Frame time of N sprites through the renderer (sorting, draw list,
// SDL_RenderGeometry batches) against a bare SDL loop drawing the same
// textures at the same places with one SDL_RenderCopyF each, at 1080 x 1920
// with the accelerated renderer on SDL's offscreen video driver. Both present
// and read one pixel back, so that the GPU work is inside the frame. The
// counters give each side's median frame time and their ratio.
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
#include "engine/scene/Transform.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

const char* const kArt[] = {"board/egg_weak", "board/egg_normal", "board/egg_strong", "board/nest"};

// One scene of N sprites: four textures, each texture on its own order in
// layer (so the renderer needs four batches), at random places in the view.
struct Scene {
    HeadlessRunner run{7};
    std::unique_ptr<Display> display;
    std::vector<RawQuad> raw;

    explicit Scene(int count) {
        Paths::SetAssetRoot(CLUTCHBOUND_ASSET_DIR);
        DisplayOptions o;
        o.width = 1080;
        o.height = 1920;
        o.hidden = true;
        display = Display::OpenWindow(o);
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

    void Finish() {
        display->Present();
        benchmark::DoNotOptimize(display->ReadPixel(540, 960)); // waits for the GPU
    }
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Each iteration draws one frame each way, alternately, so that the load of
// the machine weighs on both alike; the medians of the two are reported.
void BM_RendererVsBareSdl(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    if (!scene.display) {
        state.SkipWithError("no accelerated display");
        return;
    }
    std::vector<double> ours, bare;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto t0 = Clock::now();
        Renderer::RenderFrame(*scene.display);
        scene.Finish();
        auto t1 = Clock::now();
        scene.display->Clear({0, 0, 0, 1});
        DrawRaw(*scene.display, scene.raw);
        scene.Finish();
        auto t2 = Clock::now();
        ours.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        bare.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    double o = Median(ours), b = Median(bare);
    state.counters["renderer_ms"] = o;
    state.counters["bare_sdl_ms"] = b;
    state.counters["ratio"] = b > 0 ? o / b : 0;
    state.counters["draw_calls"] = static_cast<double>(Renderer::RenderFrame(*scene.display).batches);
}

// The renderer's own CPU work: gathering, sorting and filling the draw list.
void BM_BuildFrame(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    if (!scene.display) {
        state.SkipWithError("no accelerated display");
        return;
    }
    DrawList list;
    for (auto _ : state) {
        Renderer::BuildFrame(list, scene.display->PixelSize());
        benchmark::DoNotOptimize(list.Vertices().data());
    }
}

BENCHMARK(BM_BuildFrame)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RendererVsBareSdl)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0); // no X server needed
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
