/*
 * Assembles a demo scene in two passes: world sprites under an orthographic camera, then a canvas
 * of UI laid out inside the safe area. The small helpers create an object and hand back its main
 * component, so the builders go on configuring through that pointer. Motion comes from tweens that
 * run on after the builders have returned, and the closures that touch UI later hold Ref handles
 * and test them first. Pointer events move the one block that carries a collider and a drag
 * handler.
 */
#include "scenes/DemoScene.h"

#include "engine/audio/SoundManager.h"
#include "engine/input/EventSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFit.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"

#include <memory>
#include <string>

namespace Clutchbound::General {

namespace {

using namespace engine;

// Used both to name the block in BuildWorld and to look it up in FindDraggable; with two different
// strings the lookup would return null.
constexpr const char* kDraggableName = "Drag Block";

// Follows the pointer while dragged; lifts onto the "ActiveNest" layer and
// grows a little while held, as a nest does when picked up.
class DemoDrag : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    void OnPointerDown(PointerEventData&) override {
        if (auto* r = GetComponent<SpriteRenderer>())
            r->SetSortingLayerName("ActiveNest");
        // The running tween is ended first, so a quick press and release never leaves two tweens
        // writing the same scale.
        _scale.Kill();
        _scale = Tweens::Scale(GetTransform(), 1.15f, 0.15f).SetEase(Ease::OutBack);
    }
    void OnPointerUp(PointerEventData&) override {
        if (auto* r = GetComponent<SpriteRenderer>())
            r->SetSortingLayerName("Default");
        _scale.Kill();
        _scale = Tweens::Scale(GetTransform(), 1.0f, 0.15f).SetEase(Ease::OutBack);
    }
    void OnBeginDrag(PointerEventData& e) override {
        // Keeps the offset from pointer to block, so the block does not jump its centre under the
        // finger. With the block at (0, -1.5) and the pointer at (0.3, -1.3) the offset is (-0.3,
        // -0.2); moving the pointer to (1.3, -1.3) then puts the block at (1.0, -1.5).
        _grab = GetTransform().Position() - e.WorldPoint();
        _grab.z = 0;
    }
    void OnDrag(PointerEventData& e) override {
        // While a second finger is down the block stays where it is; the grab offset is kept, so
        // dragging resumes with it afterwards.
        if (Input::TouchCount() > 1)
            return;
        Vector3 p = e.WorldPoint() + _grab;
        // The pointer's depth is discarded and the block keeps its own z.
        p.z = GetTransform().Position().z;
        GetTransform().SetPosition(p);
    }
    // Nothing to undo here: OnPointerUp restores the layer and scale, and the block stays where
    // the last OnDrag put it.
    void OnEndDrag(PointerEventData&) override {}

private:
    // Block position minus pointer position in world units, set anew by each OnBeginDrag.
    Vector3 _grab;
    // The latest grow or shrink tween, kept so that the next press or release can end it.
    Tween _scale;
};

SpriteRenderer* AddSprite(const std::string& name, const std::string& sprite, Vector3 at,
                          const char* layer = "Default", int order = 0) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform().SetPosition(at);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetSprite(sprite);
    r->SetSortingLayerName(layer);
    r->SetSortingOrder(order);
    return r;
}

