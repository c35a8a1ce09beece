/*
 * Ties a board cell to the nest on it and to its four neighbours. A nest arrives either at once
 * through PutFreshNest or through Place, which grows it and then queues the tile for sorting; it
 * leaves through Clear, which frees the slot before the nest has finished shrinking. The neighbour
 * queries serve the sorting and the search for moves. The glow is shared by Highlight and Aim,
 * which set their own flags and let ShowGlow settle what is seen.
 */
#include "game/board/Tile.h"

#include "core/ReusedList.h"
#include "engine/audio/FeedbackPlayer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "game/board/BoardEvents.h"
#include "game/board/ElementType.h"
#include "game/board/GridManager.h"
#include "game/board/SortContainer.h"

#include <algorithm>

namespace Clutchbound::Gameplay {

engine::Vector2 Tile::Size() const {
    return spriteRenderer ? spriteRenderer->Bounds().Size() : engine::Vector2{};
}

SortContainer* Tile::Slot() const {
    return _slot.Get();
}

bool Tile::IsEmpty() const {
    return !_slot;
}

bool Tile::IsCompleted() const {
    return !IsEmpty() && _slot->IsCompleted();
}

// Missing sides are null and are merged like any duplicate, so a tile with two null sides gives
// three entries, one of them null. Callers have to filter it out, as NeighboursHasItem does.
std::vector<Tile*> Tile::Neighbours() const {
    std::vector<Tile*> set;
    for (Tile* neighbour : {Up, Down, Left, Right})
        if (std::find(set.begin(), set.end(), neighbour) == set.end())
            set.push_back(neighbour);
    return set;
}

std::vector<Tile*> Tile::NeighboursHasItem() const {
    std::vector<Tile*> set = Neighbours();
    std::erase_if(set, [](Tile* tile) { return !tile || tile->IsEmpty(); });
    return set;
}

// One shared kind is enough for a neighbour to stay. With an empty eggs list none stays.
std::vector<Tile*> Tile::NeighboursHas(const std::vector<const ElementType*>& eggs) const {
    std::vector<Tile*> set = NeighboursHasItem();
    std::erase_if(set, [&eggs](Tile* tile) {
        std::vector<const ElementType*> kinds = tile->Slot()->ElementTypes();
        return std::none_of(eggs.begin(), eggs.end(), [&kinds](const ElementType* egg) {
            return std::find(kinds.begin(), kinds.end(), egg) != kinds.end();
        });
    });
    return set;
}

// Selects the same tiles as NeighboursHas with a single kind, in the order up, down, left, right,
// but counts eggs directly and builds no list of kinds for each neighbour.
NeighbourList Tile::NeighboursHolding(const ElementType* kind) const {
    NeighbourList out;
    for (Tile* neighbour : {Up, Down, Left, Right})
        if (neighbour && !neighbour->IsEmpty() && neighbour->Slot()->CountOf(kind) > 0 &&
            std::find(out.begin(), out.end(), neighbour) == out.end())
            out.push_back(neighbour);
    return out;
}

bool Tile::Spawn(const std::vector<const ElementType*>& eggs) {
    SortContainer* nest = PutFreshNest();
    if (nest)
        nest->Spawn(eggs);
    return nest != nullptr;
}

bool Tile::SpawnAsGiven(const std::vector<const ElementType*>& eggs) {
    SortContainer* nest = PutFreshNest();
    if (nest)
        nest->SpawnAsGiven(eggs);
    return nest != nullptr;
}

SortContainer* Tile::PutFreshNest() {
    if (!IsEmpty())
        return nullptr;
    SortContainer* nest = SortContainer::Make(sortContainerReference);
    if (!nest)
        return nullptr;
    _slot = nest;
    nest->Bind(*this);
    return nest;
}

// Returns an empty handle, and starts nothing, when the tile is taken or there is no nest.
engine::RoutineHandle Tile::Place(SortContainer* sortContainer) {
    if (!IsEmpty() || !sortContainer)
        return {};
    return StartRoutine(Placing(sortContainer));
}

engine::Routine Tile::Placing(engine::Ref<SortContainer> sortContainer) {
    // The nest is pending from here until its sort task ends.
    GridManager::PlacingNest pending;
    // The slot is taken before the first wait, so IsEmpty is already false while the nest grows
    // and a second Place is refused.
    _slot = sortContainer;
    sortContainer->Bind(*this);
    engine::Tween grow = engine::Tweens::Scale(sortContainer->GetTransform(), engine::Vector3::One(), 0.3f)
                             .SetEase(engine::Ease::OutBack);
    co_await grow.WaitForCompletion();
    // Queued only after the growth has ended, so this placing asks for no sort while the nest is
    // still changing size.
    GridManager::EnqueueNestPlacedTile(this);
}

void Tile::Highlight(bool isHighlighted) {
    _highlighted = isHighlighted;
    ShowGlow();
    if (!HighlightEffect)
        return;
    if (isHighlighted) {
        HighlightEffect->GetGameObject().SetActive(true);
        HighlightEffect->Play();
    } else {
        HighlightEffect->Stop();
        HighlightEffect->GetGameObject().SetActive(false);
    }
}

void Tile::Aim(bool isAimed) {
    // A repeated call with the same value must not reach ShowGlow, which would restart the pulse
    // of a highlighted tile.
    if (_aimed == isAimed)
        return;
    _aimed = isAimed;
    ShowGlow();
}

void Tile::ShowGlow() {
    // The old pulse goes first, or it would keep writing its alpha over the steady glow set below.
    // Aim wins over highlight; when the aim ends on a tile that is still highlighted, the pulse
    // starts again from the low end.
    _glowPulse.Kill();
    if (!AimGlow)
        return;
    AimGlow->GetGameObject().SetActive(_aimed || _highlighted);
    engine::Color color = AimGlow->Color();
    if (_aimed) {
        color.a = kAimedGlow;
        AimGlow->SetColor(color);
    } else if (_highlighted) {
        // Breathing between faint and bright, so the eye finds the tile among its neighbours.
        color.a = kPulseLow;
        AimGlow->SetColor(color);
        engine::SpriteRenderer* glow = AimGlow;
        _glowPulse = engine::Tweens::To([glow] { return glow->Color().a; },
                                        [glow](float alpha) {
                                            engine::Color c = glow->Color();
                                            c.a = alpha;
                                            glow->SetColor(c);
                                        },
                                        kPulseHigh, kPulseSeconds)
                         .SetEase(engine::Ease::InOutSine)
                         .SetLoops(-1, engine::LoopType::Yoyo)
                         .SetTarget(glow);
    }
}

void Tile::Clear(bool isCompleted) {
    // 1. and 2.
    if (IsEmpty())
        return;
    SortContainer* nest = _slot.Get();
    // The slot is emptied before the event, so listeners find the tile free, while the nest is
    // passed along with its eggs still in it.
    _slot.Reset();
    BoardEvents::Current().NestCleared.Invoke(*this, *nest, isCompleted);
    // 3. The tween is bound to the nest's transform, so it dies quietly if the
    // nest goes some other way first; the nest then waits in its pool.
    engine::Ref<SortContainer> leaving(nest);
    engine::Tweens::Scale(nest->GetTransform(), 0.0f, 0.3f)
        .SetEase(engine::Ease::InBack)
        .OnComplete([leaving] {
            if (SortContainer* gone = leaving.Get())
                gone->Release();
        });
    // 4.
    if (isCompleted) {
        // The eggs are still there because Release waits for the end of the shrinking. A completed
        // nest has a single kind, so the front one decides the ally.
        Brindlecap::BCHelpers::ReusedList<const ElementType*> kinds;
        nest->CollectElementTypes(*kinds);
        if (!kinds->empty())
            BoardEvents::Current().SummonAlly(GetTransform().Position(), kinds->front()->Minion());
        if (FullFilledEffect)
            FullFilledEffect->PlayFeedbacks();
    }
}

void Tile::PlayCombo(std::optional<int> combo) {
    // The test is for a missing combo, not for zero: the first nest completed by a task has number
    // 0 and is announced as well.
    if (combo)
        BoardEvents::Current().ComboPlayed.Invoke(*this, *combo);
}

} // namespace Clutchbound::Gameplay
