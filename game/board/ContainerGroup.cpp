/*
 * Takes a draggable group of nests round a cycle: filled, dragged, dropped on the grid, empty,
 * refilled. Init records the home place and scale, waits for a first fill, then starts a loop that
 * sleeps while the group holds nests and, once a placement empties it, runs the cooldown and fills
 * again. The pointer handlers drive the drag between those fills, and a drop that fits hands the
 * nests to their tiles. The two halves meet in _containers, whose emptying wakes the loop, and in
 * _lockMovement, which a placement sets and the end of a fill clears.
 */
#include "game/board/ContainerGroup.h"

#include "core/FrameRoutineHelper.h"
#include "core/Math.h"
#include "core/ReusedList.h"
#include "data/LocalDataManager.h"
#include "engine/audio/FeedbackPlayer.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/board/ContainerGroupManager.h"
#include "game/board/CooldownBar.h"
#include "game/board/GridManager.h"
#include "game/board/PlaceEffect.h"
#include "game/board/SortContainer.h"
#include "game/board/Tile.h"
#include "game/progress/UpgradeManager.h"

#include <string>

namespace Clutchbound::Gameplay {

using Brindlecap::BCHelpers::ReusedList;
using Brindlecap::BCHelpers::Extensions::IndexOf;
using Brindlecap::BCHelpers::Extensions::Matrix;
using Brindlecap::BCHelpers::Methods::FrameRoutineHelper;
using Brindlecap::BCLocalDataManager::LocalDataManager;

namespace {

// The refresh-rate upgrade shortens every cooldown; a scene without upgrades
// has a rate of 0.
float RefreshRateReduceRate() {
    const UpgradeManager* upgrades = UpgradeManager::Instance();
    return upgrades ? upgrades->RefreshRateReduceRate() : 0;
}

} // namespace

bool ContainerGroup::CanPlace() const {
    return GridManager::CanPlace(NestView());
}

// The test of _containers matters after a placement: until the next fill, _pointerSortContainer
// still refers to the nest that now sits on its tile.
SortContainer* ContainerGroup::PointerContainer() const {
    return _containers ? _pointerSortContainer.Get() : nullptr;
}

// Returns a copy, so the caller's matrix stays as it is when NestView next rewrites the kept one.
Matrix<SortContainer*> ContainerGroup::Containers() const {
    return NestView();
}

// The returned reference is to one shared matrix, so its contents hold only until the next call.
// The pointers are read afresh from the refs each time; a group without nests gets the static
// empty matrix.
const Matrix<SortContainer*>& ContainerGroup::NestView() const {
    static const Matrix<SortContainer*> none;
    if (!_containers)
        return none;
    if (_nestView.Width() != _containers->Width() || _nestView.Height() != _containers->Height())
        _nestView = Matrix<SortContainer*>(_containers->Width(), _containers->Height());
    for (int y = 0; y < _nestView.Height(); ++y)
        for (int x = 0; x < _nestView.Width(); ++x)
            _nestView(x, y) = (*_containers)(x, y).Get();
    return _nestView;
}

void ContainerGroup::Init() {
    StartRoutine(StartUp());
}

engine::Routine ContainerGroup::StartUp() {
    // 1.
    _dragBeginPosition = GetTransform().Position();
    // Home place and scale are recorded before the first wait, while the group is at rest. Every
    // later reset, shake and press tween is measured from them.
    _initScale = GetTransform().LocalScale();
    // 2.
    co_await LocalDataManager::Wait();
    // 3.
    ShowCooldownBar(false);
    CalculateRefreshCooldown();
    // 4.
    co_await engine::WaitUntil{[this] { return HasContainer(); }};
    // 5.
    StartRoutine(Refresh());
}

// The rate divides instead of subtracting, so a large rate never brings the cooldown to zero or
// below. A configured 3 s with a rate of 0.5 gives 3 / 1.5 = 2 s.
void ContainerGroup::CalculateRefreshCooldown() {
    _refreshCooldown = static_cast<float>(_config.RefreshCooldown) / (1 + RefreshRateReduceRate());
}

engine::Routine ContainerGroup::Refresh() {
    for (;;) {
        // 1.
        co_await engine::WaitWhile{[this] { return HasContainer(); }};
        // 2. The length is taken now; the bar follows the current cooldown.
        ShowCooldownBar(true);
        // If an upgrade cuts the cooldown from 3 s to 2 s during the wait, the wait still lasts 3
        // s, but at 1.5 s the bar shows 1.5 / 2 = 0.75. A zero cooldown counts as full, which
        // avoids dividing by zero. The last function ends the wait early once it returns false.
        co_await FrameRoutineHelper::WaitForSeconds(
            _refreshCooldown,
            [this](float elapsed) { SetCooldownFill(_refreshCooldown > 0 ? elapsed / _refreshCooldown : 1); },
            [this] { return !_refreshImmediately; });
        SetCooldownFill(1);
        // 3.
        ShowCooldownBar(false);
        // Cleared after each wait, so a request to cut this cooldown short does not also swallow
        // the next one.
        _refreshImmediately = false;
        // 4.
        if (!HasContainer()) {
            // Reached only if nothing else filled the group during the cooldown. Waiting for the
            // fill to end keeps the loop from taking a group still being filled for an empty one.
            // If no nest could be made, the group stays empty and another cooldown follows.
            engine::RoutineHandle fill = CreateContainer(std::nullopt, false);
            co_await engine::WaitWhile{[fill] { return fill.IsRunning(); }};
        }
        // 5. Round again.
    }
}

// A request made while nests are held is dropped; keeping the flag would skip the cooldown after
// the next placement.
void ContainerGroup::RefreshImmediately() {
    if (!HasContainer())
        _refreshImmediately = true;
}

// The kinds are moved into the routine's own parameter, so the caller's list need not outlive the
// call.
engine::RoutineHandle ContainerGroup::CreateContainer(Kinds kinds, bool playEffect) {
    return StartRoutine(Fill(std::move(kinds), playEffect));
}

engine::Routine ContainerGroup::Fill(Kinds kinds, bool playEffect) {
    engine::Transform& transform = GetTransform();
    // 1.
    if (_containers)
        for (int y = 0; y < _containers->Height(); ++y)
            for (int x = 0; x < _containers->Width(); ++x)
                if (SortContainer* nest = (*_containers)(x, y).Get())
                    nest->Release();
    // 2.
    TakeContainerMatrix(1, 1);
    // Forgets the nest of the previous fill, so that the loop below can choose the first nest it
    // makes as the new pointer nest.
    _pointerSortContainer.Reset();
    _containerCount = 0;
    const int width = _containers->Width();
    const int height = _containers->Height();
    // 3.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            SortContainer* nest = SortContainer::Make(_config.SortContainer.Template, &transform);
            if (!nest) {
                engine::Log::Error("The nest template of " + GetGameObject().Name() + " makes no nest");
                // The cell stays empty and uncounted. HasContainer turns true only if at least one
                // nest was made.
                continue;
            }
            (*_containers)(x, y) = nest;
            engine::Transform& nestTransform = nest->GetTransform();
            nestTransform.SetLocalPosition(GetBlockPosition(x, y, width, height));
            nestTransform.SetLocalScale(transform.LocalScale());
            // "Container (x, y)", written into a kept string.
            _nestName.assign("Container (").append(std::to_string(x)).append(", ").append(std::to_string(y));
            _nestName.push_back(')');
            nest->GetGameObject().AssignName(_nestName);
            nest->SetSortingLayer(SortingLayers::ActiveNest);
            nest->SetSortingOrder(y);
            // Given kinds are the same for every nest, while random eggs are drawn again for each
            // one.
            if (kinds) {
                nest->Spawn(*kinds);
            } else {
                ReusedList<const ElementType*> random;
                RandomKinds(*random);
                nest->Spawn(*random);
            }
            if (!_pointerSortContainer)
                _pointerSortContainer = nest;
            ++_containerCount;
        }
    // 4.
    const engine::Vector2 nestSize = ContainerSize();
    // There is one padding less than there are columns, and a margin on both sides. Two nests 1
    // wide with padding 0.2 and margin 0.1 give 1.2 * 2 - 0.2 + 0.2 = 2.4.
    _size = {(nestSize.x + _config.Padding.x) * width - _config.Padding.x + 2 * _config.Margin.x,
             (nestSize.y + _config.Padding.y) * height - _config.Padding.y + 2 * _config.Margin.y};
    // 5.
    if (boxCollider2D) {
        // The touch area starts as a square on the longer side and stretches towards the grab
        // point. With m = 2 and a pointer y of -0.5 the height is 3 and the offset -0.5, so it
        // reaches from -2 to 1: the top edge stays and the bottom drops by 1.
        float m = std::max(_size.x, _size.y);
        boxCollider2D->SetSize({m - 2 * _config.PointerPosition.x, m - 2 * _config.PointerPosition.y});
        boxCollider2D->SetOffset(_config.PointerPosition);
    }
    // 6.
    if (playEffect) {
        transform.SetPosition(_dragBeginPosition + engine::Vector3{5, 0, 0});
        engine::Tween entry =
            engine::Tweens::Move(transform, _dragBeginPosition, 0.5f).SetEase(engine::Ease::OutBack);
        // The unlock below waits for the slide to end, so a group locked by its last placement
        // cannot be pressed on its way in.
        co_await entry.WaitForCompletion();
    }
    // 7. A fill always unlocks the group.
    _lockMovement = false;
}

