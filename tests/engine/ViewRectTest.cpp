// A window wider than the view's largest aspect shows the game as a centred
// strip: the camera, the canvases and the pointer mapping all work inside
// it, and only renderables that span the screen draw in the bars beside it.
#include "engine/app/HeadlessRunner.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFit.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

std::shared_ptr<Sprite> Solid(const std::string& name, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> px;
    for (int i = 0; i < 16; ++i)
        px.insert(px.end(), {r, g, b, 255});
    return Sprite::FromPixels(name, std::move(px), 4, 4, {0.5f, 0.5f}, 100);
}

// A 400 x 200 window whose view is at most 3 : 4: a 150 x 200 strip from
// x = 125, showing world -0.75..0.75 by -1..1.
class ViewRectTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetMaxAspect(0.75f);
        display = Display::OpenOffscreen(400, 200);
        ASSERT_TRUE(display);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->GetTransform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        camera->SetOrthographicSize(1);
        camera->SetBackgroundColor({0, 0, 0, 1});
        Renderer::Install(run.GetEngine(), *display, false);
    }
    void TearDown() override {
        display.reset();
        Screen::SetMaxAspect(0);
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
        Screen::ResetSafeArea();
    }
    std::array<uint8_t, 4> At(int x, int y) { return display->ReadPixel(x, y); }

    HeadlessRunner run;
    std::unique_ptr<Display> display;
    Camera* camera = nullptr;
};

TEST_F(ViewRectTest, TheCameraShowsTheCentredStrip) {
    EXPECT_EQ(Screen::ViewRect(), Rect(125, 0, 150, 200));
    EXPECT_EQ(camera->PixelWidth(), 150);
    EXPECT_FLOAT_EQ(camera->WorldRect().width, 1.5f);
    EXPECT_FLOAT_EQ(camera->ScreenWorldRect().width, 4);
    EXPECT_FLOAT_EQ(camera->ScreenWorldRect().x, -2);
    // The strip's centre is the world origin; its edges are the view's.
    Vector3 centre = camera->ScreenToWorldPoint({200, 100, 10});
    EXPECT_NEAR(centre.x, 0, 1e-5);
    EXPECT_NEAR(camera->ScreenToWorldPoint({125, 0, 10}).x, -0.75f, 1e-5);
    EXPECT_NEAR(camera->WorldToScreenPoint({0.75f, 1, 0}).x, 275, 1e-3);
    // A narrow window is all view.
    Screen::SetSize(100, 200);
    EXPECT_EQ(Screen::ViewRect(), Rect(0, 0, 100, 200));
}

TEST_F(ViewRectTest, OnlyABackdropDrawsBesideTheStrip) {
    GameObject* band = GameObject::Create("Band");
    auto* bandRenderer = band->AddComponent<SpriteRenderer>();
    bandRenderer->SetSprite(Solid("band", 0, 0, 255));
    bandRenderer->SetDrawMode(SpriteDrawMode::Sliced);
    bandRenderer->SetSize({4, 0.5f});
    bandRenderer->SetSpansScreen(true);
    band->GetTransform().SetPosition({0, 0.5f, 0});
    GameObject* wide = GameObject::Create("Wide Sprite");
    auto* wideRenderer = wide->AddComponent<SpriteRenderer>();
    wideRenderer->SetSprite(Solid("wide", 255, 0, 0));
    wideRenderer->SetDrawMode(SpriteDrawMode::Sliced);
    wideRenderer->SetSize({4, 0.5f});
    wide->GetTransform().SetPosition({0, -0.5f, 0});
    run.Step();
    EXPECT_EQ(At(20, 50)[2], 255);   // the band, in the left bar
    EXPECT_EQ(At(380, 50)[2], 255);  // and the right one
    EXPECT_EQ(At(200, 150)[0], 255); // the other sprite inside the strip
    EXPECT_EQ(At(20, 150)[0], 0);    // but not beside it
    EXPECT_EQ(At(380, 150)[0], 0);
}

