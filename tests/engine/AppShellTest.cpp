// The app shell: its options, and a headless run that writes a screenshot of
// a small known scene through the offscreen renderer, read back from the PNG.
#include "engine/app/App.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TempFolders.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

TEST(AppOptions, ParsesEveryOptionAndRefusesBadOnes) {
    std::string error;
    auto o = ParseAppOptions({"--headless", "--frames", "12", "--seed", "7", "--screenshot", "a.png",
                              "--scene", "Game", "--size", "200x300", "--software", "--print-startup"},
                             error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 12);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->screenshot, "a.png");
    EXPECT_EQ(o->scene, "Game");
    EXPECT_EQ(o->width, 200);
    EXPECT_EQ(o->height, 300);
    EXPECT_TRUE(o->sizeGiven && o->software && o->printStartup);

    auto plain = ParseAppOptions({}, error);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->headless);
    EXPECT_EQ(plain->frames, -1);
    EXPECT_FALSE(plain->seed);

    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},      {"--frames", "-1"}, {"--frames", "ten"}, {"--seed", "x"},
        {"--size", "200"}, {"--bogus"},        {"--screenshot"}};
    for (const auto& args : bad) {
        error.clear();
        EXPECT_FALSE(ParseAppOptions(args, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

// The default window: the largest 9:16 that fits the display's usable area.
TEST(AppWindow, TheDefaultWindowIsTheLargestPortraitThatFitsTheScreen) {
    struct Row {
        int usableWidth, usableHeight, width, height;
    };
    const Row rows[] = {
        {1366, 728, 405, 720},                          // a laptop: the usable height, less the task bar
        {1920, 1050, 585, 1040},                        // a desktop screen
        {2560, 1400, 783, 1392},                        // a large one
        {3840, 2120, 1080, 1920},                       // never larger than the game's own size
        {1080, 2340, 1080, 1920},                       // a portrait screen: the width decides
        {800, 560, 315, 560},     {100, 100, 180, 320}, // no screen is that small: the least size
    };
    // With the window manager's frame round it: a title bar of 37 points and
    // borders of 4 on a desktop screen, a full-height portrait screen, and a
    // screen with room to spare.
    struct Framed {
        int usableWidth, usableHeight;
        WindowFrame frame;
        int width, height;
    };
    const Framed framed[] = {
        {1920, 1050, {37, 4, 4, 4}, 567, 1008},
        {1080, 1920, {30, 0, 0, 0}, 1062, 1888},
        {3840, 2120, {37, 4, 4, 4}, 1080, 1920},
    };
    for (const Framed& r : framed) {
        auto [width, height] = FitPortraitWindow(r.usableWidth, r.usableHeight, r.frame);
        EXPECT_EQ(width, r.width) << r.usableWidth << "x" << r.usableHeight;
        EXPECT_EQ(height, r.height) << r.usableWidth << "x" << r.usableHeight;
        EXPECT_LE(height + r.frame.top + r.frame.bottom, r.usableHeight);
        EXPECT_LE(width + r.frame.left + r.frame.right, r.usableWidth);
    }
    for (const Row& r : rows) {
        auto [width, height] = FitPortraitWindow(r.usableWidth, r.usableHeight);
        EXPECT_EQ(width, r.width) << r.usableWidth << "x" << r.usableHeight;
        EXPECT_EQ(height, r.height) << r.usableWidth << "x" << r.usableHeight;
        EXPECT_EQ(width * 16, height * 9);
        if (r.usableWidth >= 180 && r.usableHeight >= 320) {
            EXPECT_TRUE(width <= r.usableWidth && height <= r.usableHeight);
        }
    }
}

std::shared_ptr<Sprite> Solid(const char* name, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> px;
    for (int i = 0; i < 16 * 16; ++i)
        px.insert(px.end(), {r, g, b, 255});
    return Sprite::FromPixels(name, px, 16, 16, {0.5f, 0.5f}, 16); // one unit a side
}

// 200 x 200 pixels, world -1..1: a sliced frame over the whole view, two
// overlapping squares on sorted layers (the top one tinted) and a text.
void BuildShotScene(Scene&) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->SetOrthographicSize(1);
    camera->SetBackgroundColor({0, 0, 0, 1});

    std::vector<uint8_t> px;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            bool frame = x < 10 || x >= 20 || y < 10 || y >= 20;
            px.insert(px.end(), {0, 0, static_cast<uint8_t>(frame ? 255 : 60), 255});
        }
    auto frameArt = Sprite::FromPixels("frame", px, 30, 30);
    frameArt->SetBorder({10, 10, 10, 10});
    auto* back = GameObject::Create("back")->AddComponent<SpriteRenderer>();
    back->SetSprite(frameArt);
    back->SetDrawMode(SpriteDrawMode::Sliced);
    back->SetSize({2, 2});
    back->SetSortingOrder(-1);

    auto* top = GameObject::Create("top")->AddComponent<SpriteRenderer>();
    top->SetSprite(Solid("white", 255, 255, 255));
    top->SetSortingLayerName("ActiveNest");
    top->SetColor({1, 0, 0, 1}); // white art tinted red
    top->GetTransform().SetPosition({-0.25f, 0.25f});
    auto* under = GameObject::Create("under")->AddComponent<SpriteRenderer>();
    under->SetSprite(Solid("green", 0, 255, 0));
    under->SetSortingLayerName("Nest");
    under->GetTransform().SetPosition({0.25f, -0.25f});

    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->SetReferenceResolution({200, 200});
    RectTransform* label = CreateUIObject("label", canvas);
    label->SetAnchors({0, 0}, {1, 0});
    label->SetPivot({0.5f, 0});
    label->SetSizeDelta({0, 24});
    label->SetAnchoredPosition({0, 12});
    auto* text = label->GetGameObject().AddComponent<Text>();
    text->SetText("WWWWWW");
    text->SetFontSize(20);
    text->SetAlignment(TextAlignment::Center);
    text->SetColor({1, 1, 0, 1});
}

class HeadlessShot : public ::testing::Test {
protected:
    void TearDown() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }
    testsupport::RealAssets assets;
    testsupport::TempDataFolder data;
};