// The list is emptied first and stays empty without a spawner. Each egg is a separate draw, so a
// nest can hold the same kind more than once.
void ContainerGroup::RandomKinds(std::vector<const ElementType*>& kinds) const {
    kinds.clear();
    ContainerGroupManager* spawner = ContainerGroupManager::Instance();
    if (!spawner) {
        engine::Log::Warning("There is no ContainerGroupManager to draw eggs from");
        return;
    }
    const int count = FreshNestEggCount(engine::Random::Value());
    for (int i = 0; i < count; ++i)
        kinds.push_back(
            _config.PickElement(spawner->WeakElement(), spawner->NormalElement(), spawner->StrongElement()));
}

// Centres the matrix on the group, with row 0 at the top. Two columns at a pitch of 1.2 sit at
// -0.6 and 0.6; of two rows, row 0 lies half a pitch above the centre.
engine::Vector3 ContainerGroup::GetBlockPosition(int x, int y, int width, int height) const {
    const engine::Vector2 nestSize = ContainerSize();
    return {(x - (width - 1) * 0.5f) * (nestSize.x + _config.Padding.x),
            ((height - 1 - y) - (height - 1) * 0.5f) * (nestSize.y + _config.Padding.y), 0};
}

void ContainerGroup::OnPointerDown(engine::PointerEventData&) {
    if (_lockMovement || !HasContainer())
        return;
    // Taken up again while it still shakes: it starts from home.
    if (_shakeTween.IsActive())
        ResetPosition();
    _isSelected = true;
    if (takeEffect)
        takeEffect->PlayFeedbacks();
    // The running scale tween is stopped so that two do not pull at the same scale. The goal comes
    // from _initScale, not the current scale, so quick repeated presses do not add up.
    _moveTween.Kill();
    _moveTween =
        engine::Tweens::Scale(GetTransform(), _initScale * 1.25f, 0.3f).SetEase(engine::Ease::OutBack);
}

