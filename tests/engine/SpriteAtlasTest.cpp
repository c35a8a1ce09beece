// The sprite atlas: packing rectangles with room for their copied edges,
// pages that grow, fill up and open anew, pictures refused for their size,
// regions that read only their own pixels on the software renderer, and
// sprites that rasterise again while already drawn.
#include "engine/render/SpriteAtlas.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/render/AtlasPacker.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<uint8_t> Fill(int w, int h, std::array<uint8_t, 4> rgba) {
    std::vector<uint8_t> px;
    for (int i = 0; i < w * h; ++i)
        px.insert(px.end(), rgba.begin(), rgba.end());
    return px;
}

constexpr std::array<uint8_t, 4> kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

TEST(AtlasPacker, PlacesApartWithTheirPaddingInsideThePage) {
    AtlasPacker packer(128, 2);
    struct Placed {
        int x, y, w, h;
    };
    std::vector<Placed> placed;
    // Mixed sizes, until the page refuses.
    for (int i = 0;; ++i) {
        const int w = 5 + (i * 7) % 23, h = 4 + (i * 11) % 19;
        auto at = packer.Place(w, h);
        if (!at)
            break;
        placed.push_back({at->x, at->y, w, h});
    }
    ASSERT_GT(placed.size(), 10u);
    for (const Placed& a : placed) {
        EXPECT_GE(a.x - 2, 0);
        EXPECT_GE(a.y - 2, 0);
        EXPECT_LE(a.x + a.w + 2, 128);
        EXPECT_LE(a.y + a.h + 2, 128);
    }
    // Padded rectangles never overlap: each picture's copied edges are its own.
    for (std::size_t i = 0; i < placed.size(); ++i)
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const Placed &a = placed[i], &b = placed[j];
            bool apart = a.x + a.w + 2 <= b.x - 2 || b.x + b.w + 2 <= a.x - 2 || a.y + a.h + 2 <= b.y - 2 ||
                         b.y + b.h + 2 <= a.y - 2;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
}

TEST(AtlasPacker, RefusesWhatCannotFitWithItsPadding) {
    AtlasPacker packer(64, 2);
    EXPECT_FALSE(packer.Place(61, 10)); // 61 + 4 > 64
    EXPECT_FALSE(packer.Place(0, 10));
    ASSERT_TRUE(packer.Place(60, 60));
    EXPECT_FALSE(packer.Place(1, 1)); // full
}

// Without a display: packing needs none, the pages upload when first drawn.
TEST(SpriteAtlas, GrowsAPageThenOpensAnotherAndRefusesLargePictures) {
    SpriteAtlas atlas({.firstPageSide = 64, .maxPageSide = 128, .maxPictureSide = 60, .padding = 2});
    const auto px = Fill(40, 40, kRed);
    // 44 padded pixels: one a 64 page, four a 128 page.
    uint32_t first = atlas.Add(px.data(), 40, 40);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(atlas.PageSide(0), 64);
    std::vector<uint32_t> ids{first};
    for (int i = 0; i < 3; ++i)
        ids.push_back(atlas.Add(px.data(), 40, 40));
    EXPECT_EQ(atlas.PageCount(), 1);
    EXPECT_EQ(atlas.PageSide(0), 128); // grown, not a second page
    uint32_t fifth = atlas.Add(px.data(), 40, 40);
    EXPECT_EQ(atlas.PageCount(), 2);
    EXPECT_EQ(atlas.PageOf(fifth), 1);
    // A freed place is won back by packing the page again, not by a new page.
    atlas.Remove(ids[1]);
    uint32_t sixth = atlas.Add(px.data(), 40, 40);
    EXPECT_EQ(atlas.PageCount(), 2);
    EXPECT_EQ(atlas.PageOf(sixth), 0);
    EXPECT_EQ(atlas.PageOf(ids[1]), -1);

    // Larger than the atlas takes, or than a page holds with its padding: refused.
    const auto large = Fill(61, 10, kRed);
    EXPECT_EQ(atlas.Add(large.data(), 61, 10), 0u);
    SpriteAtlas tight({.firstPageSide = 32, .maxPageSide = 32, .maxPictureSide = 256, .padding = 2});
    EXPECT_FALSE(tight.Takes(29, 4));
    EXPECT_TRUE(tight.Takes(28, 4));
}

