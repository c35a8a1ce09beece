// Frames drawn offscreen through the real renderer and read back: sorting,
// tint, sliced sprites, the camera mapping, UI images and text.
#include "engine/app/HeadlessRunner.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TempFolders.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Rgba {
    int r, g, b, a;
};

std::shared_ptr<Sprite> Solid(const std::string& name, int w, int h, Rgba c, float ppu = 100) {
    std::vector<uint8_t> px;
    for (int i = 0; i < w * h; ++i)
        px.insert(px.end(), {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b),
                             static_cast<uint8_t>(c.a)});
    return Sprite::FromPixels(name, std::move(px), w, h, {0.5f, 0.5f}, ppu);
}

// 200 x 200 pixels showing world -1..1 on both axes (100 pixels per unit),
// on black.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        display = Display::OpenOffscreen(200, 200);
        ASSERT_TRUE(display);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->GetTransform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        camera->SetOrthographicSize(1);
        camera->SetBackgroundColor({0, 0, 0, 1});
        Renderer::Install(run.GetEngine(), *display, false);
    }

    SpriteRenderer* Square(const std::string& name, Vector2 at, Rgba color, int pixels = 40) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition(at);
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetSprite(Solid(name, pixels, pixels, color));
        return r;
    }

    // Pixel at column x, row y counted from the top.
    Rgba At(int x, int y) {
        auto px = display->ReadPixels();
        std::size_t i = (static_cast<std::size_t>(y) * 200 + static_cast<std::size_t>(x)) * 4;
        return {px[i], px[i + 1], px[i + 2], px[i + 3]};
    }
    void ExpectColor(int x, int y, Rgba want, int tolerance = 2) {
        Rgba got = At(x, y);
        EXPECT_NEAR(got.r, want.r, tolerance) << "at " << x << "," << y;
        EXPECT_NEAR(got.g, want.g, tolerance) << "at " << x << "," << y;
        EXPECT_NEAR(got.b, want.b, tolerance) << "at " << x << "," << y;
    }
    int CountBright(int x0, int y0, int x1, int y1) {
        auto px = display->ReadPixels();
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (px[(static_cast<std::size_t>(y) * 200 + static_cast<std::size_t>(x)) * 4] > 128)
                    ++n;
        return n;
    }

    testsupport::RealAssets assets;
    HeadlessRunner run;
    std::unique_ptr<Display> display;
    Camera* camera = nullptr;
};

constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255},
    kWhite{255, 255, 255, 255};

TEST_F(RenderFixture, SortsByLayerThenOrderThenCreation) {
    struct Case {
        const char* firstLayer;
        int firstOrder;
        const char* secondLayer;
        int secondOrder;
        bool firstOnTop;
    };
    const Case cases[] = {
        {"ActiveNest", 0, "Default", 100, true}, // a higher layer beats any order
        {"Nest", -5, "Default", 5, true},
        {"Default", 3, "Default", 2, true},  // same layer: the higher order
        {"Default", 0, "Default", 0, false}, // full tie: the later one
        {"Nest", 0, "ActiveNest", -100, false},
    };
    for (const Case& c : cases) {
        SpriteRenderer* first = Square("first", {0, 0}, kRed);
        SpriteRenderer* second = Square("second", {0, 0}, kGreen);
        first->SetSortingLayerName(c.firstLayer);
        first->SetSortingOrder(c.firstOrder);
        second->SetSortingLayerName(c.secondLayer);
        second->SetSortingOrder(c.secondOrder);
        run.Step();
        ExpectColor(100, 100, c.firstOnTop ? kRed : kGreen);
        Destroy(&first->GetGameObject());
        Destroy(&second->GetGameObject());
        run.Step();
    }
}

TEST(SortingLayers, StartWithTheGameLayersAndRegisterMoreOnTop) {
    EXPECT_EQ(SortingLayer::NameToID("Default"), 0);
    EXPECT_EQ(SortingLayer::NameToID("Nest"), 1);
    EXPECT_EQ(SortingLayer::NameToID("ActiveNest"), 2);
    int fx = SortingLayer::Register("Effects");
    EXPECT_GT(SortingLayer::GetLayerValueFromID(fx), SortingLayer::GetLayerValueFromID(2));
    EXPECT_EQ(SortingLayer::Register("Effects"), fx);
    EXPECT_EQ(SortingLayer::IDToName(fx), "Effects");
    EXPECT_EQ(SortingLayer::NameToID("NoSuchLayer"), 0);
}