void ContainerGroup::OnPointerUp(engine::PointerEventData&) {
    // Also when locked: a release always restores the scale.
    _isSelected = false;
    _moveTween.Kill();
    _moveTween = engine::Tweens::Scale(GetTransform(), _initScale, 0.3f).SetEase(engine::Ease::OutBack);
}

engine::Vector3 ContainerGroup::GrabPoint() const {
    // A zero component of the configured grab point keeps the grab point on that axis.
    const engine::Vector2 pointer = _config.PointerPosition;
    // The grab point lies beyond the group's edge by the configured distance: a pointer y of -0.5
    // on a group 1.2 high gives -0.5 - 0.6 = -1.1.
    return {pointer.x == 0 ? 0 : pointer.x - _size.x * 0.5f, pointer.y == 0 ? 0 : pointer.y - _size.y * 0.5f,
            0};
}

void ContainerGroup::OnBeginDrag(engine::PointerEventData& eventData) {
    if (_lockMovement || !HasContainer())
        return;
    // 1.
    DragPosition = GrabPoint();
    // 2. Above every resting group.
    SetNestOrders(10);
    // 3.
    Draggable::OnBeginDrag(eventData);
}

void ContainerGroup::OnDrag(engine::PointerEventData& eventData) {
    if (!_lockMovement && HasContainer()) {
        // The base handler goes first, because UpdateAim tests the tile at the nest's current
        // position.
        Draggable::OnDrag(eventData);
        UpdateAim();
    }
}

