/*
 * Queues pointer and back-key input and turns it into handler calls when the engine's Input phase
 * runs Process. Pointer events go through HandleDown, HandleMove and HandleUp, which update the
 * pointer's entry in _pointers, raycast for what lies under it and call the handlers found. The
 * press chooses the pressed and the dragged object; later events go to those two, wherever the
 * pointer has moved since. The systems alive are kept in one list whose last entry answers the
 * static Input queries.
 */
#include "engine/input/EventSystem.h"

#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderable.h"
#include "engine/render/Screen.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <array>
#include <vector>

namespace engine {

namespace {
// A function-local static, so the list exists before the first system registers, whatever the
// order of static initialisation.
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> all;
    return all;
}

// The handlers found on one object, gathered before any is called (a handler
// may change the object's components). An object has a few at most: they are
// kept in place, so a drag sends its events without allocating.
template <typename H> class Handlers {
public:
    // The first eight stay in place and the rest go to the vector: ten handlers make 8 and 2.
    // _count covers both, hence the min in Each, which visits them in the order they were added.
    void Add(H* h) {
        if (_count < _first.size())
            _first[_count] = h;
        else
            _more.push_back(h);
        ++_count;
    }
    bool Empty() const { return _count == 0; }
    template <typename Call> void Each(Call call) const {
        for (std::size_t i = 0; i < std::min(_count, _first.size()); ++i)
            call(*_first[i]);
        for (H* h : _more)
            call(*h);
    }

private:
    std::array<H*, 8> _first{};
    std::vector<H*> _more;
    std::size_t _count = 0;
};

// The dynamic_cast crosses from the component to an interface it also inherits, so implementing H
// is all a component needs to receive events.
template <typename H> Handlers<H> HandlersOn(GameObject& go) {
    Handlers<H> found;
    for (auto& c : go.Components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && c->IsActiveAndEnabled() && !c->IsDestroying())
            found.Add(h);
    return found;
}

// The active, enabled components of the nearest object, from go up through
// its parents, that implements H.
template <typename H> Handlers<H> HandlersFrom(GameObject* go, GameObject** owner = nullptr) {
    // The walk stops at the first object with a usable handler. One whose handlers are all
    // disabled is passed over, and its parent gets the chance.
    for (Transform* t = go ? &go->GetTransform() : nullptr; t; t = t->Parent()) {
        Handlers<H> found = HandlersOn<H>(t->GetGameObject());
        if (!found.Empty()) {
            if (owner)
                *owner = &t->GetGameObject();
            return found;
        }
    }
    if (owner)
        *owner = nullptr;
    return {};
}

template <typename H> GameObject* HandlerObject(GameObject* go) {
    GameObject* owner = nullptr;
    HandlersFrom<H>(go, &owner);
    return owner;
}

// Calls the handlers on target itself (no bubbling: target was found by lookup).
template <typename H, typename Call> void Send(GameObject* target, Call call) {
    // Handlers are gathered anew at each send, so a component disabled since the press is left
    // out. A null target is skipped.
    if (target)
        HandlersOn<H>(*target).Each(call);
}
} // namespace

Vector3 PointerEventData::WorldPoint() const {
    Camera* camera = Camera::Main();
    if (!camera)
        return {position.x, position.y, 0};
    // The distance from the camera to the z = 0 plane: a camera at z = -10 gives 10.
    float depth = -camera->GetTransform().Position().z;
    return camera->ScreenToWorldPoint({position.x, position.y, depth});
}

EventSystem::EventSystem(Engine& engine) : _engine(&engine) {
    _hook = engine.AddHook(FramePhase::Input, [this] { Process(); });
    Systems().push_back(this);
}

EventSystem::~EventSystem() {
    // The engine may have gone first. Comparing addresses does not touch it, and the hook is
    // removed only when it is still the current engine.
    if (Engine::HasCurrent() && &Engine::Current() == _engine)
        _engine->RemoveHook(_hook);
    std::erase(Systems(), this);
}

// When the newest system is destroyed, the one created before it becomes current again.
EventSystem* EventSystem::Current() {
    auto& all = Systems();
    return all.empty() ? nullptr : all.back();
}

void EventSystem::PointerDown(int pointerId, Vector2 screen) {
    _queue.push_back({Kind::Down, pointerId, screen});
}

// Only the tail of the queue is looked at, so moves never cross a press or release. Moves of
// pointers 0, 0, 1, 0 leave three entries. No movement is lost, as HandleMove measures delta from
// the last dispatched position.
void EventSystem::PointerMove(int pointerId, Vector2 screen) {
    // Moves between two other events collapse into the last one.
    if (!_queue.empty() && _queue.back().kind == Kind::Move && _queue.back().id == pointerId)
        _queue.back().position = screen;
    else
        _queue.push_back({Kind::Move, pointerId, screen});
}

