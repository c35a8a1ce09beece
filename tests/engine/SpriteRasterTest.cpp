// One vector sprite drawn at two sizes in one frame: the larger copy makes
// the sprite rasterise again, and the smaller one, already in the frame's
// draw list, must still draw with a live texture.
#include "engine/app/HeadlessRunner.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace engine;

namespace {

TEST(SpriteRaster, ASpriteThatGrowsWithinAFrameKeepsEarlierQuadsDrawable) {
    std::unique_ptr<Display> display = Display::OpenOffscreen(200, 200);
    ASSERT_TRUE(display);
    HeadlessRunner run;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->SetOrthographicSize(1);
    std::shared_ptr<Sprite> disc = Sprite::FromSvg(
        "disc",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20"><rect width="20" height="20" fill="#ff0000"/></svg>)");
    // Drawn small first (lower order), then large: the second rasterises anew.
    for (int i = 0; i < 2; ++i) {
        GameObject* go = GameObject::Create("copy");
        go->GetTransform().SetPosition({i == 0 ? -0.5f : 0.5f, 0, 0});
        go->GetTransform().SetLocalScale(Vector3::One() * (i == 0 ? 1.0f : 3.0f));
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetSprite(disc);
        r->SetSortingOrder(i);
    }
    run.Step();
    Renderer::RenderFrame(*display);
    std::vector<uint8_t> px = display->ReadPixels();
    // The small copy's centre, at world (-0.5, 0): pixel (50, 100), red.
    const uint8_t* centre = &px[(100 * 200 + 50) * 4];
    EXPECT_GT(centre[0], 200);
    EXPECT_LT(centre[1], 60);
}

// A tiny vector sprite stretched across the screen (a dimming backdrop) is
// asked for past the largest raster: it rasterises once, not every frame.
TEST(SpriteRaster, ASpriteAskedForPastTheLargestRasterIsRasterisedOnce) {
    std::unique_ptr<Display> display = Display::OpenOffscreen(200, 200);
    ASSERT_TRUE(display);
    HeadlessRunner run;
    std::shared_ptr<Sprite> dot = Sprite::FromSvg(
        "dot",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><rect width="64" height="64" fill="#000"/></svg>)");
    const Texture* first = dot->TextureFor(1000); // 64,000 pixels a side: past the limit
    ASSERT_NE(first, nullptr);
    const uint64_t serial = first->Serial();
    for (int frame = 0; frame < 3; ++frame) {
        run.Step();
        EXPECT_EQ(dot->TextureFor(1000)->Serial(), serial) << "frame " << frame;
    }
}

} // namespace