// Two pictures side by side on one page, drawn through their regions by the
// software renderer at several scales and turns: only their own colour, and
// all of it, where each is drawn. Without padding this shows the regions are
// exact to the texel; with it, that the copied edges stay their own.
TEST(SpriteAtlas, ARegionSamplesOnlyItsOwnPixels) {
    std::unique_ptr<Display> display = Display::OpenOffscreen(200, 200);
    ASSERT_TRUE(display);
    for (int padding : {0, AtlasOptions{}.padding}) {
        SCOPED_TRACE(testing::Message() << "padding " << padding);
        SpriteAtlas atlas({.firstPageSide = 64, .maxPageSide = 64, .maxPictureSide = 64, .padding = padding});
        const auto red = Fill(16, 16, kRed), green = Fill(16, 16, kGreen);
        uint32_t a = atlas.Add(red.data(), 16, 16), b = atlas.Add(green.data(), 16, 16);
        TextureRegion ra = atlas.Region(a), rb = atlas.Region(b);
        ASSERT_TRUE(ra.texture);
        ASSERT_EQ(ra.texture, rb.texture);
        EXPECT_FLOAT_EQ(rb.uv.x - ra.uv.XMax(), 2.0f * static_cast<float>(padding) / 64); // neighbours
        EXPECT_FLOAT_EQ(ra.uv.y, rb.uv.y);

        struct Case {
            float scale, degrees;
        };
        const Case cases[] = {{0.5f, 0}, {1, 0}, {2, 0}, {0.5f, 30}, {1, 30}, {2, 30}, {2, 90}};
        DrawList list;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", " << c.degrees << " degrees");
            list.Clear();
            const float half = 8 * c.scale;
            for (int side = 0; side < 2; ++side) {
                const Affine2 m = Affine2::TRS({side == 0 ? 60.3f : 140.3f, 100.3f}, c.degrees, {half, half});
                const Vector2 corners[4] = {m.Apply({-1, -1}), m.Apply({1, -1}), m.Apply({1, 1}),
                                            m.Apply({-1, 1})};
                const TextureRegion& r = side == 0 ? ra : rb;
                list.AddQuad(r.texture, corners, r.uv, {1, 1, 1, 1});
            }
            display->Clear({0, 0, 0, 1});
            display->Submit(list);
            const std::vector<uint8_t> px = display->ReadPixels();
            int foreign = 0, own = 0;
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 200; ++x) {
                    const uint8_t* p =
                        &px[(static_cast<std::size_t>(y) * 200 + static_cast<std::size_t>(x)) * 4];
                    const bool left = x < 100;
                    // Green in the red one's half, red in the green one's, or blue anywhere.
                    if ((left && p[1] > 8) || (!left && p[0] > 8) || p[2] > 8)
                        ++foreign;
                    if ((left && p[0] > 200) || (!left && p[1] > 200))
                        ++own;
                }
            EXPECT_EQ(foreign, 0);
            // Each covers about its area (the turned ones' edges round either way).
            const float area = 2 * (2 * half) * (2 * half);
            EXPECT_NEAR(own, area, area * 0.2f + 16);
        }
    }
}

// The padding around a picture holds copies of its edge pixels, so that a
// filtering renderer reading half a texel past the edge (OpenGL's linear
// filter) gets what a texture of its own clamps to; past the padding the
// page is clear. Drawn whole at 1:1 to look at it.
TEST(SpriteAtlas, PaddingRepeatsThePicturesEdges) {
    std::unique_ptr<Display> display = Display::OpenOffscreen(64, 64);
    ASSERT_TRUE(display);
    SpriteAtlas atlas({.firstPageSide = 64, .maxPageSide = 64, .maxPictureSide = 64, .padding = 2});
    // 6 x 5: the left column blue, the top row green, the rest red.
    std::vector<uint8_t> px;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const auto& c = x == 0 ? kBlue : y == 0 ? kGreen : kRed;
            px.insert(px.end(), c.begin(), c.end());
        }
    const auto filler = Fill(6, 5, kRed);
    atlas.Add(filler.data(), 6, 5); // one before it: not at the page's corner
    TextureRegion r = atlas.Region(atlas.Add(px.data(), 6, 5));
    ASSERT_TRUE(r.texture);
    DrawList list;
    list.SetView({1, -1}, {0, 64}); // y up, as a camera maps it
    list.AddRect(r.texture, {0, 0, 64, 64}, {0, 0, 1, 1}, {1, 1, 1, 1});
    display->Clear({0, 0, 0, 1});
    display->Submit(list);
    const int left = static_cast<int>(r.uv.x * 64), top = static_cast<int>(r.uv.y * 64);
    ASSERT_EQ(left, 2 + 6 + 2 + 2); // beside the filler and its padding
    auto colour = [&](int x, int y) {
        auto p = display->ReadPixel(x, y);
        return std::array<uint8_t, 4>{p[0], p[1], p[2], 255};
    };
    for (int y = top - 2; y < top + 5 + 2; ++y)
        for (int x = left - 2; x < left + 6 + 2; ++x) {
            SCOPED_TRACE(testing::Message() << "page pixel " << x << "," << y);
            const bool leftEdge = x <= left, topEdge = y <= top;
            EXPECT_EQ(colour(x, y), leftEdge ? kBlue : topEdge ? kGreen : kRed);
        }
    constexpr std::array<uint8_t, 4> kClear{0, 0, 0, 255};
    for (int x = left - 2; x < left + 6 + 2; ++x)
        EXPECT_EQ(colour(x, top + 5 + 2), kClear) << "column " << x;
}

