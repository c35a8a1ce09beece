/*
 * Gives each object an id and a slot in the table Ref looks up. Retire and Renew both advance the
 * slot's generation, emptying earlier Refs; only Retire gives the slot back.
 */
#include "engine/scene/Object.h"

namespace engine {

namespace {
uint64_t g_nextId = 1;
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}
} // namespace

std::vector<detail::LiveSlot>& detail::LiveSlots() {
    static std::vector<LiveSlot> slots(1); // slot 0 is never used
    return slots;
}

Object::Object(std::string name) : _name(std::move(name)), _id(g_nextId++) {
    auto& slots = detail::LiveSlots();
    auto& free = FreeSlots();
    if (!free.empty()) {
        _slot = free.back();
        free.pop_back();
    } else {
        _slot = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[_slot].object = this;
    _generation = slots[_slot].generation;
}

Object::~Object() {
    Retire();
}

void Object::Retire() {
    // The destructor calls this again after an early Retire, when the slot may already belong to
    // another object.
    if (_retired)
        return;
    _retired = true;
    auto& s = detail::LiveSlots()[_slot];
    s.object = nullptr;
    // Generation 0 means an empty Ref, so 4294967295 wraps to 1.
    if (++s.generation == 0)
        s.generation = 1;
    FreeSlots().push_back(_slot);
}

void Object::Renew() {
    if (_retired)
        return;
    auto& s = detail::LiveSlots()[_slot];
    if (++s.generation == 0)
        s.generation = 1;
    _generation = s.generation;
}

} // namespace engine