void EventSystem::PointerUp(int pointerId, Vector2 screen) {
    _queue.push_back({Kind::Up, pointerId, screen});
}

// The cancels are queued rather than handled inside the loop, so no handler runs while _pointers
// is being walked.
void EventSystem::CancelAll() {
    _queue.clear();
    for (auto& [id, p] : _pointers)
        if (p.down)
            _queue.push_back({Kind::Cancel, id, p.data.position});
    Process();
}

void EventSystem::Process() {
    // Handlers may inject further events; those wait for the next frame. The
    // two lists trade places and keep their capacity: no allocation a frame.
    // (A handler that makes it process again, through ReleaseAll, gets a
    // list of its own.)
    if (_queue.empty())
        return;
    std::vector<Queued> own;
    // A nested call must not touch _processing, which the outer loop is still reading.
    std::vector<Queued>& batch = _processingDepth == 0 ? _processing : own;
    // Emptied before the swap because _queue takes this list over; otherwise the previous batch
    // would be dispatched again.
    batch.clear();
    batch.swap(_queue);
    ++_processingDepth;
    for (const Queued& q : batch) {
        switch (q.kind) {
        case Kind::Down:
            HandleDown(q.id, q.position);
            break;
        case Kind::Move:
            HandleMove(q.id, q.position);
            break;
        case Kind::Up:
            HandleUp(q.id, q.position);
            break;
        case Kind::Cancel:
            // A cancel is a release at the last known position, with the flag that holds back the
            // click.
            HandleUp(q.id, q.position, true);
            break;
        case Kind::Back: {
            // Newest first; a handler may add or remove handlers.
            auto handlers = _backHandlers;
            for (auto it = handlers.rbegin(); it != handlers.rend(); ++it)
                if (it->second())
                    break;
            break;
        }
        }
    }
    --_processingDepth;
}

void EventSystem::Back() {
    _queue.push_back({Kind::Back, 0, {}});
}

// Ids count up from 1 and are not reused, so removing one twice does no harm to a later handler.
int EventSystem::AddBackHandler(std::function<bool()> handler) {
    _backHandlers.emplace_back(_nextBackHandler, std::move(handler));
    return _nextBackHandler++;
}

void EventSystem::RemoveBackHandler(int id) {
    std::erase_if(_backHandlers, [id](const auto& h) { return h.first == id; });
}

float EventSystem::DragThresholdPixels() const {
    // With a threshold of 10, a screen 960 pixels high gives 5. The floor of one pixel keeps a
    // move of no distance from starting a drag.
    return std::max(1.0f, _dragThreshold * static_cast<float>(Screen::Height()) / 1920.0f);
}

EventSystem::Hit EventSystem::RaycastAt(Vector2 screen) const {
    if (Graphic* g = Canvas::RaycastAll(screen))
        return {&g->GetGameObject(), true, {}};
    Camera* camera = Camera::Main();
    if (!camera)
        return {};
    Vector2 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    Collider2D* best = nullptr;
    int bestLayer = 0, bestOrder = 0;
    // Colliders come nearest first; a later one wins only by sorting above.
    Physics2D::OverlapPointAll(world, _hits, _worldMask);
    // A collider without a Renderable counts as layer 0, order 0. The comparisons are strict, so
    // on a tie the earlier, nearer collider stays.
    for (Collider2D* c : _hits) {
        int layer = 0, order = 0;
        if (auto* r = c->GetGameObject().GetComponent<Renderable>()) {
            layer = SortingLayer::GetLayerValueFromID(r->SortingLayerID());
            order = r->SortingOrder();
        }
        if (!best || layer > bestLayer || (layer == bestLayer && order > bestOrder)) {
            best = c;
            bestLayer = layer;
            bestOrder = order;
        }
    }
    if (!best)
        return {};
    return {&best->GetGameObject(), false, world};
}

// Overwrites all three fields, so a miss or a UI hit leaves nothing of an earlier world hit.
void EventSystem::UpdateRaycast(PointerEventData& data) const {
    Hit hit = RaycastAt(data.position);
    data.pointerCurrentRaycast = hit.object;
    data.overUI = hit.ui;
    data.worldPosition = hit.world;
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
    return Canvas::RaycastAll(PointerPosition(pointerId)) != nullptr;
}

// Entries of lifted fingers stay in the map, so its size is not the count.
int EventSystem::TouchCount() const {
    int count = 0;
    for (auto& [id, p] : _pointers)
        if (id != kMousePointer && p.down)
            ++count;
    return count;
}

