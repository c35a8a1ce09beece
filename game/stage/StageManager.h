#pragma once
// The battle stage in the upper part of the game screen: the king, the two
// spawn areas, the scrolling background and its dust, and the one minion
// template from which every ally and enemy is made. It resets the registry
// of fighters when the scene starts, creates minions (taking back, from the
// template's pool, one that died or left the stage), runs a unit wave's
// spawn routine, and plays the march between waves.
//
// The stage sits below the game flow and the UI: what it needs from them
// (the game driver to host routines that outlive fighters and to end the
// play, the level's difficulty, the coin counter) comes through the seams
// below, which those layers fill in. Without them the stage still fights:
// the difficulty reads 1, routines run on the stage itself, and the end of
// a play or an arriving coin is only announced through the events.
#include "core/Singleton.h"
#include "engine/base/Event.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"

#include <functional>
#include <vector>

namespace engine {
class ParticleSystem;
class SpriteRenderer;
class Transform;
} // namespace engine

namespace Clutchbound::Gameplay {

class MinionConfig;
class Minion;
class Player;
class SpawnArea;
class Unit;

// One blow as the stage saw it: a weapon's hit or a splash share of it.
struct Blow {
    const Unit* Attacker = nullptr;
    const Unit* Target = nullptr;
    int Damage = 0;
    bool Splash = false;
};

class StageManager : public Brindlecap::BCHelpers::Base::Singleton<StageManager> {
public:
    engine::Transform* StageTransform() const { return _stageTransform.Get(); }
    engine::Transform* BackgroundTransform() const { return _backgroundTransform.Get(); }
    Gameplay::Player* Player() const;
    SpawnArea* AllySpawnArea() const;
    SpawnArea* EnemySpawnArea() const;
    engine::ParticleSystem* MoveParticles() const;
    const engine::Template& minionReference() const { return _minionReference; }

    void SetStageTransform(engine::Transform* stage) { _stageTransform = stage; }
    void SetBackgroundTransform(engine::Transform* background) { _backgroundTransform = background; }
    void SetPlayer(Gameplay::Player* player);
    void SetSpawnAreas(SpawnArea* allies, SpawnArea* enemies);
    void SetMoveParticles(engine::ParticleSystem* particles);
    void SetMinionReference(engine::Template minion) { _minionReference = std::move(minion); }

    // At a random point of the side's area: the ally area for the king's
    // side, the enemy area for any other.
    Minion* SpawnMinion(const MinionConfig* config);
    Minion* SpawnMinion(const MinionConfig* config, engine::Vector3 spawnPoint);
    // Runs the wave's spawn routine on the stage, so that stopping the
    // caller's routine does not stop it.
    template <typename UnitWave> engine::RoutineHandle SpawnUnitWave(const UnitWave& wave) {
        return StartRoutine(wave.Spawn());
    }
    // --- The band of the view the battle keeps to.
    // bounds: the band; reachSide, reachBelow, reachAbove: how far a
    // fighter's sprites and bar reach from its feet, so that the feet keep
    // that far inside. radius: the fighters' collision circle. An empty band
    // (the default) keeps nobody in.
    void SetBand(engine::Rect bounds, float reachSide, float reachBelow, float reachAbove, float radius);
    const engine::Rect& Bounds() const { return _bounds; }
    // Where a fighter's feet may stand.
    const engine::Rect& FeetBounds() const { return _feet; }
    bool HasBand() const { return _feet.width > 0 && _feet.height > 0; }
    engine::Vector3 KeepInside(engine::Vector3 point) const;
    // Puts a teleported minion down at point (kept inside the band), or at
    // the nearest free spot close by when another fighter stands there. With
    // no free spot near, it lands where it was sent but out of the
    // collisions, and joins them once no fighter overlaps it: a landing never
    // shoves the crowd across the stage.
    void Land(Unit& unit, engine::Vector3 point);
    // Fighters landed out of the collisions and not yet back in them.
    std::size_t PendingLandings() const { return _ghosts.size(); }

    // The march between waves, 4 s: the background shifted, then scrolled back.
    engine::Routine MoveEffect();
    static constexpr float kMarchShift = 64.55832f;

    // --- Seams filled by the layers above.
    // The game driver: the host of the loot drops and of the king's delayed
    // end of the play, and what ends the play.
    void SetDriver(engine::Component* host, std::function<void(bool win)> onGameEnd);
    engine::Component& DriverHost();
    void OnGameEnd(bool win);
    // The level's difficulty multiplier; 1 without a provider or a stage.
    void SetDifficultyProvider(std::function<float()> provider) { _difficulty = std::move(provider); }
    static float CurrentDifficulty();
    // Raised when a flying coin reaches the counter (the counter adds 1).
    engine::Event<>& CoinArrived() { return _coinArrived; }

    // --- What happened, for the bot, the battle lab and tests.
    engine::Event<const Blow&>& BlowStruck() { return _blowStruck; }
    // A fighter has died (once), with the coins it drops.
    engine::Event<Unit&, int>& UnitDied() { return _unitDied; }
    engine::Event<Minion&>& MinionSpawned() { return _minionSpawned; }
    // Raised when the stage ends the play, whether or not a driver listens.
    engine::Event<bool>& GameEndRequested() { return _gameEndRequested; }

protected:
    void OnAwake() override;
    // Landed fighters rejoin the collisions before the physics step.
    void FixedUpdate() override;
    // After everything that moves fighters (pushing, walking, teleports):
    // anyone outside the band is put back on its edge.
    void LateUpdate() override;

private:
    engine::Ref<engine::Transform> _stageTransform;
    engine::Ref<engine::Transform> _backgroundTransform;
    engine::Ref<Gameplay::Player> _player;
    engine::Ref<SpawnArea> _allySpawnArea;
    engine::Ref<SpawnArea> _enemySpawnArea;
    engine::Ref<engine::ParticleSystem> _moveParticles;
    engine::Template _minionReference;

    // The fighters' positions bucketed over the band, for the landings.
    class Crowd {
    public:
        void Reset(const engine::Rect& area, float cell);
        void Add(engine::Vector2 at);
        bool Free(engine::Vector2 at, float distance) const;

    private:
        int CellOf(float value, float origin, int count) const;
        engine::Rect _area;
        float _cell = 1;
        int _columns = 0, _rows = 0;
        std::vector<std::vector<engine::Vector2>> _cells;
    };
    engine::Vector3 KeepDrawnInside(const Unit& unit, engine::Vector3 at) const;
    void GatherCrowd(const Unit* except);
    bool FreeSpot(engine::Vector2 at) const;

    engine::Rect _bounds;
    engine::Rect _feet;
    float _radius = 0.2f;
    std::vector<engine::Ref<Unit>> _ghosts;
    Crowd _crowd;
    int _crowdFrame = -1; // the frame the crowd was last gathered in
    int _spotsTried = 0;  // free spots looked for in that frame

    engine::Ref<engine::Component> _driver;
    std::function<void(bool)> _gameEnd;
    std::function<float()> _difficulty;
    engine::Event<> _coinArrived;
    engine::Event<const Blow&> _blowStruck;
    engine::Event<Unit&, int> _unitDied;
    engine::Event<Minion&> _minionSpawned;
    engine::Event<bool> _gameEndRequested;
};

} // namespace Clutchbound::Gameplay
