/*
 * Turns the stage's record into checked values and then into scene objects. The layout's Read
 * hands each area, band and strip to its own Read, which reports a value out of range under its
 * field name, so Build uses the numbers without testing them again. Build hangs the objects it
 * creates under one root, gives the stage manager the pieces it later moves or spawns from, and
 * returns plain pointers to the main ones. The arrow's pooled template is registered separately
 * and needs no layout.
 */
#include "StageBuilder.h"

#include "Player.h"
#include "SpawnArea.h"
#include "StageManager.h"
#include "StageRecords.h"
#include "WeaponProjectile.h"
#include "core/ObjectPooler.h"
#include "engine/content/Content.h"
#include "engine/render/Renderable.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "game/stage/effects/EffectContent.h"

namespace Clutchbound::Gameplay {

using Brindlecap::BCObjectPooler::PoolTemplates;

namespace {

// Battle effects above every fighter and bar on the stage.
constexpr int kEffectOrder = 25000;

// Position, offset and size stay apart because SpawnArea adds them up at each draw: position (-2,
// 1), offset (0, 0.5) and size (1, 2) give x from -2.5 to -1.5 and y from 0.5 to 2.5.
SpawnArea* MakeArea(const char* name, const StageLayout::Area& layout, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->GetTransform().SetPosition(layout.Position);
    auto* area = go->AddComponent<SpawnArea>();
    area->SetOffset(layout.Offset);
    area->SetArea(layout.Size);
    return area;
}

// The band as the record writes it, by two corners; StageLayout::Read turns it into a Rect and two
// reaches, and nothing else keeps it.
struct StageBand {
    engine::Vector2 Min, Max;
    float ReachSide = 0, ReachBelow = 0;
    void Read(engine::RecordReader& r) {
        Min = r.Required<engine::Vector2>("Min");
        Max = r.Required<engine::Vector2>("Max");
        // Written as a negated "greater than" so that NaN fails too. A flat band must not pass:
        // SetBand would clear the feet area.
        if (!(Max.x > Min.x) || !(Max.y > Min.y))
            r.FailAt("Max", "must lie above and right of Min");
        ReachSide = r.Required<float>("ReachSide");
        ReachBelow = r.Required<float>("ReachBelow");
        if (ReachSide < 0 || ReachBelow < 0)
            r.FailAt(ReachSide < 0 ? "ReachSide" : "ReachBelow", "must not be negative");
    }
};

} // namespace

void StageLayout::Area::Read(engine::RecordReader& r) {
    Position = r.Required<engine::Vector2>("Position");
    Offset = r.Optional("Offset", engine::Vector2{});
    Size = r.Required<engine::Vector2>("Area");
    // Zero is allowed and narrows the draw to the centre along that side.
    if (Size.x < 0 || Size.y < 0)
        r.FailAt("Area", "must not be negative");
}

void StageLayout::Strip::Read(engine::RecordReader& r) {
    Sprite = r.Required<engine::SpriteName>("Sprite").value;
    Width = r.Required<float>("Width");
    // Copies stand one Width apart, so at 0 they would all lie on one spot.
    if (!(Width > 0))
        r.FailAt("Width", "must be greater than 0");
    Y = r.Required<float>("Y");
    Count = r.Required<int>("Count");
    if (Count < 1)
        r.FailAt("Count", "must be at least 1");
    Ahead = r.Optional("Ahead", 1);
    // Keeps one copy at the centre, where Ahead - i is 0. The default of 1 fails for a Count of 1:
    // a single copy must give Ahead 0.
    if (Ahead < 0 || Ahead >= Count)
        r.FailAt("Ahead", "must be from 0 to Count - 1");
    Order = r.Optional("Order", 0);
}

void StageLayout::Read(engine::RecordReader& r) {
    Rig = engine::ReadNamedField(r, "Fighter", "a fighter rig record", [](const std::string& name) {
        return engine::ReadRecord<FighterRig>("data/" + name + ".json");
    });
    // A layout with a null King is still usable: Build then makes no king, even with withKing
    // true.
    King = engine::ReadNamedField(r, "King", "a king record",
                                  [](const std::string& name) { return StageRecords::Player(name); });
    Look = r.Required<KingLook>("KingLook");
    KingPosition = r.Required<engine::Vector2>("KingPosition");
    AllySpawnArea = r.Required<Area>("AllySpawnArea");
    EnemySpawnArea = r.Required<Area>("EnemySpawnArea");
    StageBand band = r.Required<StageBand>("Bounds");
    Bounds = engine::Rect::MinMax(band.Min, band.Max);
    ReachSide = band.ReachSide;
    ReachBelow = band.ReachBelow;
    Background = r.Array<Strip>("Background");
    MoveParticles = r.Required<engine::ParticleSettings>("MoveParticles");
    MoveParticlesPosition = r.Required<engine::Vector2>("MoveParticlesPosition");
}

std::optional<StageLayout> StageLayout::Load() {
    return engine::LoadRecord<StageLayout>("data/stage/stage.json");
}

// The builder holds its own copy of the record, so the caller's may go away before the pool makes
// an arrow.
void StageBuilder::RegisterPoolTemplates(const FlightRecord& arrow) {
    PoolTemplates::Register<WeaponProjectile>(
        "WeaponProjectile", engine::Template("Arrow", [arrow](engine::GameObject& go) {
                                auto* renderer = go.AddComponent<engine::SpriteRenderer>();
                                renderer->SetSprite(arrow.Sprite);
                                renderer->SetColor(arrow.Color);
                                // With the fighters: the bow sets the arrow's order above its own.
                                renderer->SetSortingLayerName(FighterTemplate::StageLayer());
                                auto* projectile = go.AddComponent<WeaponProjectile>();
                                // The stage manager measures a nocked arrow through this renderer
                                // to keep it inside the band.
                                projectile->SetSpriteRenderer(renderer);
                                projectile->SetPointTarget(arrow.PointTarget);
                                projectile->SetTimeToTarget(arrow.TimeToTarget);
                                projectile->SetAnimationCurve(arrow.Curve);
                            }).WithPlacement({}, 0, engine::Vector3::One() * arrow.Scale));
}

StageParts StageBuilder::Build(const StageLayout& layout, bool withKing) {
    StageParts parts;
    const int layer = engine::SortingLayer::NameToID(FighterTemplate::StageLayer());
    engine::GameObject* root = engine::GameObject::Create("Stage");
    parts.Stage = root->AddComponent<StageManager>();
    // King and minions stand under this transform, a sibling of the background, so the march
    // shifts the meadow without carrying them along.
    engine::Transform* stageTransform =
        &engine::GameObject::Create("Fighters", &root->GetTransform())->GetTransform();
    parts.Stage->SetStageTransform(stageTransform);

    // The strip repeats far to the left: the march shifts it by its full
    // length and scrolls it back. It is drawn past the portrait view on a
    // wide window too, so the meadow goes on beside the view with no seam
    // (the fighters stay within the view).
    engine::GameObject* background = engine::GameObject::Create("Background", &root->GetTransform());
    for (const StageLayout::Strip& strip : layout.Background) {
        for (int i = 0; i < strip.Count; ++i) {
            engine::GameObject* piece = engine::GameObject::Create("Strip", &background->GetTransform());
            // Laid from right to left: Width 4, Ahead 1 and Count 4 give x = 4, 0, -4, -8.
            piece->GetTransform().SetLocalPosition(
                {strip.Width * static_cast<float>(strip.Ahead - i), strip.Y, 0});
            auto* renderer = piece->AddComponent<engine::SpriteRenderer>();
            renderer->SetSprite(strip.Sprite);
            renderer->SetDrawMode(engine::SpriteDrawMode::Sliced);
            // Each copy is 0.01 wider than its step, so neighbours overlap a little instead of
            // just touching; the height stays the renderer's own.
            renderer->SetSize({strip.Width + 0.01f, renderer->Size().y});
            renderer->SetSortingOrder(strip.Order);
            renderer->SetSpansScreen(true);
        }
    }
    parts.Stage->SetBackgroundTransform(&background->GetTransform());

    engine::GameObject* dust = engine::GameObject::Create("Move Particles", &root->GetTransform());
    dust->GetTransform().SetPosition(layout.MoveParticlesPosition);
    auto* particles = dust->AddComponent<engine::ParticleSystem>();
    engine::ParticleSettings settings = layout.MoveParticles;
    // Set on a copy, whatever the record says: MoveEffect alone starts the dust, a second into the
    // march.
    settings.PlayOnAwake = false;
    particles->SetSettings(settings);
    // Made active, it began with the default settings: quiet until the march.
    particles->Stop();
    particles->Clear();
    particles->SetSortingLayerID(layer);
    // One below the battle effects, so they cover the dust.
    particles->SetSortingOrder(kEffectOrder - 1);
    parts.Stage->SetMoveParticles(particles);

    parts.Allies = MakeArea("Ally Spawn Area", layout.AllySpawnArea, &root->GetTransform());
    parts.Enemies = MakeArea("Enemy Spawn Area", layout.EnemySpawnArea, &root->GetTransform());
    parts.Stage->SetSpawnAreas(parts.Allies, parts.Enemies);
    // Above the feet a fighter reaches to the top of its bar's track.
    const float reachAbove =
        layout.Rig.HealthBarOffset.y + layout.Rig.HealthBarSize.y / 2 + FighterTemplate::kBarTrackMargin;
    // SetBand draws the edges in by these reaches to find where feet may stand: a band from y -2
    // to 3, with 0.05 below and 1.25 above, leaves -1.95 to 1.75. Twice the radius is the spacing
    // of landing spots.
    parts.Stage->SetBand(layout.Bounds, layout.ReachSide, layout.ReachBelow, reachAbove, layout.Rig.Radius);
    // Without this template SpawnMinion returns null.
    parts.Stage->SetMinionReference(FighterTemplate::Minion(layout.Rig));

    // Otherwise parts.King stays null and the stage gets no player, so callers must test for it.
    if (withKing && layout.King) {
        parts.King = FighterTemplate::CreateKing(layout.Rig, layout.Look, layout.King, layout.KingPosition,
                                                 stageTransform);
        parts.Stage->SetPlayer(parts.King);
    }
    return parts;
}

} // namespace Clutchbound::Gameplay