TEST_F(RenderFixture, TintEnabledFlagAndActiveObject) {
    SpriteRenderer* s = Square("white", {0, 0}, kWhite);
    s->SetColor({1, 0, 0, 1});
    run.Step();
    ExpectColor(100, 100, kRed);

    s->SetColor({0, 0, 1, 0.5f}); // half transparent blue over black
    run.Step();
    ExpectColor(100, 100, {0, 0, 128, 255}, 3);

    s->SetEnabled(false);
    run.Step();
    ExpectColor(100, 100, kBlack);

    s->SetEnabled(true);
    s->GetGameObject().SetActive(false);
    run.Step();
    ExpectColor(100, 100, kBlack);
}

TEST_F(RenderFixture, CameraMapsWorldToPixels) {
    // A 10-pixel square at world (0.5, 0.5): pixel column 150, row 50 from the top.
    Square("dot", {0.5f, 0.5f}, kGreen, 10);
    run.Step();
    ExpectColor(150, 50, kGreen);
    ExpectColor(150, 150, kBlack);
    ExpectColor(50, 50, kBlack);

    // Moving the camera right moves the world left on screen.
    camera->GetTransform().SetPosition({0.5f, 0, -10});
    run.Step();
    ExpectColor(100, 50, kGreen);
}

TEST_F(RenderFixture, SlicedSpriteKeepsItsBordersAtAnySize) {
    // 30 x 30 art: a 10-pixel blue frame around a red middle.
    std::vector<uint8_t> px;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            bool frame = x < 10 || x >= 20 || y < 10 || y >= 20;
            px.insert(px.end(),
                      {static_cast<uint8_t>(frame ? 0 : 255), 0, static_cast<uint8_t>(frame ? 255 : 0), 255});
        }
    auto art = Sprite::FromPixels("frame", px, 30, 30);
    art->SetBorder({10, 10, 10, 10});
    GameObject* go = GameObject::Create("panel");
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetSprite(art);
    r->SetDrawMode(SpriteDrawMode::Sliced);
    r->SetSize({1.6f, 1.0f}); // 160 x 100 pixels: columns 20..180, rows 50..150
    run.Step();
    ExpectColor(25, 100, kBlue); // inside the left border
    ExpectColor(35, 100, kRed);  // past it: the middle stretches
    ExpectColor(100, 55, kBlue); // top border
    ExpectColor(100, 65, kRed);
    ExpectColor(175, 145, kBlue); // corner
    ExpectColor(10, 100, kBlack); // outside
    ExpectColor(100, 40, kBlack);
    EXPECT_FLOAT_EQ(r->Bounds().width, 1.6f);

    // The same sprite in simple mode stretches its border with it.
    r->SetDrawMode(SpriteDrawMode::Simple);
    go->GetTransform().SetLocalScale({160.0f / 30, 100.0f / 30, 1});
    run.Step();
    ExpectColor(35, 100, kBlue);
}

// Borders that meet (a pill whose round ends take the whole height) leave
// the middle no pixels of its own: it stretches the pixels at the seam, and
// the software renderer must not draw it as an empty white band.
TEST_F(RenderFixture, ASlicedSpriteWhoseBordersMeetStretchesTheSeam) {
    auto art = Solid("pill", 20, 20, kRed);
    art->SetBorder({10, 10, 10, 10});
    GameObject* go = GameObject::Create("pill");
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetSprite(art);
    r->SetDrawMode(SpriteDrawMode::Sliced);
    r->SetSize({1.6f, 1.0f}); // 160 x 100 pixels: columns 20..180, rows 50..150
    run.Step();
    ExpectColor(100, 100, kRed); // the middle, where both seams stretch
    ExpectColor(25, 100, kRed);  // the left end's middle row
    ExpectColor(100, 55, kRed);  // the top's middle column
}

