/*
 * Keeps a nest's eggs in two places: the _elements list says which eggs belong to it, and the
 * children of the slot transforms say where they sit. Fill and MoveEggTo update both. A trade
 * reparents an egg without moving it on screen, and the receiver's Align later slides it to the
 * centre of its slot, so Align has to follow the trades. List order and slot order can differ
 * after a trade or after Align has sorted the list. Nests and eggs come from pools, and OnParked
 * empties both places for the next use.
 */
#include "game/board/SortContainer.h"

#include "core/FrameRoutineHelper.h"
#include "core/ReusedList.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "game/board/BoardEvents.h"
#include "game/board/ElementType.h"
#include "game/board/SortElement.h"
#include "game/board/Tile.h"

#include <algorithm>

namespace Clutchbound::Gameplay {

using Brindlecap::BCHelpers::ReusedList;
using Brindlecap::BCHelpers::Methods::FrameRoutineHelper;

Gameplay::Tile* SortContainer::Tile() const {
    return _tile.Get();
}

engine::Vector2 SortContainer::Size() const {
    return SpriteRenderer ? SpriteRenderer->Bounds().Size() : engine::Vector2{};
}

std::vector<const ElementType*> SortContainer::ElementTypes() const {
    std::vector<const ElementType*> kinds;
    CollectElementTypes(kinds);
    return kinds;
}

void SortContainer::CollectElementTypes(std::vector<const ElementType*>& kinds) const {
    kinds.clear();
    for (const auto& ref : _elements)
        if (SortElement* egg = ref.Get();
            egg && std::find(kinds.begin(), kinds.end(), egg->Type()) == kinds.end())
            kinds.push_back(egg->Type());
}

// Counts an egg only if no earlier live egg has its kind: kinds A, B, A give 1 + 1 + 0 = 2. The
// nested loop is short and needs no storage.
int SortContainer::KindCount() const {
    int kinds = 0;
    for (std::size_t i = 0; i < _elements.size(); ++i) {
        SortElement* egg = _elements[i].Get();
        if (!egg)
            continue;
        bool seen = false;
        for (std::size_t k = 0; k < i && !seen; ++k)
            if (SortElement* earlier = _elements[k].Get())
                seen = earlier->Type() == egg->Type();
        kinds += seen ? 0 : 1;
    }
    return kinds;
}

std::vector<const ElementType*> SortContainer::OrderedElementTypes() const {
    std::vector<const ElementType*> kinds = ElementTypes();
    std::stable_sort(kinds.begin(), kinds.end(),
                     [this](const ElementType* a, const ElementType* b) { return CountOf(a) > CountOf(b); });
    return kinds;
}

bool SortContainer::IsCompleted() const {
    return KindCount() == 1 && ElementCount() > 3;
}

int SortContainer::CountOf(const ElementType* type) const {
    int count = 0;
    for (const auto& ref : _elements)
        if (SortElement* egg = ref.Get(); egg && egg->Type() == type)
            ++count;
    return count;
}

// A slot is free when its transform has no child, whatever the list says. A handed-over egg takes
// its slot as soon as it is reparented, even though it is still drawn elsewhere, so two eggs in a
// row get different slots.
engine::Transform* SortContainer::GetEmptyPosition() const {
    for (engine::Transform* slot : elementPositions)
        if (slot && slot->ChildCount() == 0)
            return slot;
    return nullptr;
}

std::vector<SortElement*> SortContainer::Elements() const {
    std::vector<SortElement*> eggs;
    eggs.reserve(_elements.size());
    for (const auto& ref : _elements)
        eggs.push_back(ref.Get());
    return eggs;
}

// Goes by the slot's child and not by _elements[index], because the two orders can differ.
SortElement* SortContainer::ElementInSlot(int index) const {
    if (index < 0 || index >= static_cast<int>(elementPositions.size()))
        return nullptr;
    engine::Transform* slot = elementPositions[static_cast<std::size_t>(index)];
    return slot && slot->ChildCount() ? slot->GetChild(0)->GetGameObject().GetComponent<SortElement>()
                                      : nullptr;
}

// The layer is also remembered, so that eggs added later by Fill get it too.
void SortContainer::SetSortingLayer(SortingLayers layer) {
    _sortingLayer = layer;
    if (SpriteRenderer)
        SpriteRenderer->SetSortingLayerName(SortingLayerName(layer));
    for (const auto& ref : _elements)
        if (SortElement* egg = ref.Get())
            egg->SetSortingLayer(layer);
}

// Eggs are drawn above their nest, one order apart by list position: with order 10 the nest is at
// 10 and four eggs at 11 to 14.
void SortContainer::SetSortingOrder(int32_t order) {
    _sortingOrder = order;
    if (SpriteRenderer)
        SpriteRenderer->SetSortingOrder(order);
    for (std::size_t i = 0; i < _elements.size(); ++i)
        if (SortElement* egg = _elements[i].Get())
            egg->SetSortingOrder(order + static_cast<int32_t>(i) + 1);
}

// A nest that still holds a live egg is left as it is, because Fill starts at slot 0 and would put
// a second egg into a taken slot.
void SortContainer::Spawn(const std::vector<const ElementType*>& kinds) {
    if (HoldsLiveEgg())
        return;
    // Stable, by insertion: a nest takes a handful of eggs, and stable_sort
    // would take a buffer every time.
    ReusedList<const ElementType*> ordered;
    ordered->assign(kinds.begin(), kinds.end());
    // Each kind moves left while its name is strictly less than the one before: c, a, b becomes a,
    // c, b and then a, b, c. Equal names never swap.
    for (std::size_t i = 1; i < ordered->size(); ++i)
        for (std::size_t k = i; k > 0 && ElementType::NameLess((*ordered)[k], (*ordered)[k - 1]); --k)
            std::swap((*ordered)[k], (*ordered)[k - 1]);
    Fill(*ordered);
}

void SortContainer::SpawnAsGiven(const std::vector<const ElementType*>& kinds) {
    if (HoldsLiveEgg())
        return;
    Fill(kinds);
}

void SortContainer::Fill(const std::vector<const ElementType*>& given) {
    std::size_t count = given.size();
    if (count > elementPositions.size()) {
        // A fifth egg would have no slot: keep the nest whole and say what was dropped.
        engine::Log::Warning(
            engine::Format("A nest has {0} slots; {1} eggs were asked for, the rest are left out",
                           {std::to_string(elementPositions.size()), std::to_string(count)}));
        count = elementPositions.size();
    }
    for (std::size_t i = 0; i < count; ++i) {
        SortElement* egg =
            engine::ObjectPool<SortElement>::Current().Take(sortElementReference, elementPositions[i]);
        // No egg from the pool leaves this slot free; the later kinds still go to their own slots.
        if (!egg)
            continue;
        egg->Set(given[i]);
        egg->SetSortingLayer(_sortingLayer);
        egg->SetSortingOrder(_sortingOrder + static_cast<int32_t>(i) + 1);
        _elements.emplace_back(egg);
    }
}

// Every check comes before the first change, so a false result means that both nests are
// untouched.
bool SortContainer::MoveEggTo(SortContainer& receiver, const ElementType* element) {
    // 1. and 2.
    if (CountOf(element) == 0)
        return false;
    if (receiver.ElementCount() > 3)
        return false;
    engine::Transform* slot = receiver.GetEmptyPosition();
    if (!slot)
        return false;
    // 3. The last egg of the kind changes nest and keeps its place on screen.
    auto last =
        std::find_if(_elements.rbegin(), _elements.rend(), [element](const engine::Ref<SortElement>& ref) {
            return ref && ref->Type() == element;
        });
    // The egg is read before the erase, which invalidates the iterator. CountOf above has proved
    // that the search finds one.
    SortElement* egg = last->Get();
    // A reverse iterator's base lies one element further on, hence the extra step: in A, B, A, C
    // the last A is at index 2, and next(last).base() points to index 2.
    _elements.erase(std::next(last).base());
    // Keeping the world position leaves the egg with an offset from its new slot, and that offset
    // is how Align recognises an egg that has to slide.
    egg->GetTransform().SetParent(slot, true);
    receiver._elements.emplace_back(egg);
    // Raised once both lists and the slot are up to date, so listeners see the finished trade.
    BoardEvents::Current().EggHandedOver.Invoke(*this, receiver, element);
    return true;
}

engine::Routine SortContainer::Align() {
    // The nest can go away during a wait, so this Ref is checked before its members are used
    // again.
    engine::Ref<SortContainer> self(this);
    // 1. An empty nest leaves its tile, unless the tile has meanwhile been
    // cleared and taken by another nest.
    if (_elements.empty()) {
        co_await FrameRoutineHelper::WaitFor300MilliSeconds;
        if (!self)
            co_return;
        if (Gameplay::Tile* tile = Tile(); tile && tile->Slot() == this)
            tile->Clear(false);
    }
    // 2. List order by kind name; no egg changes its slot.
    if (ElementCount() >= 2 && KindCount() >= 2) {
        // Stable, by insertion: a nest holds a handful of eggs, and
        // stable_sort would take a buffer every time.
        auto less = [](const engine::Ref<SortElement>& a, const engine::Ref<SortElement>& b) {
            return a && b && ElementType::NameLess(a->Type(), b->Type());
        };
        // An empty Ref is never less than another, nor another less than it, so the sort does not
        // read through it and no egg passes it.
        for (std::size_t i = 1; i < _elements.size(); ++i)
            for (std::size_t k = i; k > 0 && less(_elements[k], _elements[k - 1]); --k)
                std::swap(_elements[k], _elements[k - 1]);
    }
    // 3. Eggs are walked as they stand now: one that leaves the nest during a
    // wait is no longer this nest's to order.
    ReusedList<engine::Ref<SortElement>> eggList;
    eggList->assign(_elements.begin(), _elements.end());
    const std::vector<engine::Ref<SortElement>>& eggs = *eggList;
    bool moved = false;
    engine::Tween lastMove;
    for (const auto& ref : eggs) {
        SortElement* egg = ref.Get();
        if (!egg || !Holds(*egg))
            continue;
        // The order follows the slot, not the list: with nest order 10, the egg in slot 2 gets 10
        // + 2 + 1 = 13.
        const int32_t targetOrder = _sortingOrder + SlotIndexOf(*egg) + 1;
        engine::Vector3 offset = egg->GetTransform().LocalPosition();
        // An egg exactly on its slot's centre has already settled and only needs its layer; any
        // offset means it has just arrived.
        if (offset.x * offset.x + offset.y * offset.y + offset.z * offset.z != 0) {
            engine::Transform& placement = egg->GetTransform();
            // Two yoyo loops of 0.15 s swell the egg and shrink it back, which takes as long as
            // the 0.3 s slide.
            engine::Tweens::Scale(placement, engine::Vector3::One() * 1.1f, 0.15f)
                .SetEase(engine::Ease::OutBack)
                .SetLoops(2, engine::LoopType::Yoyo);
            lastMove = engine::Tweens::LocalMove(placement, {0, 0, 0}, 0.3f)
                           .SetEase(engine::Ease::InOutSine)
                           .OnComplete([ref] {
                               if (SortElement* arrived = ref.Get())
                                   arrived->PlayMovingEffect();
                           });
            moved = true;
            // The pause staggers the slides, so the next egg sets off while this one is still
            // moving.
            co_await FrameRoutineHelper::WaitFor100MilliSeconds;
            if (!self)
                co_return;
            // The egg may have been destroyed or traded on during the pause; then its new nest
            // decides its order and layer.
            egg = ref.Get();
            if (!egg || !Holds(*egg))
                continue;
            egg->SetSortingOrder(targetOrder);
            egg->SetSortingLayer(_sortingLayer);
        } else {
            egg->SetSortingLayer(_sortingLayer);
        }
    }
    // 4.
    if (moved)
        co_await lastMove.WaitForCompletion();
    else
        co_await engine::NextFrame{};
}

// Sets only the nest's side of the link; the tile fills its own slot before it calls this. The
// zero local position is relative to the tile, so the parent has to be set first.
void SortContainer::Bind(Gameplay::Tile& tile) {
    _tile = &tile;
    GetTransform().SetParent(&tile.GetTransform(), true);
    GetTransform().SetLocalPosition({0, 0, 0});
    SetSortingLayer(SortingLayers::Nest);
}

SortContainer* SortContainer::Make(const engine::Template& nest, engine::Transform* parent) {
    return engine::ObjectPool<SortContainer>::Current().Take(nest, parent);
}

void SortContainer::Release() {
    engine::ObjectPool<SortContainer>::Current().Return(*this);
}

// Slots and egg template are kept, being the nest's fixed parts. Children are walked from the last
// to the first, so that one leaving its slot does not shift those still to come.
void SortContainer::OnParked() {
    // The eggs still in the slots go back to their pool (the list's Refs read
    // empty by now); nothing else is ever put into a slot.
    for (engine::Transform* slot : elementPositions)
        for (int i = slot ? slot->ChildCount() : 0; i-- > 0;)
            if (auto* egg = slot->GetChild(i)->GetGameObject().GetComponent<SortElement>())
                engine::ObjectPool<SortElement>::Current().ReturnNow(*egg);
    _tile.Reset();
    _elements.clear();
    _sortingLayer = SortingLayers::Default;
    _sortingOrder = 0;
    if (SpriteRenderer) {
        SpriteRenderer->SetSortingLayerID(0);
        SpriteRenderer->SetSortingOrder(0);
    }
}

bool SortContainer::HoldsLiveEgg() const {
    return std::any_of(_elements.begin(), _elements.end(),
                       [](const auto& ref) { return static_cast<bool>(ref); });
}

bool SortContainer::Holds(const SortElement& egg) const {
    return std::any_of(_elements.begin(), _elements.end(), [&egg](const auto& ref) { return ref == &egg; });
}

// Found through the egg's parent; -1 when that is none of this nest's slots.
int SortContainer::SlotIndexOf(const SortElement& egg) const {
    const engine::Transform* slot = egg.GetTransform().Parent();
    auto it = std::find(elementPositions.begin(), elementPositions.end(), slot);
    return it == elementPositions.end() ? -1 : static_cast<int>(it - elementPositions.begin());
}

} // namespace Clutchbound::Gameplay