// Both anchors are set to the same point, so the text box keeps the given size instead of
// stretching with its parent, and position is an offset from that point.
Text* AddText(Component* parent, const std::string& name, const std::string& text, Vector2 anchor,
              Vector2 position, Vector2 size, float fontSize) {
    RectTransform* rt = CreateUIObject(name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    auto* t = rt->GetGameObject().AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetAlignment(TextAlignment::Center);
    return t;
}

void BuildWorld() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->SetOrthographicSize(6);
    camera->SetBackgroundColor({0.09f, 0.13f, 0.2f, 1});

    // A sliced panel stretched behind everything: its rounded border keeps its width.
    SpriteRenderer* panel = AddSprite("Panel", "demo/panel", {0, 0.9f, 0}, "Default", -10);
    panel->SetDrawMode(SpriteDrawMode::Sliced);
    panel->SetSize({6.0f, 6.8f});

    // Layers beat creation order and order in layer: the egg made first, on
    // "ActiveNest", draws over the nest ("Nest") and the strong egg ("Default", order 50).
    AddSprite("Egg on ActiveNest", "board/egg_weak", {-1.85f, 2.5f}, "ActiveNest")
        ->GetTransform()
        .SetLocalScale({2.4f, 2.4f, 1});
    AddSprite("Nest on Nest", "board/nest", {-1.55f, 2.2f}, "Nest")->GetTransform().SetLocalScale({2, 2, 1});
    AddSprite("Egg on Default", "board/egg_strong", {-0.75f, 2.55f}, "Default", 50)
        ->GetTransform()
        .SetLocalScale({2.4f, 2.4f, 1});

    // A star that spins and breathes for ever, with sparks rising off it.
    SpriteRenderer* star = AddSprite("Star", "demo/star", {1.5f, 2.4f, 0}, "Default", 5);
    // A full turn ends at the angle it began with, and linear easing keeps the speed constant, so
    // the repeat shows no seam.
    Tweens::Rotate(star->GetTransform(), -360, 4).SetEase(Ease::Linear).SetLoops(-1);
    // Yoyo plays the growth backwards on every second pass; a plain restart would snap from 1.25
    // back to the starting scale.
    Tweens::Scale(star->GetTransform(), 1.25f, 0.8f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    GameObject* sparks = GameObject::Create("Sparks", &star->GetTransform());
    auto* ps = sparks->AddComponent<ParticleSystem>();
    ParticleSettings s;
    // At 14 sparks a second and lifetimes averaging about 1.1 seconds, some 15 sparks are alive at
    // once.
    s.RateOverTime = 14;
    s.Lifetime = {0.8f, 1.4f};
    s.Speed = {0.6f, 1.3f};
    s.Size = {0.15f, 0.3f};
    s.Spread = 70;
    s.Gravity = {0, -0.4f};
    s.StartColor = {1, 0.85f, 0.3f, 1};
    // Alpha runs down to 0 over a spark's life, so it fades out rather than vanishing at full
    // brightness.
    s.ColorOverLife = ColorGradient::Between({1, 0.9f, 0.4f, 1}, {1, 0.5f, 0.1f, 0});
    s.SizeOverLife = {1, 0.3f};
    // The emitter is a child of the spinning star; world space keeps sparks already in flight from
    // being swung round with it.
    s.Space = ParticleSpace::World;
    s.Sprite = "demo/spark";
    ps->SetSettings(s);
    ps->SetSortingOrder(6);

    // The block to drag.
    SpriteRenderer* block = AddSprite(kDraggableName, "demo/grab", {0, -1.5f, 0});
    // The touch area matches the picture; if no sprite is set, a 1.2 unit square still lets the
    // block be grabbed.
    block->GetGameObject().AddComponent<BoxCollider2D>()->SetSize(block->Sprite() ? block->Sprite()->Size()
                                                                                  : Vector2{1.2f, 1.2f});
    block->GetGameObject().AddComponent<DemoDrag>();
}

void BuildUi() {
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    Canvas* canvas = canvasObject->AddComponent<Canvas>();

    // Content sits inside the screen's safe area.
    RectTransform* safe = CreateUIObject("SafeArea", canvas);
    safe->GetGameObject().AddComponent<SafeAreaFit>();

    Text* title = AddText(safe, "Title", "Clutchbound", {0.5f, 1}, {0, -140}, {900, 170}, 120);
    title->SetAutoSize(true);
    title->SetFontSizeMax(120);
    title->SetFont(FontAsset::Load("DejaVuSans-Bold"));
    title->SetColor({1, 0.86f, 0.4f, 1});
    UITweens::Fade(*title, 1, 1.2f).SetEase(Ease::OutQuad);
    title->SetAlpha(0);
    AddText(safe, "Hint", "Drag the red block", {0.5f, 0}, {0, 470}, {900, 80}, 54);

    // A dial that fills and empties: a filled image driven by a tween.
    RectTransform* dialRect = CreateUIObject("Dial", safe);
    dialRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    dialRect->SetAnchoredPosition({250, -100});
    dialRect->SetSizeDelta({120, 120});
    auto* dial = dialRect->GetGameObject().AddComponent<Image>();
    dial->SetSprite("demo/dial");
    dial->SetType(Image::Type::Filled);
    dial->SetFillMethod(Image::FillMethod::Radial360);
    dial->SetFillAmount(0);
    // The tween loops without end and reaches the dial through these closures, so they check that
    // it still exists; the getter then reports 0 and the setter does nothing.
    Ref<Image> dialRef(dial);
    Tweens::To([dialRef] { return dialRef ? dialRef->FillAmount() : 0.0f; },
               [dialRef](float v) {
                   if (dialRef)
                       dialRef->SetFillAmount(v);
               },
               1.0f, 2.0f)
        .SetTarget(dial)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo);

    // A button that plays a sound and counts the taps.
    RectTransform* buttonRect = CreateUIObject("Sound Button", safe);
    buttonRect->SetAnchors({0.5f, 0}, {0.5f, 0});
    buttonRect->SetAnchoredPosition({0, 190});
    buttonRect->SetSizeDelta({560, 170});
    auto* face = buttonRect->GetGameObject().AddComponent<Image>();
    face->SetSprite("demo/button");
    face->SetType(Image::Type::Sliced);
    auto* button = buttonRect->GetGameObject().AddComponent<Button>();
    Text* label = AddText(buttonRect, "Label", "Play sound", {0.5f, 0.5f}, {0, 6}, {500, 120}, 60);
    label->SetColor({0.35f, 0.16f, 0.02f, 1});
    // The label lies over the button's face; without this it could take the taps meant for the
    // button.
    label->SetRaycastTarget(false);
    Text* counter = AddText(safe, "Taps", "Taps: 0", {0.5f, 0}, {0, 360}, {600, 80}, 50);
    Ref<Text> counterRef(counter);
    // The event calls a copy of the listener, so the count lives outside it.
    auto taps = std::make_shared<int>(0);
    // The sound plays on each click, but the count rises only while the counter text exists. The
    // increment comes before the read, so the first tap shows "Taps: 1".
    button->OnClick().Add([counterRef, taps] {
        SoundManager::Play("ui_click", 1, SoundTrack::UI);
        if (counterRef)
            counterRef->SetText("Taps: " + std::to_string(++*taps));
    });
}

} // namespace

void DemoScene::Build() {
    BuildWorld();
    BuildUi();
}

void DemoScene::Register() {
    // The scene argument is ignored because Build creates its objects in the active scene.
    engine::SceneManager::Register(Name, [](engine::Scene&) { Build(); });
}

// Searches by way of SpriteRenderer, so the block must keep one to be found. Returns null when no
// such object exists, for example before the scene is built.
engine::GameObject* DemoScene::FindDraggable() {
    for (auto* r : engine::FindObjectsOfType<engine::SpriteRenderer>())
        if (r->GetGameObject().Name() == kDraggableName)
            return &r->GetGameObject();
    return nullptr;
}

} // namespace Clutchbound::General