TEST_F(ViewRectTest, TheUiLivesInsideTheStrip) {
    GameObject* canvasObject = GameObject::Create("UI");
    canvasObject->AddComponent<RectTransform>();
    auto* canvas = canvasObject->AddComponent<Canvas>();
    RectTransform* full = CreateUIObject("Full", canvas);
    full->SetInsets(0, 0, 0, 0);
    full->GetGameObject().AddComponent<Image>()->SetColor({0, 1, 0, 1});
    run.Step();
    EXPECT_EQ(canvas->PixelRect(), Rect(125, 0, 150, 200));
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 150.0f / 1080.0f);
    EXPECT_EQ(At(200, 100)[1], 255);
    EXPECT_EQ(At(100, 100)[1], 0);
    EXPECT_EQ(Canvas::RaycastAll({200, 100}), full->GetGameObject().GetComponent<Image>());
    EXPECT_EQ(Canvas::RaycastAll({50, 100}), nullptr);
    EXPECT_TRUE(full->ContainsScreenPoint({130, 10}));
    EXPECT_FALSE(full->ContainsScreenPoint({120, 10}));
    EXPECT_NEAR(full->ScreenRect().x, 125, 1e-3);
}

// A dimming behind a panel reaches past the canvas: flagged to span the
// screen it covers the bars beside the strip as well, while the rest of the
// UI stays inside, and it takes no taps beside the strip.
TEST_F(ViewRectTest, AGraphicThatSpansTheScreenDrawsBesideTheStrip) {
    GameObject* canvasObject = GameObject::Create("UI");
    canvasObject->AddComponent<RectTransform>();
    auto* canvas = canvasObject->AddComponent<Canvas>();
    RectTransform* dim = CreateUIObject("Dim", canvas);
    dim->SetInsets(-4000, -4000, -4000, -4000);
    auto* dimImage = dim->GetGameObject().AddComponent<Image>();
    dimImage->SetColor({0, 0, 1, 1});
    dimImage->SetSpansScreen(true);
    RectTransform* card = CreateUIObject("Card", canvas);
    card->SetInsets(-4000, 600, -4000, 600); // as wide, but a plain element
    card->GetGameObject().AddComponent<Image>()->SetColor({1, 0, 0, 1});
    run.Step();
    EXPECT_EQ(At(20, 20)[2], 255);   // the dimming, in the left bar
    EXPECT_EQ(At(380, 180)[2], 255); // and the right one
    EXPECT_EQ(At(200, 100)[0], 255); // the card over it, inside the strip
    EXPECT_EQ(At(20, 100)[0], 0);    // but not beside it
    EXPECT_EQ(At(20, 100)[2], 255);
    EXPECT_EQ(Canvas::RaycastAll({20, 100}), nullptr);
}

TEST_F(ViewRectTest, TheSafeAreaIsMeasuredWithinTheStrip) {
    GameObject* canvasObject = GameObject::Create("UI");
    canvasObject->AddComponent<RectTransform>();
    auto* canvas = canvasObject->AddComponent<Canvas>();
    RectTransform* safe = CreateUIObject("Safe", canvas);
    // A notch band across the top 20 pixels of the whole window.
    Screen::SetSafeArea({0, 0, 400, 180});
    FitToSafeArea(*safe);
    EXPECT_EQ(safe->AnchorMin(), Vector2(0, 0));
    EXPECT_FLOAT_EQ(safe->AnchorMax().x, 1);
    EXPECT_FLOAT_EQ(safe->AnchorMax().y, 0.9f);
}

TEST_F(ViewRectTest, ALoadingScreensLowerCameraShowsOnlyWithoutAScenesCamera) {
    // Made first, as a loading screen's camera is before the scene it reveals.
    auto* below = GameObject::Create("Loading Camera")->AddComponent<Camera>();
    below->SetDepth(-1);
    below->SetBackgroundColor({0, 0, 1, 1});
    EXPECT_EQ(Camera::Main(), camera);
    camera->GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), below);
    run.Step();
    EXPECT_EQ(At(20, 100)[2], 255); // its colour fills the bars
    camera->GetGameObject().SetActive(true);
    EXPECT_EQ(Camera::Main(), camera);
}

} // namespace
