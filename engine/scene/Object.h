#pragma once
// Base of every scene object and component, and the weak reference Ref<T>.
// A Ref reads as empty once its object has been destroyed (at the end of the
// frame in which Destroy was called): this is the liveness test the game
// uses everywhere ("a destroyed fighter counts as absent").
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // The same, into the name's own storage: a name set again and again to
    // names of a similar length allocates nothing.
    void AssignName(std::string_view name) { _name.assign(name); }
    // Unique for the life of the process; never reused.
    uint64_t InstanceId() const { return _id; }
    // True once Destroy was called, before the object actually goes away.
    bool IsDestroying() const { return _destroying; }

    uint32_t Slot() const { return _slot; }
    uint32_t Generation() const { return _generation; }

protected:
    explicit Object(std::string name);

    std::string _name;
    bool _destroying = false;
    // Taken out of play for reuse at this frame's deferred destroys: until
    // then it reads as destroying, as an object Destroy was called on does.
    bool _recycling = false;

private:
    friend class Engine;
    friend class GameObject;
    // Refs read empty from here on; the memory may stay a little longer (the
    // engine frees destroyed objects once no game code of theirs is running).
    void Retire();
    // Refs taken so far read empty, as if the object had been destroyed; the
    // object itself lives on (a pooled copy starting a new life).
    void Renew();
    uint64_t _id;
    uint32_t _slot;
    uint32_t _generation;
    bool _retired = false;
};

namespace detail {
// Slot table behind Ref: slot -> (object, generation). A slot's generation
// moves on when its object dies, so stale references read as empty.
struct LiveSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
std::vector<LiveSlot>& LiveSlots();
inline Object* Resolve(uint32_t slot, uint32_t generation) {
    auto& slots = LiveSlots();
    if (slot >= slots.size())
        return nullptr;
    auto& s = slots[slot];
    return s.generation == generation ? s.object : nullptr;
}
} // namespace detail

// Weak reference to an Object (or a class derived from it).
template <typename T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) {
            // Through the base: a derived class may have a Slot() of its own.
            const Object* base = object;
            _slot = base->Slot();
            _generation = base->Generation();
        }
    }
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const {
        if (_generation == 0)
            return nullptr;
        return static_cast<T*>(detail::Resolve(_slot, _generation));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }
    void Reset() { _generation = 0; }

private:
    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

// The liveness test for raw pointers that may dangle is not possible; keep a
// Ref wherever an object can be destroyed under you.
template <typename T> bool IsAlive(const Ref<T>& ref) {
    return static_cast<bool>(ref);
}

} // namespace engine
