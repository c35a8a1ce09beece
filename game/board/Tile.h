#pragma once
// One cell of the grid: knows its four neighbours, receives a placed nest,
// highlights itself as a drop target, and clears its nest, summoning an ally
// when the nest was completed.
#include "engine/base/Event.h"
#include "engine/base/Vector.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"

#include <array>
#include <optional>
#include <vector>

namespace engine {
class BoxCollider2D;
class FeedbackPlayer;
class ParticleSystem;
class SpriteRenderer;
} // namespace engine

namespace Clutchbound::Gameplay {

class ElementType;
class SortContainer;

class Tile;

// Up to four neighbouring tiles, held inline: the sort asks for them at every
// tile of a region, and a list of its own would allocate each time.
class NeighbourList {
public:
    Tile* const* begin() const { return _tiles.data(); }
    Tile* const* end() const { return _tiles.data() + _count; }
    Tile** begin() { return _tiles.data(); }
    Tile** end() { return _tiles.data() + _count; }
    std::size_t size() const { return _count; }
    bool empty() const { return _count == 0; }
    void push_back(Tile* tile) {
        if (_count < _tiles.size())
            _tiles[_count++] = tile;
    }

private:
    std::array<Tile*, 4> _tiles{};
    std::size_t _count = 0;
};

class Tile : public engine::Component {
public:
    // Neighbours by row and column index: Left (x - 1), Right (x + 1),
    // Down (y - 1), Up (y + 1). Row 0 is drawn on top, so Down is drawn above.
    Tile* Up = nullptr;
    Tile* Down = nullptr;
    Tile* Left = nullptr;
    Tile* Right = nullptr;

    // World size of the tile sprite's bounds.
    engine::Vector2 Size() const;
    SortContainer* Slot() const;
    // No nest, or its nest's object is gone.
    bool IsEmpty() const;
    bool IsCompleted() const;

    // Up, Down, Left, Right as a set: every missing neighbour shares one null entry.
    std::vector<Tile*> Neighbours() const;
    // The neighbours that exist and carry a nest, in the order Up, Down, Left, Right.
    std::vector<Tile*> NeighboursHasItem() const;
    // Those of NeighboursHasItem whose nest holds an egg of any of eggs.
    std::vector<Tile*> NeighboursHas(const std::vector<const ElementType*>& eggs) const;
    // NeighboursHas({kind}), in the same order, allocating nothing.
    NeighbourList NeighboursHolding(const ElementType* kind) const;

    // Puts a fresh nest with eggs on an empty tile, at the template's own size;
    // no sort task follows.
    bool Spawn(const std::vector<const ElementType*>& eggs);
    // The same with the eggs in exactly the given slot order, for tools and
    // tests that set up a board as it may stand during play.
    bool SpawnAsGiven(const std::vector<const ElementType*>& eggs);
    // Binds the nest, grows it onto the tile, then queues its sort task.
    // Returns an empty handle when the tile is occupied.
    engine::RoutineHandle Place(SortContainer* sortContainer);
    // The lesson's drop target: sparkles and a glow that pulses while set.
    void Highlight(bool isHighlighted);
    bool IsHighlighted() const { return _highlighted; }
    // The tile a dragged group would land on now: a steady bright glow.
    void Aim(bool isAimed);
    bool IsAimed() const { return _aimed; }
    static constexpr float kAimedGlow = 0.9f;
    static constexpr float kPulseLow = 0.3f, kPulseHigh = 0.9f, kPulseSeconds = 0.6f;
    // Takes the nest off (the tile is empty at once) and shrinks it away;
    // a completed nest summons its ally.
    void Clear(bool isCompleted);
    // The combo hook: the number of a completion within its sort task.
    void PlayCombo(std::optional<int> combo);

    // Authored parts, wired by the tile template.
    void SetNestTemplate(engine::Template nest) { sortContainerReference = std::move(nest); }
    engine::SpriteRenderer* SpriteRenderer() const { return spriteRenderer; }
    void SetSpriteRenderer(engine::SpriteRenderer* renderer) { spriteRenderer = renderer; }
    engine::BoxCollider2D* BoxCollider2D() const { return boxCollider2D; }
    void SetBoxCollider2D(engine::BoxCollider2D* collider) { boxCollider2D = collider; }
    // Played when a completed nest is cleared from the tile.
    engine::FeedbackPlayer* FullFilledEffect = nullptr;
    // Shown while the tile is highlighted as a drop target; on an object of its own.
    engine::ParticleSystem* HighlightEffect = nullptr;
    // The glow over the tile (below every nest) for Aim and Highlight; on an object of its own.
    engine::SpriteRenderer* AimGlow = nullptr;

private:
    engine::Routine Placing(engine::Ref<SortContainer> sortContainer);
    SortContainer* PutFreshNest();

    engine::Template sortContainerReference;
    engine::SpriteRenderer* spriteRenderer = nullptr;
    engine::BoxCollider2D* boxCollider2D = nullptr;
    void ShowGlow();

    engine::Ref<SortContainer> _slot;
    bool _highlighted = false;
    bool _aimed = false;
    engine::Tween _glowPulse;
};

} // namespace Clutchbound::Gameplay
