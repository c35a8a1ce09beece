/*
 * Reads the fighter's rig and the king's sprites from records and assembles fighters out of them:
 * a physics body, a tree of pivots and sprites, and a health bar. Minions and the king go through
 * the same private Build, which hands each piece it makes to the unit through setters and the
 * unit's Body. The minion's recipe is kept as a template and run for each object made from it,
 * while the king is created directly and then dressed with his sprites, crown, larger bar and
 * speech bubble. The component must be on the object before Build is called, since Build takes it
 * by reference, and the king's extras must follow Build, since they use what it made.
 */
#include "FighterTemplate.h"

#include "HealthBarLook.h"
#include "Minion.h"
#include "Player.h"
#include "Unit.h"
#include "engine/content/Content.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/ProgressBar.h"
#include "engine/render/Renderable.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Clutchbound::Gameplay {

namespace {

// Health bars and speech above every fighter; fighters' own orders are
// -1000 x y, a few thousand below zero on the stage.
constexpr int kBarOrder = 20000;

engine::Transform* Child(const char* name, engine::Transform& parent, engine::Vector2 at) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent);
    go->GetTransform().SetLocalPosition(at);
    return &go->GetTransform();
}

// The sprite sits at its parent's origin, because the offset is carried by the pivot it is hung
// on. Only the layer is set here; sprite, order and size are left to the caller.
engine::SpriteRenderer* Part(const char* name, engine::Transform& parent, int layer) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent);
    auto* renderer = go->AddComponent<engine::SpriteRenderer>();
    renderer->SetSortingLayerID(layer);
    return renderer;
}

} // namespace

void FighterRig::Read(engine::RecordReader& r) {
    Body = r.Required<engine::Vector2>("Body");
    Head = r.Required<engine::Vector2>("Head");
    RightHand = r.Required<engine::Vector2>("RightHand");
    LeftHand = r.Required<engine::Vector2>("LeftHand");
    RightHandSlot = r.Required<engine::Vector2>("RightHandSlot");
    LeftHandSlot = r.Required<engine::Vector2>("LeftHandSlot");
    Radius = r.Required<float>("Radius");
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(Radius > 0))
        r.FailAt("Radius", "must be greater than 0");
    // The fallback repeats the default of the Drag field in the header; change both together.
    Drag = r.Optional("Drag", 10.0f);
    HealthBarOffset = r.Required<engine::Vector2>("HealthBarOffset");
    HealthBarSize = r.Required<engine::Vector2>("HealthBarSize");
    HealthBarTrack = r.Required<engine::SpriteName>("HealthBarTrack").value;
    CoinSound = r.Required<engine::SoundName>("CoinSound").value;
    SwordEffect = r.Required<engine::SoundName>("SwordEffect").value;
    BowEffect = r.Required<engine::SoundName>("BowEffect").value;
}

FighterRig FighterRig::Load() {
    return engine::ReadRecord<FighterRig>("data/stage/fighter.json");
}

void KingLook::Read(engine::RecordReader& r) {
    Head = r.Required<engine::SpriteName>("Head").value;
    Body = r.Required<engine::SpriteName>("Body").value;
    LeftHand = r.Required<engine::SpriteName>("LeftHand").value;
    RightHand = r.Required<engine::SpriteName>("RightHand").value;
    Crown = r.Required<engine::SpriteName>("Crown").value;
    Bubble = r.Required<engine::SpriteName>("Bubble").value;
}

const char* FighterTemplate::StageLayer() {
    // A function-local static registers the layer once, on the first call. Callers look up the id
    // through this function's result, so the name is registered before NameToID sees it.
    static const bool registered = (engine::SortingLayer::Register("Stage"), true);
    (void)registered;
    return "Stage";
}

void FighterTemplate::Build(engine::GameObject& go, const FighterRig& rig, Unit& unit) {
    const int layer = engine::SortingLayer::NameToID(StageLayer());
    go.SetLayer(Unit::FightersLayer());
    auto* rigidbody = go.AddComponent<engine::Rigidbody2D>();
    rigidbody->SetFreezeRotation(true);
    rigidbody->SetMass(Unit::kStandingMass);
    rigidbody->SetDrag(rig.Drag);
    go.AddComponent<engine::CircleCollider2D>()->SetRadius(rig.Radius);
    unit.SetPhysicsBody(rigidbody);

    Body& body = unit.Body();
    engine::Transform& root = go.GetTransform();
    engine::Transform* parent = Child("Rig", root, {0, 0});
    body.Parent = parent;
    body.BodySprite = Part("Body", *Child("Body Pivot", *parent, rig.Body), layer);
    body.HeadSprite = Part("Head", *Child("Head Pivot", *parent, rig.Head), layer);
    body.RightHandSprite = Part("Right Hand", *Child("Right Hand Pivot", *parent, rig.RightHand), layer);
    // Hung on the hand's own transform rather than on its pivot, so whatever is in the slot
    // follows the hand as it moves and turns.
    body.RightHandSlot = Child("Right Hand Slot", body.RightHandSprite->GetTransform(), rig.RightHandSlot);
    // The punch reaches 4 units of the reach's space: 0.4 of the rig's.
    engine::Transform* reach = Child("Left Hand Reach", *parent, rig.LeftHand);
    reach->SetLocalScale({0.1f, 0.1f, 1});
    body.LeftHandSprite = Part("Left Hand", *reach, layer);
    // Undoes the reach's scale: 0.1 x 10 = 1, so the hand draws at its natural size and the slot
    // offset below is in the same units as the right hand's.
    body.LeftHandSprite->GetTransform().SetLocalScale({10, 10, 1});
    body.LeftHandSlot = Child("Left Hand Slot", body.LeftHandSprite->GetTransform(), rig.LeftHandSlot);
    body.SwordEffect = rig.SwordEffect;
    body.BowEffect = rig.BowEffect;

    // A child of the root, not of the rig, so turning the rig by its x scale doesn't mirror the
    // bar.
    engine::Transform* barObject = Child("Health Bar", root, rig.HealthBarOffset);
    engine::SpriteRenderer* track = Part("Track", *barObject, layer);
    track->SetSprite(rig.HealthBarTrack);
    track->SetDrawMode(engine::SpriteDrawMode::Sliced);
    // The margin counts twice, once for each side: a 0.6 x 0.08 bar gets a 0.64 x 0.12 track.
    track->SetSize({rig.HealthBarSize.x + 2 * kBarTrackMargin, rig.HealthBarSize.y + 2 * kBarTrackMargin});
    track->SetSortingOrder(kBarOrder);
    engine::SpriteRenderer* decrease = Part("Decrease", *barObject, layer);
    // Each part an order of its own, so that the bars of all fighters draw
    // part by part in few batches (the two trails never show together).
    decrease->SetSortingOrder(kBarOrder + 1);
    engine::SpriteRenderer* increase = Part("Increase", *barObject, layer);
    increase->SetSortingOrder(kBarOrder + 2);
    engine::SpriteRenderer* fill = Part("Foreground", *barObject, layer);
    fill->SetSortingOrder(kBarOrder + 3);
    auto* bar = barObject->GetGameObject().AddComponent<engine::ProgressBar>();
    bar->SetParts(fill, increase, decrease);
    bar->SetSize(rig.HealthBarSize);
    unit.SetHealthBar(bar);
    auto* look = barObject->GetGameObject().AddComponent<HealthBarLook>();
    // The look takes each part's current colour here and writes it back whenever it refreshes, so
    // a colour set on a part after this call would be overwritten. The argument order differs from
    // the bar's SetParts: the track comes first.
    look->SetParts(track, fill, increase, decrease);
    unit.SetHealthBarLook(look);
}

