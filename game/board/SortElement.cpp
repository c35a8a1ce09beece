/*
 * Holds one egg's kind and passes its picture, layer and order on to the sprite renderer, if there
 * is one, until the pool resets it.
 */
#include "game/board/SortElement.h"

#include "engine/audio/FeedbackPlayer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/ElementType.h"

namespace Clutchbound::Gameplay {

void SortElement::Set(const ElementType* type) {
    _type = type;
    // A null kind, or one whose Sprite() is empty, leaves the current picture in place.
    if (spriteRenderer && type && !type->Sprite().empty())
        spriteRenderer->SetSprite(type->Sprite());
}

void SortElement::SetSortingLayer(SortingLayers layer) {
    _sortingLayer = layer;
    if (spriteRenderer)
        spriteRenderer->SetSortingLayerName(SortingLayerName(layer));
}

void SortElement::SetSortingOrder(int32_t order) {
    _sortingOrder = order;
    if (spriteRenderer)
        spriteRenderer->SetSortingOrder(order);
}

// The picture is taken away too, since Set does not always replace it and a reused egg could show
// its former kind.
void SortElement::OnParked() {
    _type = nullptr;
    _sortingLayer = SortingLayers::Default;
    _sortingOrder = 0;
    if (spriteRenderer) {
        spriteRenderer->SetSprite(std::shared_ptr<engine::Sprite>());
        spriteRenderer->SetSortingLayerID(0);
        spriteRenderer->SetSortingOrder(0);
    }
}

void SortElement::PlayMovingEffect() {
    if (MovingEffect)
        MovingEffect->PlayFeedbacks();
}

} // namespace Clutchbound::Gameplay
