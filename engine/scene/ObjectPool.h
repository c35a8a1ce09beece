#pragma once
// Objects kept for reuse instead of being destroyed and built again: one pool
// per engine (a service) and per exact class T of the component a copy is
// taken for, as ObjectPooler keys its pools.
//
//   auto& nests = ObjectPool<SortContainer>::Current();
//   SortContainer* nest = nests.Take(nestTemplate, &group.GetTransform());
//   nests.Return(*nest); // where Destroy(&nest->GetGameObject()) was
//
// Return takes the copy out of play at this frame's deferred destroys, where
// Destroy would remove it (Engine::Recycle): it is deactivated (routines
// stop, OnDisable runs), every Ref to it or to anything below it reads empty
// from then on (tweens bound to it end silently, listeners holding Refs let
// go), and it waits, inactive, under the pool's holder object. ReturnNow does
// the same at once. Take hands out a waiting copy of the same template, put
// under parent with the name and local placement that Template::Instantiate
// gives a new copy, and active; a new copy when none waits.
//
// T may declare `void OnParked()`: called once its copy waits in the pool, to
// put its fields (and the placement of anything below the copy that play
// moves) back as a new copy has them, and to return what it holds to pools
// of their own. The holder sits at the root of the active scene when it
// is made; unloading that scene takes it and its copies with it.
//
// A copy that waits unused for kIdleSeconds (the engine's real-time clock)
// is destroyed, so that a pool grown for a large fight gives its memory
// back once the fight is over; the copies in steady use are the newest
// parked and are taken first, so they are never the idle ones. As many as
// Reserve asked for of a template stay whatever their wait. The pool looks
// for idle copies once a frame, not when it is used: a pool that a fight
// grew to a thousand copies and that now serves one a second still drains
// within seconds of the minute, and Take and Return pay nothing for it.
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Transform;

// The part of a pool that does not depend on its class.
class ObjectPoolBase {
public:
    // Copies waiting for reuse (of every template).
    std::size_t ParkedCount() const;
    // Copies of original waiting for reuse.
    std::size_t ParkedCount(const Template& original) const;
    // How long a copy may wait unused before it is destroyed.
    static constexpr double kIdleSeconds = 60;
    // Idle copies destroyed at most per call, so that a large pool drains
    // over a few frames.
    static constexpr std::size_t kTrimmedPerCall = 8;
    // Copies destroyed before a drained pool hands the heap back to the
    // system: the allocator's trim costs up to a few milliseconds on a large
    // heap, worth it after a fight's worth of copies, not after every few
    // that aged out of steady use.
    static constexpr std::size_t kTrimmedBeforeRelease = 64;
    // Destroys the copies that waited longer than kIdleSeconds; the engine
    // calls it once a frame.
    void Trim();

protected:
    ObjectPoolBase(Engine& engine, std::string holderName);
    // A waiting copy of original, under parent, placed and active; null when
    // none waits. With a world position it is placed there before it wakes,
    // so that what it builds on waking (a physics body) starts there.
    GameObject* TakeParked(const Template& original, Transform* parent,
                           std::optional<Vector3> worldPosition = std::nullopt, float worldRotation = 0);
    // Deactivates copy, empties its Refs and puts it under the holder.
    void Park(GameObject& copy);
    // Lists copy as waiting; after its class has put its fields back.
    void List(GameObject& copy);
    // Keeps at least count copies of original however long they wait.
    void Reserved(const Template& original, std::size_t count);

private:
    // Takes a waiting copy of original off the list, as it is.
    GameObject* Unpark(const Template& original);
    struct Parked {
        Ref<GameObject> copy;
        uint64_t madeBy;
        double since; // real time it was parked
    };
    std::vector<Parked> _parked;                             // in the order they were parked
    std::vector<std::pair<uint64_t, std::size_t>> _reserved; // template id, copies kept
    std::size_t _trimmedSinceRelease = 0; // copies destroyed since the heap was last handed back
    Ref<GameObject> _holder;
    std::string _holderName;
};

template <typename T> class ObjectPool : public ObjectPoolBase {
public:
    explicit ObjectPool(Engine& engine) : ObjectPoolBase(engine, "Object Pool") {}

    // The pool of the current engine.
    static ObjectPool& Current() { return Engine::Current().Service<ObjectPool<T>>(); }

    // A copy of original under parent: a waiting one, or a new one.
    T* Take(const Template& original, Transform* parent = nullptr) {
        if (GameObject* copy = TakeParked(original, parent))
            if (T* component = copy->GetComponent<T>())
                return component;
        return original.template Instantiate<T>(parent);
    }
    // The same placed at a world position and rotation, as
    // Template::Instantiate(worldPosition, worldRotation, parent) places it.
    T* Take(const Template& original, Vector3 worldPosition, float worldRotation, Transform* parent) {
        if (GameObject* copy = TakeParked(original, parent, worldPosition, worldRotation))
            if (T* component = copy->GetComponent<T>())
                return component;
        return original.template Instantiate<T>(worldPosition, worldRotation, parent);
    }

    // Makes copies of original until count of them wait: while a scene
    // loads, so that play takes them instead of building them.
    void Reserve(const Template& original, std::size_t count) {
        Reserved(original, count);
        while (ParkedCount(original) < count) {
            T* component = original.template Instantiate<T>();
            if (!component)
                return;
            ReturnNow(*component);
        }
    }

    // Takes the copy out of play at the end of this frame and keeps it.
    void Return(T& component) { Engine::Current().Recycle(component.GetGameObject(), &ParkCurrent); }

    // The same at once.
    void ReturnNow(T& component) {
        GameObject& copy = component.GetGameObject();
        Park(copy);
        Finish(copy);
    }

private:
    static void ParkCurrent(GameObject& copy) {
        ObjectPool& pool = Current();
        pool.Park(copy);
        pool.Finish(copy);
    }
    void Finish(GameObject& copy) {
        if constexpr (requires(T & t) { t.OnParked(); })
            if (T* component = copy.GetComponent<T>())
                component->OnParked();
        List(copy);
    }
};

} // namespace engine