TEST_F(RenderFixture, VectorArtRasterisesAtTheDrawnSizeAndAgainAfterAResize) {
    auto art = Sprite::FromSvg("disc", "<svg xmlns='http://www.w3.org/2000/svg' width='50' height='50'>"
                                       "<circle cx='25' cy='25' r='25' fill='#00ff00'/></svg>");
    ASSERT_TRUE(art);
    EXPECT_EQ(art->PixelSize(), Vector2(50, 50));
    GameObject* go = GameObject::Create("disc");
    go->AddComponent<SpriteRenderer>()->SetSprite(art);
    camera->SetOrthographicSize(0.5f); // 200 pixels per unit: the 50-pixel art covers 100 pixels
    run.Step();
    EXPECT_FLOAT_EQ(art->RasterScale(), 2.0f);
    ExpectColor(100, 100, kGreen);
    ExpectColor(100, 52, kGreen); // near the top of the disc: crisp, not a blurred upscale
    ExpectColor(52, 52, kBlack);  // outside the disc, in the corner of its box

    // A smaller screen rasterises smaller again, not just once larger.
    auto small = Display::OpenOffscreen(100, 100);
    Renderer::RenderFrame(*small);
    EXPECT_FLOAT_EQ(art->RasterScale(), 1.0f);
}

TEST_F(RenderFixture, SpritesSharingATextureDrawInOneBatch) {
    // Two small pictures, packed onto one atlas page: alternating, still one run.
    auto shared = Solid("shared", 8, 8, kWhite);
    auto other = Solid("other", 8, 8, kRed);
    for (int i = 0; i < 50; ++i) {
        auto* r = GameObject::Create("s")->AddComponent<SpriteRenderer>();
        r->SetSprite(i % 2 ? other : shared);
        r->GetTransform().SetPosition({-0.9f + 0.036f * static_cast<float>(i), 0});
    }
    Renderer::Stats stats = Renderer::RenderFrame(*display);
    EXPECT_EQ(stats.batches, 1u);
    EXPECT_TRUE(shared->IsPacked());

    // A picture too large for the atlas has a texture of its own; sorted
    // between them it splits the run: before, large, after.
    auto large = Solid("large", 300, 300, kBlue);
    auto* between = GameObject::Create("between")->AddComponent<SpriteRenderer>();
    between->SetSprite(large);
    between->GetTransform().SetLocalScale({0.1f, 0.1f, 1});
    auto* after = GameObject::Create("after")->AddComponent<SpriteRenderer>();
    after->SetSprite(shared);
    after->SetSortingOrder(2);
    between->SetSortingOrder(1);
    stats = Renderer::RenderFrame(*display);
    EXPECT_FALSE(large->IsPacked());
    EXPECT_EQ(stats.batches, 3u);
}

// The software renderer blits upright quads; neighbours that meet between
// pixels must still leave no column of background between them.
TEST_F(RenderFixture, NeighbouringQuadsMeetWithoutAGapInSoftware) {
    // 40.5 pixels wide each, meeting at x = 100.1.
    SpriteRenderer* left = Square("left", {-0.2015f, 0}, kRed);
    SpriteRenderer* right = Square("right", {0.2035f, 0}, kRed);
    for (SpriteRenderer* r : {left, right})
        r->GetTransform().SetLocalScale({1.0125f, 1, 1});
    run.Step();
    for (int x = 61; x < 139; ++x)
        ExpectColor(x, 100, kRed);
}

TEST_F(RenderFixture, OffscreenSpritesAreCulled) {
    Square("far", {50, 50}, kRed);
    Renderer::Stats stats = Renderer::RenderFrame(*display);
    EXPECT_EQ(stats.vertices, 0u);
}