engine::Template FighterTemplate::Minion(const FighterRig& rig) {
    // The rig is captured by value, so the template stays usable after the caller's rig is gone.
    // Later changes to that rig don't reach it.
    return engine::Template("Minion", [rig](engine::GameObject& go) {
        auto* minion = go.AddComponent<Gameplay::Minion>();
        minion->SetCoinSound(rig.CoinSound);
        Build(go, rig, *minion);
    });
}

Player* FighterTemplate::CreateKing(const FighterRig& rig, const KingLook& look,
                                    std::shared_ptr<const PlayerConfig> config, engine::Vector3 position,
                                    engine::Transform* parent) {
    engine::CreationBatch batch;
    engine::GameObject* go = engine::GameObject::Create("King", parent);
    go->GetTransform().SetPosition(position);
    auto* king = go->AddComponent<Player>();
    // Fills in the body's sprites, the physics body and the bar's look, which the lines below use;
    // the sprites and the physics body are used without a null check.
    Build(*go, rig, *king);
    Body& body = king->Body();
    body.BodySprite->SetSprite(look.Body);
    body.HeadSprite->SetSprite(look.Head);
    body.LeftHandSprite->SetSprite(look.LeftHand);
    body.RightHandSprite->SetSprite(look.RightHand);
    // The crown rides on the head, so it bobs and turns with it.
    const int layer = engine::SortingLayer::NameToID(StageLayer());
    engine::SpriteRenderer* crown = Part("Crown", body.HeadSprite->GetTransform(), layer);
    crown->SetSprite(look.Crown);
    // One below the bars' lowest order: above the fighters' bodies, but never over a health bar.
    crown->SetSortingOrder(kBarOrder - 1);
    // He stands his ground: fighters walking into him stop, he is not shoved.
    king->PhysicsBody()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    // His health reads at a glance: a larger bar, which flashes when he is hit.
    if (HealthBarLook* bar = king->HealthBarLook()) {
        // Scales the whole bar object, track and trails alike: a 0.6 wide bar shows 0.96 wide. Its
        // offset from the feet stays the same.
        bar->SetEmphasis(kKingBarScale);
        bar->SetFlashOnHit(true);
        bar->SetAlwaysShown(true);
    }
    king->SetConfig(std::move(config));

    // The speech bubble above his head, hidden until he speaks.
    engine::Transform* bubble =
        Child("Speech Bubble", go->GetTransform(), {0.9f, rig.HealthBarOffset.y + 0.55f});
    engine::SpriteRenderer* back = Part("Bubble", *bubble, layer);
    back->SetSprite(look.Bubble);
    // Clear of the bars, which use kBarOrder to kBarOrder + 3; the text goes one higher to draw
    // over its bubble.
    back->SetSortingOrder(kBarOrder + 10);
    engine::GameObject* textObject = engine::GameObject::Create("Text", bubble);
    textObject->GetTransform().SetLocalPosition({0, 0.05f, 0});
    auto* text = textObject->AddComponent<engine::TextMesh>();
    text->SetSortingLayerID(layer);
    text->SetSortingOrder(kBarOrder + 11);
    // Left-aligned, so that the line types out from a fixed start.
    text->SetBoxSize({1.95f, 0.5f});
    text->SetAlignment(engine::TextAlignment::Left);
    text->SetFontSize(0.2f);
    text->SetFontSizeMin(0.12f);
    text->SetFontSizeMax(0.2f);
    text->SetWordWrap(true);
    text->SetColor({0.15f, 0.1f, 0.05f, 1});
    // The king gets the bubble's object as well as the text, so switching that one object covers
    // both the backing and the words.
    king->SetSpeech(&bubble->GetGameObject(), text);
    return king;
}

} // namespace Clutchbound::Gameplay