void ContainerGroup::OnEndDrag(engine::PointerEventData& eventData) {
    if (Tile* aimed = _aimedTile.Get())
        aimed->Aim(false);
    _aimedTile = {};
    // A drag called off (the window lost focus) is no drop: the nest goes home.
    if (eventData.canceled && _containers) {
        // This branch does not ask about the lock, so a group locked in mid-drag also goes home
        // when its drag is called off.
        ResetPosition();
        SetNestOrders(0);
    } else if (!_lockMovement && HasContainer()) {
        // Must be asked before TryPlaceBlocks, which sends the group home; afterwards the test
        // would look under the home position.
        const bool overTile = DropTileHit() != nullptr;
        if (!TryPlaceBlocks()) {
            SetNestOrders(0);
            // Let go over a tile that would not take it: say so. Let go
            // anywhere else (back over the row) is a change of mind.
            if (overTile)
                Refuse();
        }
    }
    Draggable::OnEndDrag(eventData);
}

// A group disabled in mid-drag may get no end of drag, so the lit tile is put out here too.
void ContainerGroup::OnDisable() {
    if (Tile* aimed = _aimedTile.Get())
        aimed->Aim(false);
    _aimedTile = {};
}

engine::RaycastHit2D ContainerGroup::PointerHit() const {
    SortContainer* pointerNest = _pointerSortContainer.Get();
    if (!pointerNest)
        return {};
    const engine::Vector3 origin = pointerNest->GetTransform().Position();
    // A ray of length 0 tests a single point, and only against the Tile layer. The point is the
    // pointer nest's centre, not the finger.
    return engine::Physics2D::Raycast({origin.x, origin.y}, {0, 1}, 0, engine::LayerMask::GetMask({"Tile"}));
}

Tile* ContainerGroup::DropTileHit() const {
    const engine::RaycastHit2D hit = PointerHit();
    engine::GameObject* hitObject = hit ? hit.GetGameObject() : nullptr;
    return hitObject ? hitObject->GetComponent<Tile>() : nullptr;
}

Tile* ContainerGroup::DropTile() const {
    Tile* tile = DropTileHit();
    if (!tile || !_containers)
        return nullptr;
    if (_targetTile && _targetTile.Get() != tile)
        return nullptr;
    // The anchor is the grid cell that matrix cell (0, 0) would take. With the pointer nest at (1,
    // 0) over tile (3, 2) it is (2, 2).
    const engine::Vector2Int anchor =
        GridManager::GetIndexOfTile(tile) - IndexOf(*_containers, _pointerSortContainer);
    return GridManager::Fits(NestView(), anchor.x, anchor.y) ? tile : nullptr;
}

Tile* ContainerGroup::AimedTile() const {
    return _aimedTile.Get();
}

void ContainerGroup::UpdateAim() {
    Tile* tile = DropTile();
    Tile* before = _aimedTile.Get();
    // Tiles are told only of a change, so a drag within one tile does not call Aim at every move.
    if (tile == before)
        return;
    if (before)
        before->Aim(false);
    if (tile)
        tile->Aim(true);
    _aimedTile = engine::Ref<Tile>(tile);
}

void ContainerGroup::Refuse() {
    if (refuseEffect)
        refuseEffect->PlayFeedbacks();
    // A short side-to-side shake about home, dying away.
    _shakeTween.Kill();
    // Each step reads _dragBeginPosition again, so a shake that is running follows the home place
    // if a window resize shifts it.
    _shakeTween =
        engine::Tweens::To(
            [] { return 0.0f; },
            [this](float t) {
                const float swing = Brindlecap::BCHelpers::Methods::Math::Shake(t);
                GetTransform().SetPosition(_dragBeginPosition + engine::Vector3{swing * kShakeWidth, 0, 0});
            },
            1.0f, kShakeSeconds)
            .SetEase(engine::Ease::Linear)
            .SetTarget(this);
}