TEST_F(RenderFixture, WorldTextSortsWithSpritesAndTakesTheTint) {
    SpriteRenderer* card = Square("card", {0, 0}, {0, 0, 255, 255}, 200);
    GameObject* go = GameObject::Create("label");
    auto* label = go->AddComponent<TextMesh>();
    label->SetText("88");
    label->SetFontSize(0.6f);
    label->SetBoxSize({2, 1});
    label->SetAlignment(TextAlignment::Center);
    label->SetColor({1, 0, 0, 1});
    label->SetSortingOrder(1);
    run.Step();
    EXPECT_GT(CountBright(50, 50, 150, 150), 200); // red glyphs over the blue card
    EXPECT_EQ(At(100, 100).g, 0);

    card->SetSortingOrder(2); // now the card hides the text
    run.Step();
    EXPECT_EQ(CountBright(0, 0, 200, 200), 0);
}

// UI on a 200 x 200 screen: the canvas is scaled from 1080 x 1920.
class UiFixture : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        GameObject* go = GameObject::Create("Canvas");
        go->AddComponent<RectTransform>();
        canvas = go->AddComponent<Canvas>();
        canvas->SetReferenceResolution({200, 200}); // one canvas unit per pixel here
    }
    // An element at pixel rect (x, y from the bottom, w, h).
    RectTransform* Element(const std::string& name, Rect r, Component* parent = nullptr) {
        RectTransform* rt = CreateUIObject(name, parent ? parent : canvas);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition(r.Min());
        rt->SetSizeDelta(r.Size());
        return rt;
    }
    Canvas* canvas = nullptr;
};

TEST_F(UiFixture, ImagesDrawOverTheWorldInHierarchyOrder) {
    Square("world", {0, 0}, kRed, 200);
    auto* back = Element("back", {50, 50, 100, 100})->GetGameObject().AddComponent<Image>();
    back->SetColor({0, 0, 1, 1});
    auto* front = Element("front", {50, 50, 50, 50})->GetGameObject().AddComponent<Image>();
    front->SetColor({0, 1, 0, 1});
    run.Step();
    ExpectColor(10, 10, kRed);    // world outside the UI
    ExpectColor(120, 80, kBlue);  // back only (row 80 from the top = 120 from the bottom)
    ExpectColor(70, 130, kGreen); // front, the later sibling, on top
}

// The game loop draws and presents a frame only when it differs from the
// last one; anything that moves, tints, shows, hides or swaps art is a change.
TEST_F(UiFixture, OnlyAChangedFrameIsDrawnAgain) {
    SpriteRenderer* square = Square("square", {0, 0}, kRed);
    auto* image = Element("image", {10, 10, 30, 30})->GetGameObject().AddComponent<Image>();
    auto* price = Element("price", {100, 100, 100, 100})->GetGameObject().AddComponent<Text>();
    price->SetFontSize(40);
    price->SetText("1");
    run.Step();
    auto drawsAfter = [&](const char* what, const std::function<void()>& change) {
        change();
        run.Step();
        bool drew = Renderer::RenderFrameIfChanged(*display);
        display->Present();
        EXPECT_FALSE(Renderer::RenderFrameIfChanged(*display)) << "again after " << what;
        return drew;
    };
    EXPECT_TRUE(drawsAfter("the first frame", [] {}));
    EXPECT_FALSE(drawsAfter("nothing", [] {}));
    EXPECT_TRUE(drawsAfter("a move", [&] { square->GetTransform().SetPosition({0.25f, 0}); }));
    EXPECT_TRUE(drawsAfter("a tint", [&] { square->SetColor({1, 1, 1, 0.5f}); }));
    EXPECT_TRUE(drawsAfter("a UI colour", [&] { image->SetColor({0, 1, 0, 1}); }));
    EXPECT_TRUE(
        drawsAfter("new art of the same size", [&] { square->SetSprite(Solid("blue", 40, 40, kBlue)); }));
    // Drawn into the texture it had, at the same size: only the pixels differ.
    EXPECT_TRUE(drawsAfter("a text of the same size", [&] { price->SetText("2"); }));
    EXPECT_TRUE(drawsAfter("a hide", [&] { image->GetGameObject().SetActive(false); }));
    EXPECT_TRUE(drawsAfter("a show", [&] { image->GetGameObject().SetActive(true); }));
    EXPECT_TRUE(drawsAfter("another background", [&] { camera->SetBackgroundColor({0, 0, 1, 1}); }));
    EXPECT_TRUE(drawsAfter("a lost window picture", [&] { display->SetNeedsRedraw(); }));
    ExpectColor(100, 100, kBlue);
}