// 200 x 200 pixels at 100 per unit.
struct AtlasScene : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(display);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->GetTransform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->SetOrthographicSize(1);
    }
    void Frame() {
        run.Step();
        Renderer::RenderFrame(*display);
    }
    SpriteRenderer* Put(std::shared_ptr<Sprite> sprite, Vector2 at, float scale = 1) {
        GameObject* go = GameObject::Create(sprite->Name());
        go->GetTransform().SetPosition(at);
        go->GetTransform().SetLocalScale({scale, scale, 1});
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetSprite(std::move(sprite));
        return r;
    }
    std::array<uint8_t, 4> At(int x, int y) const { return display->ReadPixel(x, y); }
    HeadlessRunner run;
    std::unique_ptr<Display> display = Display::OpenOffscreen(200, 200);
};

std::shared_ptr<Sprite> Square(const std::string& name, const char* colour) {
    return Sprite::FromSvg(name, std::string("<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'>"
                                             "<rect width='20' height='20' fill='") +
                                     colour + "'/></svg>");
}

// A sprite that rasterises again (larger, then too large for the atlas,
// then smaller on a new screen) keeps drawing its own picture, and the
// sprites packed beside it keep theirs.
TEST_F(AtlasScene, ASpriteRasterisedAgainKeepsDrawingRight) {
    auto red = Square("red", "#ff0000"), green = Square("green", "#00ff00");
    SpriteRenderer* r = Put(red, {-0.5f, 0});
    Put(green, {0.5f, 0});
    Frame();
    EXPECT_TRUE(red->IsPacked());
    EXPECT_FLOAT_EQ(red->RasterScale(), 1);
    EXPECT_EQ(At(50, 100), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(At(150, 100), (std::array<uint8_t, 4>{0, 255, 0, 255}));

    // Twice as large: a new place on the page (the old one stays unused).
    r->GetTransform().SetLocalScale({2, 2, 1});
    Frame();
    EXPECT_TRUE(red->IsPacked());
    EXPECT_FLOAT_EQ(red->RasterScale(), 2);
    EXPECT_EQ(At(50, 100), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(At(32, 100), (std::array<uint8_t, 4>{255, 0, 0, 255})); // near its grown edge
    EXPECT_EQ(At(150, 100), (std::array<uint8_t, 4>{0, 255, 0, 255}));

    // 16 times: 320 pixels, too large for the atlas: a texture of its own.
    r->GetTransform().SetLocalScale({16, 16, 1});
    r->SetSortingOrder(-1); // under the green one
    Frame();
    EXPECT_FALSE(red->IsPacked());
    EXPECT_EQ(At(5, 5), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(At(150, 100), (std::array<uint8_t, 4>{0, 255, 0, 255}));

    // Back to its size on a smaller screen: rasterised smaller, packed again.
    r->GetTransform().SetLocalScale({1, 1, 1});
    display = Display::OpenOffscreen(100, 100);
    Frame();
    EXPECT_TRUE(red->IsPacked());
    EXPECT_FLOAT_EQ(red->RasterScale(), 0.5f);
    EXPECT_EQ(At(25, 50), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(At(75, 50), (std::array<uint8_t, 4>{0, 255, 0, 255}));
}

// Within one frame a sprite grows after its small copy is in the draw list,
// and enough new pictures follow to make the shared page pack itself again:
// the quads already in the list still draw their own pictures.
TEST_F(AtlasScene, QuadsTakenBeforeAPageIsPackedAgainStillDrawTheirPictures) {
    auto blue = Square("blue", "#0000ff");
    Put(blue, {-0.5f, 0.5f})->SetSortingOrder(0);
    Put(blue, {-0.5f, -0.5f}, 2)->SetSortingOrder(1); // grows the raster after the first copy
    // Many pictures after them, in the same frame: the page fills, grows or is packed anew.
    std::vector<std::shared_ptr<Sprite>> others;
    // 70 of 250 pixels: more than one page of 2048 holds.
    for (int i = 0; i < 70; ++i) {
        std::vector<uint8_t> px = Fill(250, 250, kGreen);
        others.push_back(Sprite::FromPixels("other" + std::to_string(i), std::move(px), 250, 250));
        Put(others.back(), {0.6f, 0.6f}, 0.1f)->SetSortingOrder(2);
    }
    Frame();
    EXPECT_EQ(At(50, 50), (std::array<uint8_t, 4>{0, 0, 255, 255}));
    EXPECT_EQ(At(50, 150), (std::array<uint8_t, 4>{0, 0, 255, 255}));
    EXPECT_EQ(At(160, 40), (std::array<uint8_t, 4>{0, 255, 0, 255}));
    EXPECT_GT(SpriteAtlas::Shared().PageCount(), 1);
}

// The bare-SDL baseline still gets a whole texture of the sprite's own.
TEST_F(AtlasScene, TextureForGivesAPackedSpriteATextureOfItsOwn) {
    auto red = Square("red", "#ff0000");
    TextureRegion packed = red->RegionFor(1);
    ASSERT_TRUE(red->IsPacked());
    const Texture* own = red->TextureFor(1);
    ASSERT_TRUE(own);
    EXPECT_NE(own, packed.texture);
    EXPECT_EQ(own->Width(), 20);
    EXPECT_EQ(own->Height(), 20);
}

} // namespace
