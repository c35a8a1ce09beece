#pragma once
// Pointer dispatch. Mouse and touch events (from the window, or injected by
// tests through the same calls) are queued and dispatched in the engine's
// Input phase, in order: press, moves, release, per pointer.
//
// The target of a pointer is the topmost thing under it: UI first (the
// topmost raycast-target graphic of the topmost canvas), then world
// colliders through the main camera (the one whose renderer sorts highest,
// then the nearest). Handlers are looked up on the hit object and then its
// parents. A press goes to IPointerDownHandler; moving past the drag
// threshold starts a drag of the nearest IDragHandler (IBeginDragHandler,
// then IDragHandler on every move); the release sends IPointerUpHandler to
// the pressed object, IPointerClickHandler when released over the same
// object without a drag, and IEndDragHandler to the dragged one.
//
// One event system serves one engine; the one created last is current.
//   engine::EventSystem events(runner.GetEngine());
//   events.PointerDown(0, {540, 300}); events.PointerMove(0, {540, 500});
//   events.PointerUp(0, {540, 500}); runner.Step();
#include "engine/base/Vector.h"
#include "engine/input/PointerEvents.h"

#include <functional>
#include <map>
#include <vector>

namespace engine {

class Collider2D;
class Engine;
class GameObject;

class EventSystem {
public:
    static constexpr int kMousePointer = -1;

    explicit EventSystem(Engine& engine);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem* Current();

    // Screen pixels, origin bottom-left. Queued until the next Input phase.
    void PointerDown(int pointerId, Vector2 screen);
    void PointerMove(int pointerId, Vector2 screen);
    void PointerUp(int pointerId, Vector2 screen);
    // Calls off every pressed pointer and dispatches at once (the window lost
    // focus): each gets its release and end of drag marked canceled, and no
    // click. Queued events are dropped: they belong to the gesture called off.
    void CancelAll();
    // Dispatches the queue now (the Input phase does this every frame).
    void Process();

    // The back key (Escape on a keyboard, Android's back button): queued
    // like the pointers and offered in the Input phase to the back handlers,
    // newest first, until one returns true (it took the key: a panel that
    // closed). An open panel adds a handler and removes it when it closes.
    void Back();
    int AddBackHandler(std::function<bool()> handler);
    void RemoveBackHandler(int id);

    // Movement, in pixels of the reference 1920-pixel-high screen, that
    // turns a press into a drag; scaled to the actual screen.
    float DragThreshold() const { return _dragThreshold; }
    void SetDragThreshold(float referencePixels) { _dragThreshold = referencePixels; }
    float DragThresholdPixels() const;
    // The physics layers world hits look at.
    int WorldLayerMask() const { return _worldMask; }
    void SetWorldLayerMask(int mask) { _worldMask = mask; }

    struct Hit {
        GameObject* object = nullptr;
        bool ui = false;
        Vector2 world;
    };
    // What a pointer at this screen position would hit now.
    Hit RaycastAt(Vector2 screen) const;
    bool IsPointerOverUI(int pointerId = kMousePointer) const;

    // Fingers on the screen (the mouse does not count).
    int TouchCount() const;
    // The last known position of a pointer.
    Vector2 PointerPosition(int pointerId = kMousePointer) const;
    bool IsPointerDown(int pointerId = kMousePointer) const;

private:
    enum class Kind { Down, Move, Up, Cancel, Back };
    struct Queued {
        Kind kind;
        int id;
        Vector2 position;
    };
    struct Pointer {
        PointerEventData data;
        bool down = false;
    };
    void HandleDown(int id, Vector2 position);
    void HandleMove(int id, Vector2 position);
    void HandleUp(int id, Vector2 position, bool canceled = false);
    void UpdateRaycast(PointerEventData& data) const;

    Engine* _engine;
    int _hook;
    std::vector<Queued> _queue;
    std::vector<Queued> _processing; // the batch being handled
    mutable std::vector<Collider2D*> _hits; // the pointer's world query, reused
    int _processingDepth = 0;
    std::map<int, Pointer> _pointers;
    std::vector<std::pair<int, std::function<bool()>>> _backHandlers;
    int _nextBackHandler = 1;
    float _dragThreshold = 10;
    int _worldMask = ~0;
};

// Game-facing queries over the current event system.
class Input {
public:
    static int TouchCount();
    static Vector2 MousePosition();
    static bool GetMouseButton();
};

} // namespace engine