TEST_F(UiFixture, AnchorsStretchWithTheCanvasAndInsetsHold) {
    RectTransform* bar = CreateUIObject("bar", canvas);
    bar->SetInsets(10, 20, 30, 150); // left, bottom, right, top
    bar->GetGameObject().AddComponent<Image>()->SetColor({0, 1, 0, 1});
    run.Step();
    EXPECT_EQ(bar->Size(), Vector2(160, 30));
    ExpectColor(12, 165, kGreen); // x 10..170, y from the bottom 20..50 = rows 150..180
    ExpectColor(8, 165, kBlack);
    ExpectColor(168, 152, kGreen);
    ExpectColor(172, 165, kBlack);
    EXPECT_EQ(bar->ScreenRect(), Rect(10, 20, 160, 30));
}

TEST_F(UiFixture, FilledImageShowsItsFillAmount) {
    auto* image = Element("fill", {0, 0, 200, 200})->GetGameObject().AddComponent<Image>();
    image->SetSprite(Solid("bar", 4, 4, kWhite));
    image->SetType(Image::Type::Filled);
    image->SetFillAmount(0.25f);
    run.Step();
    ExpectColor(40, 100, kWhite);
    ExpectColor(60, 100, kBlack);

    image->SetFillMethod(Image::FillMethod::Radial360);
    image->SetFillAmount(0.5f); // the right half, swept clockwise from the top
    run.Step();
    ExpectColor(150, 60, kWhite);
    ExpectColor(150, 140, kWhite);
    ExpectColor(50, 100, kBlack);
}

TEST_F(UiFixture, GroupAlphaFadesTheSubtree) {
    RectTransform* panel = Element("panel", {0, 0, 200, 200});
    auto* group = panel->GetGameObject().AddComponent<CanvasGroup>();
    Element("child", {0, 0, 200, 200}, panel)->GetGameObject().AddComponent<Image>()->SetColor({1, 1, 1, 1});
    group->SetAlpha(0.5f);
    run.Step();
    ExpectColor(100, 100, {128, 128, 128, 255}, 3);
    group->SetAlpha(0);
    run.Step();
    ExpectColor(100, 100, kBlack);
}

TEST_F(UiFixture, TextIsDrawnInsideItsBoxByAlignment) {
    auto* text = Element("label", {0, 100, 200, 100})->GetGameObject().AddComponent<Text>();
    text->SetText("Hi");
    text->SetFontSize(40);
    text->SetAlignment(TextAlignment::TopLeft);
    run.Step();
    EXPECT_GT(CountBright(0, 0, 60, 50), 40);    // the glyphs, at the top left of the upper half
    EXPECT_EQ(CountBright(100, 0, 200, 100), 0); // nothing on the right
    EXPECT_EQ(CountBright(0, 100, 200, 200), 0); // nor below the box

    text->SetAlignment(TextAlignment::BottomRight);
    text->SetColor({1, 0, 0, 1});
    run.Step();
    EXPECT_EQ(CountBright(0, 0, 100, 100), 0);
    EXPECT_GT(CountBright(140, 50, 200, 100), 40);
    EXPECT_EQ(At(199, 99).g, 0); // coloured red, not white
}

// A changing text is drawn again into the texture it had: a shorter text
// must leave nothing of the longer one behind, and a longer one must show whole.
TEST_F(UiFixture, ChangingTextLeavesNothingOfTheOldTextBehind) {
    auto* text = Element("label", {0, 100, 200, 100})->GetGameObject().AddComponent<Text>();
    text->SetFontSize(40);
    text->SetWordWrap(false);
    text->SetText("8888");
    run.Step();
    EXPECT_GT(CountBright(40, 0, 100, 50), 40);
    text->SetText("8\n8");
    run.Step();
    EXPECT_GT(CountBright(0, 0, 30, 50), 40);
    EXPECT_GT(CountBright(0, 50, 30, 100), 40);
    EXPECT_EQ(CountBright(35, 0, 200, 100), 0);
    text->SetText("888888");
    run.Step();
    EXPECT_GT(CountBright(130, 0, 160, 50), 40);
    EXPECT_EQ(CountBright(0, 50, 200, 100), 0);
}

