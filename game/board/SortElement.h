#pragma once
// An egg: a small sprite of one egg kind, sitting in a slot of a nest.
#include "engine/scene/Component.h"
#include "game/board/SortingLayers.h"

#include <cstdint>

namespace engine {
class FeedbackPlayer;
class SpriteRenderer;
} // namespace engine

namespace Clutchbound::Gameplay {

class ElementType;

class SortElement : public engine::Component {
public:
    const ElementType* Type() const { return _type; }
    // Stores the kind and shows its picture.
    void Set(const ElementType* type);

    SortingLayers SortingLayer() const { return _sortingLayer; }
    void SetSortingLayer(SortingLayers layer);
    int32_t SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int32_t order);

    // Authored parts, wired by the egg template.
    engine::SpriteRenderer* SpriteRenderer() const { return spriteRenderer; }
    void SetSpriteRenderer(engine::SpriteRenderer* renderer) { spriteRenderer = renderer; }

    // Played when the egg has slid into its slot after a move.
    engine::FeedbackPlayer* MovingEffect = nullptr;
    void PlayMovingEffect();

    // The pool's call once the egg waits in it (engine::ObjectPool): its
    // fields read as a new egg's.
    void OnParked();

private:
    const ElementType* _type = nullptr;
    engine::SpriteRenderer* spriteRenderer = nullptr;
    // The last values given to the renderer.
    SortingLayers _sortingLayer = SortingLayers::Default;
    int32_t _sortingOrder = 0;
};

} // namespace Clutchbound::Gameplay
