#include "StageManager.h"

#include "Minion.h"
#include "Player.h"
#include "SpawnArea.h"
#include "Unit.h"
#include "Weapon.h"
#include "WeaponProjectile.h"
#include "core/FrameRoutineHelper.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

namespace Clutchbound::Gameplay {

using Brindlecap::BCHelpers::Methods::FrameRoutineHelper;

Gameplay::Player* StageManager::Player() const {
    return _player.Get();
}
SpawnArea* StageManager::AllySpawnArea() const {
    return _allySpawnArea.Get();
}
SpawnArea* StageManager::EnemySpawnArea() const {
    return _enemySpawnArea.Get();
}
engine::ParticleSystem* StageManager::MoveParticles() const {
    return _moveParticles.Get();
}

void StageManager::SetPlayer(Gameplay::Player* player) {
    _player = player;
}

void StageManager::SetSpawnAreas(SpawnArea* allies, SpawnArea* enemies) {
    _allySpawnArea = allies;
    _enemySpawnArea = enemies;
}

void StageManager::SetMoveParticles(engine::ParticleSystem* particles) {
    _moveParticles = particles;
}

void StageManager::OnAwake() {
    // Every play starts with an empty registry, also after a reload. The
    // sides in the order of their values as unsigned numbers: Player, Enemy.
    Unit::Units.Clear();
    (void)Unit::Units[Faction::Player];
    (void)Unit::Units[Faction::Enemy];
}

// Picks the place and leaves the creation to the other overload. Without an area for the side, the
// minion appears at the stage's own position.
Minion* StageManager::SpawnMinion(const MinionConfig* config) {
    if (!config)
        return nullptr;
    SpawnArea* area = config->Faction() == Faction::Player ? AllySpawnArea() : EnemySpawnArea();
    engine::Vector3 point = area ? area->GetRandomPoint() : GetTransform().Position();
    return SpawnMinion(config, point);
}

Minion* StageManager::SpawnMinion(const MinionConfig* config, engine::Vector3 spawnPoint) {
    if (!config || _minionReference.Empty())
        return nullptr;
    // A minion that died or left the stage fights again as a new one.
    Minion* minion = engine::ObjectPool<Minion>::Current().Take(_minionReference, KeepInside(spawnPoint), 0,
                                                                StageTransform());
    if (!minion)
        return nullptr;
    // A summoned ally lands as a teleported one does: on a free spot, or out
    // of the collisions until it has one, so that a growing army is never a pile.
    if (config->Faction() == Faction::Player)
        Land(*minion, spawnPoint);
    minion->Initialize(config);
    _minionSpawned.Invoke(*minion);
    return minion;
}

void StageManager::SetBand(engine::Rect bounds, float reachSide, float reachBelow, float reachAbove,
                           float radius) {
    _bounds = bounds;
    _radius = radius > 0 ? radius : _radius;
    if (!(bounds.width > 0) || !(bounds.height > 0)) {
        _feet = {};
        return;
    }
    const engine::Vector2 min{bounds.x + reachSide, bounds.y + reachBelow};
    const engine::Vector2 max{bounds.XMax() - reachSide, bounds.YMax() - reachAbove};
    // A band too small for a fighter keeps its feet on its middle line.
    const engine::Vector2 mid = bounds.Center();
    _feet = engine::Rect::MinMax({std::min(min.x, mid.x), std::min(min.y, mid.y)},
                                 {std::max(max.x, mid.x), std::max(max.y, mid.y)});
    if (_feet.width <= 0)
        _feet.width = 1e-4f;
    if (_feet.height <= 0)
        _feet.height = 1e-4f;
}

engine::Vector3 StageManager::KeepInside(engine::Vector3 point) const {
    if (!HasBand())
        return point;
    return {std::clamp(point.x, _feet.x, _feet.XMax()), std::clamp(point.y, _feet.y, _feet.YMax()), point.z};
}

engine::Vector3 StageManager::KeepDrawnInside(const Unit& unit, engine::Vector3 at) const {
    // Near an edge a swing or a bow held out may reach further than a
    // fighter usually does: measured there, and the fighter moved back by
    // what sticks out.
    constexpr float kNearEdge = 0.5f;
    const Gameplay::Body& body = unit.Body();
    WeaponProjectile* arrow = body.NockedArrow();
    // Sideways a swing or a bow reaches past the usual reach; below the feet
    // only an arrow on the string does.
    const bool nearSide = at.x < _feet.x + kNearEdge || at.x > _feet.XMax() - kNearEdge;
    const bool nearFloor = at.y < _feet.y + kNearEdge;
    if (!nearSide && !(nearFloor && arrow))
        return at;
    const engine::SpriteRenderer* arrowSprite = arrow ? arrow->SpriteRenderer() : nullptr;
    const engine::SpriteRenderer* parts[] = {nearSide ? body.BodySprite : nullptr,
                                             nearSide ? body.HeadSprite : nullptr,
                                             nearSide ? body.LeftHandSprite : nullptr,
                                             nearSide ? body.RightHandSprite : nullptr,
                                             nearSide && body.Weapon ? body.Weapon->SpriteRenderer()
                                                                     : nullptr,
                                             arrowSprite};
    bool any = false;
    engine::Vector2 min, max;
    for (const engine::SpriteRenderer* part : parts) {
        if (!part || !part->Sprite() || !part->Enabled())
            continue;
        engine::Rect b = part->Bounds();
        // The arrow turns to its target later in the frame: taken at any
        // turn about its point.
        if (part == arrowSprite) {
            const engine::Rect local = part->LocalBounds();
            const engine::Vector3 scale = part->GetTransform().LossyScale();
            const float reach =
                std::max(std::hypot(local.x, local.y), std::hypot(local.XMax(), local.YMax())) *
                std::max(std::abs(scale.x), std::abs(scale.y));
            const engine::Vector3 point = part->GetTransform().Position();
            b = {point.x - reach, point.y - reach, 2 * reach, 2 * reach};
        }
        min = any ? engine::Vector2{std::min(min.x, b.x), std::min(min.y, b.y)} : b.Min();
        max = any ? engine::Vector2{std::max(max.x, b.XMax()), std::max(max.y, b.YMax())} : b.Max();
        any = true;
    }
    if (!any)
        return at;
    // The transform still stands where it was when measured.
    const engine::Vector3 was = unit.GetTransform().Position();
    min += engine::Vector2{at.x - was.x, at.y - was.y};
    max += engine::Vector2{at.x - was.x, at.y - was.y};
    // With a little room: an arrow on the string still turns to its target
    // later in the frame.
    constexpr float kRoom = 0.1f;
    if (min.x < _bounds.x + kRoom)
        at.x += _bounds.x + kRoom - min.x;
    else if (max.x > _bounds.XMax() - kRoom)
        at.x -= max.x - (_bounds.XMax() - kRoom);
    if (min.y < _bounds.y + kRoom)
        at.y += _bounds.y + kRoom - min.y;
    else if (max.y > _bounds.YMax() - kRoom)
        at.y -= max.y - (_bounds.YMax() - kRoom);
    return at;
}

void StageManager::LateUpdate() {
    if (!HasBand())
        return;
    for (const auto& [side, set] : Unit::Units)
        for (Unit* unit : set) {
            engine::Transform& transform = unit->GetTransform();
            const engine::Vector3 at = transform.Position();
            const engine::Vector3 inside = KeepDrawnInside(*unit, KeepInside(at));
            if (at.x == inside.x && at.y == inside.y)
                continue;
            transform.SetPosition(inside);
            // The edge holds: no speed left towards it.
            if (engine::Rigidbody2D* rigidbody = unit->PhysicsBody()) {
                engine::Vector2 velocity = rigidbody->Velocity();
                if (inside.x != at.x)
                    velocity.x = 0;
                if (inside.y != at.y)
                    velocity.y = 0;
                rigidbody->SetVelocity(velocity);
            }
        }
}

void StageManager::Crowd::Reset(const engine::Rect& area, float cell) {
    _area = area;
    _cell = cell;
    _columns = std::max(1, static_cast<int>(std::ceil(area.width / cell)));
    _rows = std::max(1, static_cast<int>(std::ceil(area.height / cell)));
    const std::size_t count = static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_rows);
    if (_cells.size() < count)
        _cells.resize(count);
    // Each cell keeps its room for the next gathering.
    for (std::vector<engine::Vector2>& cell_ : _cells)
        cell_.clear();
}

