/*
 * Beginning a drag fixes the depth and the pointer offset, each drag event applies them to the
 * current pointer position, and ending clears the offset; without a main camera at the start,
 * _isDragging is not set and the later events do nothing.
 */
#include "core/Draggable.h"

#include "engine/input/EventSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace Brindlecap::BCHelpers {

// Needs a main camera; both callers return early without one.
engine::Vector3 Draggable::PointerWorldPosition(const engine::PointerEventData& eventData) const {
    engine::Camera* camera = engine::Camera::Main();
    return camera->ScreenToWorldPoint({eventData.position.x, eventData.position.y, _zDistanceToCamera});
}

void Draggable::OnBeginDrag(engine::PointerEventData& eventData) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera)
        return;
    engine::Transform& transform = GetTransform();
    // Must be set before PointerWorldPosition reads it below.
    _zDistanceToCamera = std::fabs(transform.Position().z - camera->GetTransform().Position().z);
    // A preset of (1, 0, 0) gives the offset (-1, 0, 0), so the object's x stays one less than the
    // pointer's.
    if (!(DragPosition == engine::Vector3{}))
        _pointerOffset = -DragPosition;
    else
        _pointerOffset = transform.Position() - PointerWorldPosition(eventData);
    _isDragging = true;
    _onDragBegin.Invoke();
}

void Draggable::OnDrag(engine::PointerEventData& eventData) {
    // A second finger freezes the drag until it is lifted.
    if (engine::Input::TouchCount() > 1 || !engine::Camera::Main() || !_isDragging)
        return;
    GetTransform().SetPosition(PointerWorldPosition(eventData) + _pointerOffset);
}

void Draggable::OnEndDrag(engine::PointerEventData&) {
    if (!_isDragging)
        return;
    _isDragging = false;
    _pointerOffset = {};
    _onDragEnd.Invoke();
}

} // namespace Brindlecap::BCHelpers
