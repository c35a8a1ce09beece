#pragma once
// A nest: up to four eggs in four fixed slots. A nest is created inside a
// container group, bound to a tile when placed, trades eggs with the nests
// around it, and leaves the board through its tile's Clear.
#include "engine/base/Event.h"
#include "engine/base/Vector.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "game/board/SortingLayers.h"

#include <cstdint>
#include <vector>

namespace engine {
class SpriteRenderer;
class Transform;
} // namespace engine

namespace Clutchbound::Gameplay {

class ElementType;
class SortElement;
class Tile;

class SortContainer : public engine::Component {
public:
    static constexpr int MaxElementCount = 4;

    // The tile the nest is bound to; null while it waits in a container group.
    Gameplay::Tile* Tile() const;

    // World size of the nest sprite's bounds.
    engine::Vector2 Size() const;

    // Distinct kinds of the eggs that still exist, in order of first appearance.
    std::vector<const ElementType*> ElementTypes() const;
    // The same into kinds (emptied first), which keeps its storage.
    void CollectElementTypes(std::vector<const ElementType*>& kinds) const;
    // ElementTypes().size() without making the list.
    int KindCount() const;
    // ElementTypes by CountOf descending; equal counts keep their order.
    std::vector<const ElementType*> OrderedElementTypes() const;
    int ElementCount() const { return static_cast<int>(_elements.size()); }
    int EmptyCount() const { return MaxElementCount - ElementCount(); }
    bool IsFull() const { return ElementCount() > 3; }
    bool IsEmpty() const { return ElementCount() == 0; }
    // Four eggs of one kind (four of two kinds is only full).
    bool IsCompleted() const;
    int CountOf(const ElementType* type) const;
    // The first slot without an egg; null when all are taken.
    engine::Transform* GetEmptyPosition() const;

    // The eggs in list order (null entries for eggs already destroyed).
    std::vector<SortElement*> Elements() const;
    // The egg sitting in slot index; null for an empty slot or no such slot.
    SortElement* ElementInSlot(int index) const;

    SortingLayers SortingLayer() const { return _sortingLayer; }
    void SetSortingLayer(SortingLayers layer);
    int32_t SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int32_t order);

    // Fills an empty nest with new eggs, laid out by kind name.
    void Spawn(const std::vector<const ElementType*>& kinds);
    // Fills an empty nest with new eggs in exactly the given slot order. For
    // tools and tests that set up a board as it may stand during play.
    void SpawnAsGiven(const std::vector<const ElementType*>& kinds);
    // Hands the last egg of kind element to receiver's first free slot; the
    // egg keeps its place on screen until the receiver aligns.
    bool MoveEggTo(SortContainer& receiver, const ElementType* element);
    // Slides arrived eggs into their slots (an empty nest clears its tile).
    engine::Routine Align();
    // Puts the nest on tile's centre, on the Nest layer.
    void Bind(Gameplay::Tile& tile);

    // Nests and eggs are kept for reuse (engine::ObjectPool) instead of being
    // destroyed: Make takes a nest of template under parent (null: the
    // scene root), Release gives one back where it used to be destroyed.
    static SortContainer* Make(const engine::Template& nest, engine::Transform* parent = nullptr);
    void Release();
    // The pool's call once the nest waits in it: its eggs go back to their
    // own pool and its fields read as a new nest's.
    void OnParked();

    // Authored parts, wired by the nest template.
    engine::SpriteRenderer* SpriteRenderer = nullptr;
    void SetElementPositions(std::vector<engine::Transform*> slots) { elementPositions = std::move(slots); }
    const std::vector<engine::Transform*>& ElementPositions() const { return elementPositions; }
    void SetElementTemplate(engine::Template egg) { sortElementReference = std::move(egg); }

private:
    void Fill(const std::vector<const ElementType*>& kinds);
    bool HoldsLiveEgg() const;
    bool Holds(const SortElement& egg) const;
    int SlotIndexOf(const SortElement& egg) const;

    engine::Ref<Gameplay::Tile> _tile;
    engine::Template sortElementReference;
    std::vector<engine::Transform*> elementPositions;
    std::vector<engine::Ref<SortElement>> _elements;
    SortingLayers _sortingLayer = SortingLayers::Default;
    int32_t _sortingOrder = 0;
};

} // namespace Clutchbound::Gameplay