int StageManager::Crowd::CellOf(float value, float origin, int count) const {
    return std::clamp(static_cast<int>(std::floor((value - origin) / _cell)), 0, count - 1);
}

void StageManager::Crowd::Add(engine::Vector2 at) {
    const int column = CellOf(at.x, _area.x, _columns);
    const int row = CellOf(at.y, _area.y, _rows);
    _cells[static_cast<std::size_t>(row * _columns + column)].push_back(at);
}

bool StageManager::Crowd::Free(engine::Vector2 at, float distance) const {
    // The cells are as large as the distance: the 3 x 3 around it hold every one nearer.
    const int column = CellOf(at.x, _area.x, _columns);
    const int row = CellOf(at.y, _area.y, _rows);
    const float limit = distance * distance;
    for (int r = std::max(0, row - 1); r <= std::min(_rows - 1, row + 1); ++r)
        for (int c = std::max(0, column - 1); c <= std::min(_columns - 1, column + 1); ++c)
            for (engine::Vector2 other : _cells[static_cast<std::size_t>(r * _columns + c)]) {
                const float dx = other.x - at.x, dy = other.y - at.y;
                if (dx * dx + dy * dy < limit)
                    return false;
            }
    return true;
}

void StageManager::GatherCrowd(const Unit* except) {
    _crowd.Reset(_feet, 2 * _radius);
    for (const auto& [side, set] : Unit::Units)
        for (const Unit* unit : set)
            // A fighter on its way elsewhere holds no spot, nor does one
            // out of the collisions: it waits for a spot of its own.
            if (unit != except && !unit->Hidden() && unit->InCollisions()) {
                const engine::Vector3 at = unit->GetTransform().Position();
                _crowd.Add({at.x, at.y});
            }
}

