#pragma once
// Makes a scene object follow the pointer while it is dragged. A subclass may
// preset the grab point (DragPosition); otherwise the object keeps the point
// where the pointer grabbed it.
#include "engine/base/Event.h"
#include "engine/base/Vector.h"
#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"

namespace Brindlecap::BCHelpers {

class Draggable : public engine::Component,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler {
public:
    engine::Event<>& OnDragBegin() { return _onDragBegin; }
    engine::Event<>& OnDragEnd() { return _onDragEnd; }

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    bool IsDragging() const { return _isDragging; }

protected:
    // A preset grab point relative to the object; zero keeps the grab point.
    engine::Vector3 DragPosition;

private:
    // The pointer's screen position as a world point at the object's depth.
    engine::Vector3 PointerWorldPosition(const engine::PointerEventData& eventData) const;

    engine::Event<> _onDragBegin;
    engine::Event<> _onDragEnd;
    // Object position minus pointer position during a drag.
    engine::Vector3 _pointerOffset;
    float _zDistanceToCamera = 0;
    bool _isDragging = false;
};

} // namespace Brindlecap::BCHelpers