// Gives the last dispatched position; queued moves do not show yet. A lifted finger reads as the
// default, since HandleUp resets its entry, while the mouse keeps its place.
Vector2 EventSystem::PointerPosition(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it == _pointers.end() ? Vector2{} : it->second.data.position;
}

bool EventSystem::IsPointerDown(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it != _pointers.end() && it->second.down;
}

void EventSystem::HandleDown(int id, Vector2 position) {
    // References into a std::map survive insertions, so p stays valid if a handler causes another
    // pointer to be added.
    Pointer& p = _pointers[id];
    if (p.down)
        HandleUp(id, p.data.position); // a lost release: finish the old press first
    p.down = true;
    PointerEventData& e = p.data;
    e = PointerEventData{};
    e.pointerId = id;
    e.position = e.pressPosition = position;
    e.eligibleForClick = true;
    UpdateRaycast(e);
    GameObject* hit = e.pointerCurrentRaycast.Get();
    GameObject* pressed = nullptr;
    HandlersFrom<IPointerDownHandler>(hit, &pressed).Each([&](IPointerDownHandler& h) {
        h.OnPointerDown(e);
    });
    // Without a press handler the click handler holds the press.
    e.pointerPress = pressed ? pressed : HandlerObject<IPointerClickHandler>(hit);
    // Looked up apart from the press: a button in a draggable list can hold the press while the
    // list, its parent, takes the drag.
    e.pointerDrag = HandlerObject<IDragHandler>(hit);
}

void EventSystem::HandleMove(int id, Vector2 position) {
    Pointer& p = _pointers[id];
    PointerEventData& e = p.data;
    e.pointerId = id;
    // Must precede the next assignment: from (540, 300) to (540, 500) the delta is (0, 200).
    e.delta = position - e.position;
    e.position = position;
    // An unpressed pointer only has its position and delta recorded; no handler hears of it.
    if (!p.down)
        return;
    GameObject* dragged = e.pointerDrag.Get();
    if (!dragged)
        return;
    // The move that crosses the threshold sends both the begin and the first drag. Coming back to
    // the start does not restore the click, which stays off until the next press.
    if (!e.dragging && Vector2::Distance(position, e.pressPosition) >= DragThresholdPixels()) {
        UpdateRaycast(e);
        e.dragging = true;
        e.eligibleForClick = false;
        Send<IBeginDragHandler>(dragged, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    }
    if (e.dragging) {
        // The raycast is repeated and pointerDrag read again because the begin handlers may have
        // changed the scene or the event data.
        UpdateRaycast(e);
        Send<IDragHandler>(e.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(e); });
    }
}

void EventSystem::HandleUp(int id, Vector2 position, bool canceled) {
    // A release without a press does nothing, such as one that arrives after CancelAll.
    auto it = _pointers.find(id);
    if (it == _pointers.end() || !it->second.down)
        return;
    // A release elsewhere counts as a move first. Pressed at (540, 300) and released at (540, 500)
    // with no move between, a draggable object still gets its drag and no click.
    if (position != it->second.data.position)
        HandleMove(id, position);
    Pointer& p = _pointers[id];
    PointerEventData& e = p.data;
    // Cleared before any handler runs, so a CancelAll from one of them does not release this
    // pointer again.
    p.down = false;
    e.delta = {};
    e.canceled = canceled;
    UpdateRaycast(e);
    GameObject* pressed = e.pointerPress.Get();
    Send<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // The click needs the nearest click handler under the release to sit on the pressed object
    // itself. If a child took the press and only its parent handles clicks, none is sent.
    GameObject* clickTarget = HandlerObject<IPointerClickHandler>(e.pointerCurrentRaycast.Get());
    if (!canceled && e.eligibleForClick && pressed && clickTarget == pressed)
        Send<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    if (e.dragging)
        Send<IEndDragHandler>(e.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    // Reset only now, because the end-of-drag handlers still read these fields, canceled among
    // them.
    e.dragging = false;
    e.eligibleForClick = false;
    e.canceled = false;
    e.pointerPress = nullptr;
    e.pointerDrag = nullptr;
    // The mouse keeps its entry, so MousePosition still works between presses.
    if (id != kMousePointer)
        p = Pointer{}; // the next finger on this number starts afresh; the entry stays, no allocation
}

// Like the two queries below, answers as for an idle pointer when no event system exists.
int Input::TouchCount() {
    EventSystem* s = EventSystem::Current();
    return s ? s->TouchCount() : 0;
}

Vector2 Input::MousePosition() {
    EventSystem* s = EventSystem::Current();
    return s ? s->PointerPosition(EventSystem::kMousePointer) : Vector2{};
}

bool Input::GetMouseButton() {
    EventSystem* s = EventSystem::Current();
    return s && s->IsPointerDown(EventSystem::kMousePointer);
}

} // namespace engine
