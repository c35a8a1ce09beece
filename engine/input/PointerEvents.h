#pragma once
// Pointer events as components receive them. A component implements the
// handler interfaces it cares about; the event system finds the topmost UI
// element or world collider under the pointer and calls the handlers on it,
// or on the nearest parent object that has one.
//
//   class Knob : public engine::Component, public engine::IDragHandler {
//       void OnDrag(engine::PointerEventData& e) override { ... e.position ... }
//   };
#include "engine/base/Vector.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;

struct PointerEventData {
    // The mouse is pointer -1; fingers are numbered from 0 as they touch.
    int pointerId = -1;
    // Screen pixels from the bottom-left corner.
    Vector2 position;
    Vector2 pressPosition;
    // Movement since the previous event of this pointer.
    Vector2 delta;
    bool dragging = false;
    bool eligibleForClick = false;
    // The gesture was called off rather than released (the window lost
    // focus): no click follows, and a drag that ends so is no drop.
    bool canceled = false;
    // What the pointer was over when the event was raised: the object hit
    // (UI element or collider) and, for a world hit, the world point.
    Ref<GameObject> pointerCurrentRaycast;
    Vector2 worldPosition;
    bool overUI = false;
    // The object that received the press, and the one being dragged.
    Ref<GameObject> pointerPress;
    Ref<GameObject> pointerDrag;
    // The position in world space through the main camera (z = 0 plane).
    Vector3 WorldPoint() const;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
// Sent to the object that got the press, wherever the pointer is released.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
// A press and release over the same object, without a drag in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
// Once the pointer has moved past the drag threshold from where it pressed.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
// Every move while dragging. An object needs this handler to be dragged at all.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

} // namespace engine