TEST_F(HeadlessShot, ScreenshotShowsSortingTintSlicingAndText) {
    SceneManager::Register("ShotTest", BuildShotScene);
    std::string path = data.File("shot.png");
    AppOptions o;
    o.headless = true;
    o.frames = 3;
    o.screenshot = path;
    o.scene = "ShotTest";
    o.width = o.height = 200;
    o.sizeGiven = true;
    ASSERT_EQ(RunApp(o), 0);
    auto shot = Pixels::LoadPng(path);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width, 200);
    ASSERT_EQ(shot->height, 200);
    auto rgb = [&](int x, int y) {
        auto p = shot->At(x, y);
        return std::vector<int>{p[0], p[1], p[2]};
    };
    using V = std::vector<int>;
    EXPECT_EQ(rgb(100, 100), (V{255, 0, 0})); // overlap: the ActiveNest square, tinted red
    EXPECT_EQ(rgb(60, 60), (V{255, 0, 0}));   // the top square alone
    EXPECT_EQ(rgb(140, 140), (V{0, 255, 0})); // the Nest square where uncovered
    EXPECT_EQ(rgb(5, 100), (V{0, 0, 255}));   // the sliced frame's border: 10 pixels wide
    EXPECT_EQ(rgb(15, 100), (V{0, 0, 60}));   // its middle, stretched
    EXPECT_EQ(rgb(195, 5), (V{0, 0, 255}));   // a corner
    int yellow = 0;                           // the text along the bottom
    for (int y = 165; y < 190; ++y)
        for (int x = 20; x < 180; ++x)
            if (auto p = shot->At(x, y); p[0] > 200 && p[1] > 200 && p[2] < 80)
                ++yellow;
    EXPECT_GT(yellow, 150);
}

TEST_F(HeadlessShot, AnUnknownSceneIsAnErrorLineAndTheRunStillEnds) {
    AppOptions o;
    o.headless = true;
    o.frames = 2;
    o.scene = "NoSuchScene";
    LogCapture log;
    EXPECT_EQ(RunApp(o), 0);
    bool reported = false;
    for (auto& line : log.Lines())
        reported |=
            line.level == LogLevel::Error && line.text == "No scene named \"NoSuchScene\" is registered.";
    EXPECT_TRUE(reported);
}

} // namespace