TEST_F(UiFixture, AutoSizeShrinksTextToFitItsBox) {
    auto* text = Element("label", {0, 0, 120, 60})->GetGameObject().AddComponent<Text>();
    text->SetText("Checkpoint Cleared!");
    text->SetAutoSize(true);
    text->SetFontSizeMin(8);
    text->SetFontSizeMax(100);
    run.Step();
    float fitted = text->RenderedFontSize();
    EXPECT_LT(fitted, 60.0f);
    EXPECT_GE(fitted, 8.0f);
    EXPECT_GT(CountBright(0, 140, 120, 200), 20);
    EXPECT_EQ(CountBright(125, 0, 200, 200), 0); // wrapped and shrunk, never past the box

    // A short text in the same box grows to a larger size.
    text->SetText("9");
    run.Step();
    EXPECT_GT(text->RenderedFontSize(), fitted);
}

// A portrait 1080 x 1920 frame drawn by the software renderer, at 100 pixels
// per unit.
struct SoftwareRaster : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(display);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->GetTransform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->SetOrthographicSize(9.6f);
        Renderer::Install(run.GetEngine(), *display, false);
    }
    testsupport::RealAssets assets;
    HeadlessRunner run;
    std::unique_ptr<Display> display = Display::OpenOffscreen(1080, 1920);
};

// SDL's software rasteriser overflows on large textured triangles (garbled or
// out-of-bounds reads); the display cuts them, so a picture the size of the
// screen comes out whole and without seams.
TEST_F(SoftwareRaster, LargeTexturedQuadDrawsWholeAndSeamless) {
    constexpr int kSide = 1000;
    std::vector<uint8_t> px;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            px.insert(px.end(), {static_cast<uint8_t>(x * 255 / kSide), static_cast<uint8_t>(y * 255 / kSide),
                                 128, 255});
    auto* r = GameObject::Create("big")->AddComponent<SpriteRenderer>();
    r->SetSprite(Sprite::FromPixels("big", std::move(px), kSide, kSide));
    run.Step();
    auto frame = display->ReadPixels();
    int wrong = 0;
    const int left = (1080 - kSide) / 2, top = (1920 - kSide) / 2;
    for (int y = 2; y < kSide - 2; ++y)
        for (int x = 2; x < kSide - 2; ++x) {
            std::size_t i =
                (static_cast<std::size_t>(top + y) * 1080 + static_cast<std::size_t>(left + x)) * 4;
            if (std::abs(frame[i] - x * 255 / kSide) > 2 || std::abs(frame[i + 1] - y * 255 / kSide) > 2 ||
                frame[i + 2] != 128)
                ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}

// A cut into three (or five...) parts puts texture coordinates a rounding
// error outside 0..1, which SDL refuses with the whole call: the picture
// must still come out.
TEST_F(SoftwareRaster, QuadCutIntoThreeStillDraws) {
    constexpr int kSide = 1000;
    GameObject* big = GameObject::Create("big");
    // 1000 x 1500 pixels of a 1000-texel picture: three cuts a side.
    big->GetTransform().SetLocalScale({1, 1.5f, 1});
    big->AddComponent<SpriteRenderer>()->SetSprite(Solid("big", kSide, kSide, {200, 40, 40, 255}));
    run.Step();
    auto frame = display->ReadPixels();
    int wrong = 0;
    const int left = (1080 - kSide) / 2, top = (1920 - 1500) / 2;
    for (int y = 2; y < 1500 - 2; y += 7)
        for (int x = 2; x < kSide - 2; x += 7) {
            std::size_t i =
                (static_cast<std::size_t>(top + y) * 1080 + static_cast<std::size_t>(left + x)) * 4;
            if (std::abs(frame[i] - 200) > 2 || std::abs(frame[i + 1] - 40) > 2)
                ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}

} // namespace