bool StageManager::FreeSpot(engine::Vector2 at) const {
    return _crowd.Free(at, 2 * _radius);
}

void StageManager::Land(Unit& unit, engine::Vector3 point) {
    point = KeepInside(point);
    if (!HasBand()) {
        unit.GetTransform().SetPosition(point);
        return;
    }
    // Gathered once a frame: the fighters landing in the same frame are
    // added one by one as they land.
    const int frame = static_cast<int>(engine::Time::FrameCount());
    if (_crowdFrame != frame) {
        GatherCrowd(&unit);
        _crowdFrame = frame;
        _spotsTried = 0;
    }
    engine::Vector3 spot = point;
    bool free = FreeSpot({point.x, point.y});
    // A frame looks for so many spots in all: the rest of a mass landing
    // waits out of the collisions and joins them as room appears.
    constexpr int kSpotsTriedPerFrame = 4000;
    // Rings around the point, a fighter's width apart, nearest first.
    constexpr int kRings = 5;
    const float step = 2 * _radius;
    for (int ring = 1; ring <= kRings && !free && _spotsTried < kSpotsTriedPerFrame; ++ring) {
        const int around = 6 * ring;
        for (int i = 0; i < around && !free; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(around);
            const engine::Vector3 candidate{point.x + step * static_cast<float>(ring) * std::cos(angle),
                                            point.y + step * static_cast<float>(ring) * std::sin(angle),
                                            point.z};
            ++_spotsTried;
            if (!_feet.Contains({candidate.x, candidate.y}) || !FreeSpot({candidate.x, candidate.y}))
                continue;
            spot = candidate;
            free = true;
        }
    }
    unit.GetTransform().SetPosition(spot);
    if (free) {
        _crowd.Add({spot.x, spot.y});
        unit.SetInCollisions(true);
        return;
    }
    // One out of the collisions already waits in the list.
    if (!unit.InCollisions())
        return;
    unit.SetInCollisions(false);
    _ghosts.emplace_back(&unit);
}

void StageManager::FixedUpdate() {
    if (_ghosts.empty())
        return;
    // Against the fighters in the collisions, and those that rejoin them
    // here one by one: two that overlap never rejoin in the same step.
    _crowd.Reset(_feet, 2 * _radius);
    for (const auto& [side, set] : Unit::Units)
        for (const Unit* unit : set)
            if (unit->InCollisions()) {
                const engine::Vector3 at = unit->GetTransform().Position();
                _crowd.Add({at.x, at.y});
            }
    _crowdFrame = -1;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _ghosts.size(); ++i) {
        Unit* unit = _ghosts[i].Get();
        if (!unit || unit->IsDead())
            continue;
        const engine::Vector3 at = unit->GetTransform().Position();
        if (unit->InCollisions() || FreeSpot({at.x, at.y})) {
            unit->SetInCollisions(true);
            _crowd.Add({at.x, at.y});
            continue;
        }
        _ghosts[kept++] = _ghosts[i];
    }
    _ghosts.resize(kept);
}

// The waits are 1 s, 1.7 s and 1.3 s. The scroll takes the last 3 s, and the dust stops 1.7 s into
// it, while the background is still slowing down.
engine::Routine StageManager::MoveEffect() {
    engine::Transform* background = BackgroundTransform();
    // 1.
    if (background)
        background->SetLocalPosition({kMarchShift, 0, 0});
    // 2.
    co_await FrameRoutineHelper::WaitFor1Second;
    // 3. Not waited for: the routine's own waits add up to the tween's end.
    if (engine::ParticleSystem* dust = MoveParticles())
        dust->Play();
    // Looked up again, since the background may have been destroyed during the wait.
    if (background = BackgroundTransform(); background)
        engine::Tweens::LocalMove(*background, {0, 0, 0}, 3).SetEase(engine::Ease::InOutSine);
    // 4.
    co_await FrameRoutineHelper::WaitForSeconds(1.7f);
    if (engine::ParticleSystem* dust = MoveParticles())
        dust->Stop();
    // 5.
    co_await FrameRoutineHelper::WaitForSeconds(3 - 1.7f);
}

void StageManager::SetDriver(engine::Component* host, std::function<void(bool)> onGameEnd) {
    _driver = host;
    _gameEnd = std::move(onGameEnd);
}

// A driver that is gone, inactive or disabled is passed over and the stage itself hosts the
// routine. The choice is made at each call, so routines already started stay where they are.
engine::Component& StageManager::DriverHost() {
    engine::Component* driver = _driver.Get();
    return driver && driver->IsActiveAndEnabled() ? *driver : *this;
}

// Listeners hear of the end before the driver's callback acts on it.
void StageManager::OnGameEnd(bool win) {
    _gameEndRequested.Invoke(win);
    if (_gameEnd)
        _gameEnd(win);
}

float StageManager::CurrentDifficulty() {
    // No search for a stage that does not exist: records are read in tools too.
    if (!engine::Engine::HasCurrent())
        return 1;
    StageManager* stage = Instance();
    return stage && stage->_difficulty ? stage->_difficulty() : 1;
}

} // namespace Clutchbound::Gameplay
