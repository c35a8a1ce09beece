#pragma once
// A container group: the piece the player drags from below the board onto
// the grid. It holds a small matrix of fresh nests (one nest in this game);
// pressed it grows, dragged it follows the finger, and released over empty
// tiles it places its nests there, then stays empty until its refresh
// cooldown has run (shown by its cooldown bar) and refills.
#include "core/Draggable.h"
#include "core/MatrixExtensions.h"
#include "engine/base/Event.h"
#include "engine/base/Vector.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "game/board/ContainerGroupConfig.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class BoxCollider2D;
class FeedbackPlayer;
struct RaycastHit2D;
} // namespace engine

namespace Clutchbound::Gameplay {

class CooldownBar;
class ElementType;
class SortContainer;
class Tile;

class ContainerGroup : public Brindlecap::BCHelpers::Draggable,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler {
public:
    using Kinds = std::optional<std::vector<const ElementType*>>;

    // Raised after a successful placement.
    engine::Event<>& OnNestPlaced() { return _onNestPlaced; }

    const ContainerGroupConfig& Config() const { return _config; }
    void SetConfig(ContainerGroupConfig config) { _config = std::move(config); }

    // True between pointer down and pointer up.
    bool IsSelected() const { return _isSelected; }
    // The group holds nests.
    bool HasContainer() const { return _containers.has_value() && _containerCount > 0; }
    // The nest matrix fits somewhere on the grid.
    bool CanPlace() const;
    // The size of the nest template.
    engine::Vector2 ContainerSize() const { return _config.SortContainer.Size; }
    bool IsLocked() const { return _lockMovement; }
    // The group's extent, from its last fill.
    engine::Vector2 Size() const { return _size; }
    float RefreshCooldown() const { return _refreshCooldown; }
    // The nest that decides the drop tile; null while empty.
    SortContainer* PointerContainer() const;
    // The nests, indexed [x, y]; empty while the group holds none.
    Brindlecap::BCHelpers::Extensions::Matrix<SortContainer*> Containers() const;

    // Starts the group's start-up routine.
    void Init();
    // Starts the fill routine: the given kinds for every nest, or random eggs.
    engine::RoutineHandle CreateContainer(Kinds kinds, bool playEffect);
    void Lock(bool locked) { _lockMovement = locked; }
    // A forced drop tile (tutorial), highlighted while set; null clears it.
    void TargetTile(Tile* tile);
    void ResetPosition();
    // Where the finger holds the group while dragging it, from the group's
    // position: the nests hang above the finger so that it does not hide them.
    engine::Vector3 GrabPoint() const;
    // Moves the rest place by shift, as when the area moved to fit a resized window.
    void ShiftRestPosition(engine::Vector3 shift);
    // Cuts a running cooldown short; nothing while the group holds nests.
    void RefreshImmediately();
    void CalculateRefreshCooldown();

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    // Authored parts, wired by the scene.
    void SetBoxCollider2D(engine::BoxCollider2D* collider) { boxCollider2D = collider; }
    void SetCooldownBar(CooldownBar* bar) { cooldownBar = bar; }
    // Played when the group is pressed.
    void SetTakeEffect(engine::FeedbackPlayer* effect) { takeEffect = effect; }
    // Played when a drop onto a tile is refused (the group also shakes at home).
    void SetRefuseEffect(engine::FeedbackPlayer* effect) { refuseEffect = effect; }
    // The tile lit as the one the dragged group would land on; null when a
    // drop here would be refused or no drag runs.
    Tile* AimedTile() const;
    // Whether the last refused drop's shake still runs.
    bool IsShaking() const { return _shakeTween.IsActive(); }
    static constexpr float kShakeSeconds = 0.35f;
    static constexpr float kShakeWidth = 0.12f;
    // Instantiated on each tile that receives a nest.
    void SetPlaceEffect(engine::Template effect) { placeEffectRef = std::move(effect); }
    // Played on a successful placement: the scene hands in the group's
    // HapticPlayer (the board sits below the UI that owns that component).
    void SetPlaceHaptic(std::function<void()> haptic) { placeHaptic = std::move(haptic); }

private:
    engine::Routine StartUp();
    engine::Routine Refresh();
    engine::Routine Fill(Kinds kinds, bool playEffect);
    bool TryPlaceBlocks();
    // The tile a drop would land on now, asked without log lines; null when it would be refused.
    Tile* DropTile() const;
    // The point test under the pointer nest's centre; empty without a pointer nest.
    engine::RaycastHit2D PointerHit() const;
    // The tile under the pointer nest's centre, or null.
    Tile* DropTileHit() const;
    void UpdateAim();
    void Refuse();
    void OnDisable() override;
    engine::Vector3 GetBlockPosition(int x, int y, int width, int height) const;
    // Draws a fresh nest's eggs into kinds.
    void RandomKinds(std::vector<const ElementType*>& kinds) const;
    // Containers() in a kept matrix, rewritten at each call.
    const Brindlecap::BCHelpers::Extensions::Matrix<SortContainer*>& NestView() const;
    void SetNestOrders(int32_t order);
    // An empty nest matrix of that size, in the kept storage when it fits.
    void TakeContainerMatrix(int width, int height);
    void ShowCooldownBar(bool shown);
    void SetCooldownFill(float amount);

    engine::Event<> _onNestPlaced;
    ContainerGroupConfig _config;
    engine::BoxCollider2D* boxCollider2D = nullptr;
    CooldownBar* cooldownBar = nullptr;
    engine::FeedbackPlayer* takeEffect = nullptr;
    engine::FeedbackPlayer* refuseEffect = nullptr;
    engine::Template placeEffectRef;
    std::function<void()> placeHaptic;

    bool _isSelected = false;
    std::optional<Brindlecap::BCHelpers::Extensions::Matrix<engine::Ref<SortContainer>>> _containers;
    engine::Ref<SortContainer> _pointerSortContainer;
    // The last placed group's matrix, kept for the next fill.
    Brindlecap::BCHelpers::Extensions::Matrix<engine::Ref<SortContainer>> _spareContainers;
    mutable Brindlecap::BCHelpers::Extensions::Matrix<SortContainer*> _nestView;
    std::string _nestName;
    // The group's home position.
    engine::Vector3 _dragBeginPosition;
    // The group's extent, for the grab point and the touch area.
    engine::Vector2 _size;
    int32_t _containerCount = 0;
    bool _lockMovement = false;
    engine::Tween _moveTween;
    engine::Ref<Tile> _targetTile;
    engine::Ref<Tile> _aimedTile;
    engine::Tween _shakeTween;
    float _refreshCooldown = 0;
    engine::Vector3 _initScale = engine::Vector3::One();
    bool _refreshImmediately = false;
};

} // namespace Clutchbound::Gameplay
