/*
 * Builds the loading screen out of engine objects and hands the finished parts to the component
 * that drives it. Build lays out a camera, a canvas, the title art, the bar and the text line,
 * then adds LoadingScreen with the bar, a preload step and the name of the scene to go on to.
 * Register hands Build over as the scene's builder and routes Game through it. The next scene is
 * chosen while Build runs, so Home has to be registered before this scene is opened.
 */
#include "scenes/LoadingScene.h"

#include "core/Filler.h"
#include "core/SafeArea.h"
#include "core/TextLoop.h"
#include "data/NTPManager.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/GameScene.h"
#include "scenes/LoadingScreen.h"
#include "scenes/PortraitView.h"
#include "scenes/SceneIndex.h"

namespace Clutchbound::General {

using Brindlecap::BCHelpers::Component::UI::Filler;
using Brindlecap::BCHelpers::Component::UI::SafeArea;
using Brindlecap::BCHelpers::Component::UI::TextLoop;

namespace {
// Above every canvas of the scenes it covers.
constexpr int kSortingOrder = 1000;
// Used for both the camera's clear colour and the sky image, so the bars beside the strip and the
// canvas meet without a visible edge.
const engine::Color kSky{0.42f, 0.64f, 0.81f, 1};
const engine::Color kInk{0.11f, 0.18f, 0.30f, 1};
const engine::Color kCream{0.96f, 0.95f, 0.90f, 1};

// Adds the label to the object that already owns rect and returns it, so that a caller can still
// set a font or hand it to a TextLoop.
engine::Text* AddText(engine::RectTransform* rect, const std::string& text, float size, engine::Color color) {
    auto* label = rect->GetGameObject().AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(engine::TextAlignment::Center);
    return label;
}
} // namespace

void LoadingScene::Build() {
    UsePortraitView();
    // Only its clear colour is seen: it fills the bars beside a portrait
    // strip while no scene camera is there, below every scene's camera.
    engine::GameObject* cameraObject = engine::GameObject::Create("Loading Camera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetDepth(-1);
    camera->SetBackgroundColor(kSky);
    engine::GameObject* root = engine::GameObject::Create("Loading UI");
    root->AddComponent<engine::RectTransform>();
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(kSortingOrder);

    // The sky fills the whole canvas; the content keeps to the safe area.
    engine::RectTransform* sky = engine::CreateUIObject("Sky", canvas);
    sky->SetInsets(0, 0, 0, 0);
    sky->GetGameObject().AddComponent<engine::Image>()->SetColor(kSky);
    engine::RectTransform* safe = engine::CreateUIObject("SafeArea", canvas);
    safe->SetInsets(0, 0, 0, 0);

    engine::RectTransform* emblem = engine::CreateUIObject("Title Emblem", safe);
    // Both anchors are the same point, so the size below is the emblem's own size rather than a
    // difference from its parent's.
    emblem->SetAnchors({0.5f, 0.62f}, {0.5f, 0.62f});
    emblem->SetSizeDelta({780, 630});
    auto* emblemImage = emblem->GetGameObject().AddComponent<engine::Image>();
    emblemImage->SetSprite("loading/title_emblem");
    emblemImage->SetPreserveAspect(true);

    // The title, over a dark offset copy that keeps it readable on the sky.
    for (int layer = 0; layer < 2; ++layer) {
        engine::RectTransform* title = engine::CreateUIObject(layer == 0 ? "Title Shadow" : "Title", safe);
        // The anchors span the full width here, so the -80 below is taken off the parent's width
        // while 180 is the plain height.
        title->SetAnchors({0, 0.4f}, {1, 0.4f});
        title->SetSizeDelta({-80, 180});
        if (layer == 0)
            title->SetAnchoredPosition({6, -8});
        engine::Text* text = AddText(title, "Clutchbound", 132, layer == 0 ? kInk : kCream);
        text->SetFont(engine::FontAsset::Load("DejaVuSans-Bold"));
    }

    // The bar: a sliced track with the fill inside it, inset by the track's rim.
    engine::RectTransform* track = engine::CreateUIObject("Progress Bar", safe);
    track->SetAnchors({0.5f, 0.22f}, {0.5f, 0.22f});
    track->SetSizeDelta({760, 72});
    auto* trackImage = track->GetGameObject().AddComponent<engine::Image>();
    trackImage->SetSprite("loading/bar_track");
    trackImage->SetType(engine::Image::Type::Sliced);
    // The filler measures the bar on this clear rectangle inside the rim.
    engine::RectTransform* fillArea = engine::CreateUIObject("Fill Area", track);
    // The rim takes 12 from each side: the 760 by 72 track leaves 736 by 48 for the fill.
    fillArea->SetInsets(12, 12, 12, 12);
    auto* areaImage = fillArea->GetGameObject().AddComponent<engine::Image>();
    areaImage->SetColor(engine::Color::Clear());
    // Nobody can see this image, so it must not catch touches either.
    areaImage->SetRaycastTarget(false);
    engine::RectTransform* fill = engine::CreateUIObject("Fill", fillArea);
    fill->SetInsets(0, 0, 0, 0);
    auto* fillImage = fill->GetGameObject().AddComponent<engine::Image>();
    fillImage->SetSprite("loading/bar_fill");
    fillImage->SetType(engine::Image::Type::Sliced);
    auto* bar = fillArea->GetGameObject().AddComponent<Filler>();
    bar->SetImage(areaImage);
    bar->SetFillerImage(fillImage);

    engine::RectTransform* line = engine::CreateUIObject("Loading Line", safe);
    line->SetAnchors({0, 0.22f}, {1, 0.22f});
    // The line hangs from the same 0.22 height as the bar, so it stays 110 units below it on a
    // screen of any height.
    line->SetAnchoredPosition({0, -110});
    line->SetSizeDelta({0, 90});
    auto* lineText = AddText(line, "Loading", 56, kInk);
    auto* loop = line->GetGameObject().AddComponent<TextLoop>();
    loop->SetText(lineText);
    loop->SetDuration(0.35f);
    loop->SetPrefix("Loading");
    loop->SetTexts({"", ".", "..", "..."});

    root->AddComponent<SafeArea>();
    auto* screen = root->AddComponent<LoadingScreen>();
    screen->SetBar(bar);
    // LoadingScreen runs this only when no load was under way at its Start; on a routed change of
    // scene it is left unused.
    screen->SetPreload([] { GameScene::Preload(); });
    screen->SetNextScene(engine::SceneManager::IsRegistered(SceneIndex::Home) ? SceneIndex::Home
                                                                              : SceneIndex::Game);
}

void LoadingScene::Register(bool networkTime) {
    // The flag is captured by value because the builder can run long after Register has returned.
    engine::SceneManager::Register(SceneIndex::Loading, [networkTime](engine::Scene&) {
        Build();
        // The manager outlives this scene, which is opened again on the way to each game, so an
        // existing one must be found before another is made.
        if (networkTime && !Brindlecap::BCHelpers::NTPManager::Instance())
            engine::GameObject::Create("NTPManager")->AddComponent<Brindlecap::BCHelpers::NTPManager>();
    });
    engine::SceneLoader::Route(SceneIndex::Game, SceneIndex::Loading, SceneIndex::GameLoadSettings());
}

} // namespace Clutchbound::General