bool ContainerGroup::TryPlaceBlocks() {
    // 1. A point test for the tile collider under the pointer nest's centre.
    SortContainer* pointerNest = _pointerSortContainer.Get();
    // Taken before ResetPosition, since the nests move home together with the group.
    const engine::RaycastHit2D hit = PointerHit();
    // 2. Whatever follows, the group goes home.
    ResetPosition();
    // 3.
    if (!hit) {
        engine::Log::Info("My pointer tile did not hit anything");
        return false;
    }
    // 4.
    engine::GameObject* hitObject = hit.GetGameObject();
    Tile* tile = hitObject ? hitObject->GetComponent<Tile>() : nullptr;
    if (!tile) {
        if (engine::Log::Shows(engine::LogLevel::Info))
            engine::Log::Info("My pointer tile hit something but it isn't Tile. Its name is " +
                              (hitObject ? hitObject->Name() : std::string()));
        return false;
    }
    // 5.
    if (engine::Log::Shows(engine::LogLevel::Info))
        engine::Log::Info("My pointer tile hit " + tile->GetGameObject().Name() + " !");
    // 6.
    if (_targetTile) {
        // A wrong tile leaves the target set and highlighted, so the next drop is held to it as
        // well.
        if (_targetTile.Get() != tile) {
            engine::Log::Info("My pointer tile hit something but it isn't my target tile");
            return false;
        }
        TargetTile(nullptr);
    }
    // 7.
    const engine::Vector2Int tileIndex = GridManager::GetIndexOfTile(tile);
    const engine::Vector2Int nestIndex = IndexOf(*_containers, pointerNest);
    const engine::Vector2Int anchor = tileIndex - nestIndex;
    const Matrix<SortContainer*>& nests = NestView();
    if (!GridManager::CanPlace(nests, anchor.x, anchor.y))
        return false;
    // 8.
    _lockMovement = true;
    engine::Log::Info("Placing my blocks");
    // 9.
    GridManager::PlaceAll(nests, anchor, [this](Tile& target) {
        if (!placeEffectRef.Empty())
            PlaceEffect::Show(placeEffectRef, target.GetTransform());
    });
    // 10.
    if (placeHaptic)
        placeHaptic();
    // Listeners run while the group still holds its nests, so HasContainer is still true for them.
    _onNestPlaced.Invoke();
    // 11. The nests now belong to their tiles; the matrix is kept for the next fill.
    _spareContainers = std::move(*_containers);
    // Moving the matrix out leaves the optional holding a value, so it must be reset as well. That
    // turns HasContainer false and lets the Refresh loop begin its cooldown.
    _containers.reset();
    return true;
}

// A current matrix of the right size becomes the spare and is then taken back, so refills of one
// size reuse the same storage. The spare still refers to old nests, hence the clearing of each
// cell.
void ContainerGroup::TakeContainerMatrix(int width, int height) {
    if (_containers && _containers->Width() == width && _containers->Height() == height) {
        _spareContainers = std::move(*_containers);
        _containers.reset();
    }
    if (!_spareContainers.Empty() && _spareContainers.Width() == width &&
        _spareContainers.Height() == height) {
        _containers.emplace(std::move(_spareContainers));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                (*_containers)(x, y).Reset();
    } else {
        _containers.emplace(width, height);
    }
}

void ContainerGroup::TargetTile(Tile* tile) {
    // The old tile is put out before the new one is lit, so setting the same tile again leaves it
    // highlighted.
    if (Tile* previous = _targetTile.Get())
        previous->Highlight(false);
    _targetTile = tile;
    if (tile)
        tile->Highlight(true);
}

// Only the stored home changes. The transform is left alone because the area above the group has
// already carried it along.
void ContainerGroup::ShiftRestPosition(engine::Vector3 shift) {
    _dragBeginPosition += shift;
}

void ContainerGroup::ResetPosition() {
    // A shake left running would move the group off home again at its next step.
    _shakeTween.Kill();
    GetTransform().SetPosition(_dragBeginPosition);
}

// Every row gets the same order, replacing the row-by-row orders that the fill gave.
void ContainerGroup::SetNestOrders(int32_t order) {
    if (!_containers)
        return;
    for (int y = 0; y < _containers->Height(); ++y)
        for (int x = 0; x < _containers->Width(); ++x)
            if (SortContainer* nest = (*_containers)(x, y).Get())
                nest->SetSortingOrder(order);
}

void ContainerGroup::ShowCooldownBar(bool shown) {
    if (cooldownBar)
        cooldownBar->GetGameObject().SetActive(shown);
}

// An amount of 0 is a cooldown just begun and 1 a finished one. Without a bar the cooldown runs
// all the same, unseen.
void ContainerGroup::SetCooldownFill(float amount) {
    if (cooldownBar)
        cooldownBar->SetFillAmount(amount);
}

} // namespace Clutchbound::Gameplay
