/*
 * Reads the effect records from their JSON files, checks them and turns them into templates that
 * the object pools can build from. Load either fills a whole EffectContent or gives nothing at the
 * first fault. Each record's Read settles the rules that the template builders later rely on, such
 * as a burst having one way back to its pool. The builders copy their record into the template's
 * lambda, so a template can outlive the EffectContent it came from. RegisterPools hands these
 * templates to the pools; the arrow is read along with the rest but gets no template here.
 */
#include "game/stage/effects/EffectContent.h"

#include "core/AddToPoolAfterSeconds.h"
#include "core/AddToPoolOnExit.h"
#include "core/ObjectPooler.h"
#include "engine/content/Content.h"
#include "engine/render/Renderable.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/stage/effects/CoinToUI.h"
#include "game/stage/effects/CombatEffects.h"
#include "game/stage/effects/SoulEffect.h"

#include <memory>

namespace Clutchbound::Gameplay {

using namespace Brindlecap::BCObjectPooler;

namespace {

// The shift is relative to the record's own order: with SortingOrder 5, a burst's particles are
// drawn at 6 and the soul's trail at 4, around a sprite at 5.
void SetSorting(engine::Renderable& renderer, const EffectLook& look, int above = 0) {
    renderer.SetSortingLayerName(look.SortingLayer);
    renderer.SetSortingOrder(look.SortingOrder + above);
}

// T is the pooled component that makes the object a member of its pool. It sits on the root with
// the animator and the return timer, while everything drawn sits on the Visual child.
template <typename T>
engine::Template BurstTemplate(const std::string& name, const BurstEffectRecord& record) {
    // Made once per template and captured by the lambda, so the objects built from it share one
    // constant controller instead of holding a copy each.
    std::shared_ptr<const engine::AnimatorController> controller;
    if (record.Animation)
        controller = std::make_shared<const engine::AnimatorController>(*record.Animation);
    return engine::Template(
               name,
               [record, controller](engine::GameObject& go) {
                   go.AddComponent<T>();
                   engine::GameObject& visual = record.AddVisual(go);
                   if (record.Particles) {
                       auto* particles = visual.AddComponent<engine::ParticleSystem>();
                       particles->SetSettings(*record.Particles);
                       SetSorting(*particles, record, 1);
                   }
                   if (controller) {
                       auto* animator = go.AddComponent<engine::Animator>();
                       animator->SetController(controller);
                       // The name is empty for a timed effect, which may still have an animation
                       // but must not also return when a state ends.
                       if (!record.ReturnOnExitState.empty())
                           animator->AddBehaviour<AddToPoolOnExit>(record.ReturnOnExitState,
                                                                   record.ReturnOnExitDelayFrame);
                   }
                   // Stays 0 for an effect that returns at the end of an animation state, so that
                   // one gets no timer.
                   if (record.ReturnAfterSeconds > 0)
                       go.AddComponent<AddToPoolAfterSeconds>()->SetDuration(record.ReturnAfterSeconds);
               })
        .WithPlacement({}, 0, engine::Vector3::One() * record.Scale);
}

// Pool records find a template by the short form of T's pool name:
// "Clutchbound::Gameplay::SoulEffect" is registered as "SoulEffect".
template <typename T> void RegisterPool(const engine::Template& factory) {
    PoolTemplates::Register<T>(PooledObject::ShortName(T::kPoolName), factory);
}

} // namespace

// The records' own Read methods call this first, because their later checks look at Sprite.
void EffectLook::ReadLook(engine::RecordReader& r) {
    Sprite = r.Optional<engine::SpriteName>("Sprite", {}).value;
    Color = r.Optional("Color", engine::Color{});
    Scale = r.Optional("Scale", 1.0f);
    // Written as a negation so that NaN, which fails every comparison, is refused along with 0 and
    // negative values.
    if (!(Scale > 0))
        r.FailAt("Scale", "must be positive");
    Offset = r.Optional("Offset", engine::Vector2{});
    SortingLayer = r.Optional("SortingLayer", "Default");
    if (SortingLayer.empty())
        r.FailAt("SortingLayer", "must name a layer");
    engine::SortingLayer::Register(SortingLayer);
    SortingOrder = r.Optional("SortingOrder", 0);
}

// The child is made even without a sprite, since particles are attached to it and animation tracks
// look it up by name.
engine::GameObject& EffectLook::AddVisual(engine::GameObject& go) const {
    engine::GameObject* visual = engine::GameObject::Create("Visual", &go.GetTransform());
    // This is in the root's space, and the root carries the record's Scale: an Offset of (0, 0.5)
    // with Scale 2 raises the picture by 1 unit.
    visual->GetTransform().SetLocalPosition({Offset.x, Offset.y, 0});
    if (!Sprite.empty()) {
        auto* renderer = visual->AddComponent<engine::SpriteRenderer>();
        renderer->SetSprite(Sprite);
        renderer->SetColor(Color);
        SetSorting(*renderer, *this);
    }
    return *visual;
}

void BurstEffectRecord::Read(engine::RecordReader& r) {
    ReadLook(r);
    Particles = r.Optional("Particles", std::optional<engine::ParticleSettings>{});
    Animation = r.Optional("Animation", std::optional<engine::AnimatorController>{});
    // The presence of the fields decides, not their values: a ReturnAfterSeconds of 0 beside a
    // ReturnOnExit still counts as giving both.
    const bool timed = r.Has("ReturnAfterSeconds");
    const bool onExit = r.Has("ReturnOnExit");
    // Equal means both or neither; timed then tells the two cases apart for the message.
    if (timed == onExit)
        r.Fail(timed
                   ? "give only one of ReturnAfterSeconds and ReturnOnExit: the effect would go back to its "
                     "pool twice"
                   : "give ReturnAfterSeconds or ReturnOnExit: the effect would never go back to its pool");
    if (timed) {
        ReturnAfterSeconds = r.Required<float>("ReturnAfterSeconds");
        if (!(ReturnAfterSeconds > 0))
            r.FailAt("ReturnAfterSeconds", "must be positive");
    } else {
        engine::RecordReader exit = r.Field("ReturnOnExit");
        exit.ExpectObject();
        ReturnOnExitState = exit.Required<std::string>("State");
        ReturnOnExitDelayFrame = exit.Optional("DelayFrame", 0);
        // Has to follow the reads of State and DelayFrame, as it objects to fields that nobody has
        // asked for.
        exit.ExpectAllFieldsRead();
        // Comes before the state lookup, which dereferences Animation and so relies on FailAt not
        // returning.
        if (!Animation)
            r.FailAt("ReturnOnExit", "needs an Animation whose state it waits for");
        if (!Animation->Find(ReturnOnExitState))
            exit.FailAt("State", "no animation state \"" + ReturnOnExitState + "\"");
        if (ReturnOnExitDelayFrame < 0)
            exit.FailAt("DelayFrame", "must be at least 0");
    }
    // An Animation alone is not enough: the template would have neither a sprite renderer nor a
    // particle system to draw with.
    if (Sprite.empty() && !Particles)
        r.Fail("the effect shows nothing: give a Sprite or Particles");
}

void SoulEffectRecord::Read(engine::RecordReader& r) {
    ReadLook(r);
    // The file's own values for PlayOnAwake and Space have no effect, because both are set below
    // after reading.
    Trail = r.Required<engine::ParticleSettings>("Trail");
    // The trail starts with the flight and stays where it was left.
    Trail.PlayOnAwake = false;
    Trail.Space = engine::ParticleSpace::World;
}

void FlightRecord::Read(engine::RecordReader& r) {
    ReadLook(r);
    if (Sprite.empty())
        r.FailAt("Sprite", "a flier needs a sprite");
    TimeToTarget = r.Optional("TimeToTarget", 0.45f);
    if (!(TimeToTarget > 0))
        r.FailAt("TimeToTarget", "must be positive");
    Curve = r.Optional("Curve", engine::Ease::Linear);
    PointTarget = r.Optional("PointTarget", false);
}

std::optional<EffectContent> EffectContent::Load() {
    // Declared outside the try block so that the handler can still name the record that was being
    // read.
    std::string file;
    try {
        EffectContent content;
        // Sets the path before reading, so a failure is logged against the right file. The record
        // type is taken from the member passed in, which selects the Read that runs: "die" with
        // content.Die reads effects/die.json as a BurstEffectRecord.
        auto read = [&file](const char* name, auto& out) {
            file = std::string(engine::AssetDatabase::FolderOf(engine::AssetKind::Record)) + "/effects/" +
                   name + ".json";
            out = engine::ReadRecord<std::decay_t<decltype(out)>>(file);
        };
        // The first record that throws ends the sequence, and the partly filled content is dropped
        // with it.
        read("die", content.Die);
        read("hit_blood", content.HitBlood);
        read("hit_flash", content.HitFlash);
        read("hit_magic", content.HitMagic);
        read("soul", content.Soul);
        read("coin", content.Coin);
        read("arrow", content.Arrow);
        return content;
    } catch (const std::exception& e) {
        engine::LogContentFailure("assets/" + file, e);
        return std::nullopt;
    }
}

// The text only names the built object. The pool key comes from the type given in RegisterPools,
// so the type here and the type there must agree.
engine::Template EffectContent::DieTemplate() const {
    return BurstTemplate<DieEffect>("Die Effect", Die);
}
engine::Template EffectContent::HitBloodTemplate() const {
    return BurstTemplate<HitBloodEffect>("Hit Blood Effect", HitBlood);
}
engine::Template EffectContent::HitFlashTemplate() const {
    return BurstTemplate<HitFlashEffect>("Hit Flash Effect", HitFlash);
}
engine::Template EffectContent::HitMagicTemplate() const {
    return BurstTemplate<HitMagicEffect>("Hit Magic Effect", HitMagic);
}

engine::Template EffectContent::SoulTemplate() const {
    // A copy for the lambda to hold; capturing this instead would tie the template to the lifetime
    // of the EffectContent.
    const SoulEffectRecord record = Soul;
    return engine::Template("Soul Effect",
                            [record](engine::GameObject& go) {
                                auto* soul = go.AddComponent<SoulEffect>();
                                engine::GameObject& visual = record.AddVisual(go);
                                auto* trail = visual.AddComponent<engine::ParticleSystem>();
                                trail->SetSettings(record.Trail);
                                // Behind the soul's own glow.
                                SetSorting(*trail, record, -1);
                                soul->SetParticleSystem(trail);
                                // Must follow AddVisual, because SetGlow remembers the alpha the
                                // renderer has at this moment as the one to restore. A soul record
                                // without a Sprite gives null here, which SoulEffect accepts.
                                soul->SetGlow(visual.GetComponent<engine::SpriteRenderer>());
                            })
        .WithPlacement({}, 0, engine::Vector3::One() * record.Scale);
}

engine::Template EffectContent::CoinTemplate() const {
    const FlightRecord record = Coin;
    // FlightRecord::Read insists on a sprite, so unlike a burst the coin needs no other kind of
    // visual.
    return engine::Template("Coin To UI",
                            [record](engine::GameObject& go) {
                                auto* coin = go.AddComponent<CoinToUI>();
                                coin->SetTimeToTarget(record.TimeToTarget);
                                coin->SetAnimationCurve(record.Curve);
                                record.AddVisual(go);
                            })
        .WithPlacement({}, 0, engine::Vector3::One() * record.Scale);
}

// Call this before loading the pool records that refer to these names.
void EffectContent::RegisterPools() const {
    RegisterPool<DieEffect>(DieTemplate());
    RegisterPool<HitBloodEffect>(HitBloodTemplate());
    RegisterPool<HitFlashEffect>(HitFlashTemplate());
    RegisterPool<HitMagicEffect>(HitMagicTemplate());
    RegisterPool<SoulEffect>(SoulTemplate());
    RegisterPool<CoinToUI>(CoinTemplate());
}

} // namespace Clutchbound::Gameplay
