#include "engine/scene/ObjectPool.h"

#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace engine {

ObjectPoolBase::ObjectPoolBase(Engine& engine, std::string holderName) : _holderName(std::move(holderName)) {
    // The pool lives as long as its engine, so the hook goes with the engine.
    engine.AddHook(FramePhase::Input, [this] { Trim(); });
}

std::size_t ObjectPoolBase::ParkedCount() const {
    std::size_t count = 0;
    for (const Parked& entry : _parked)
        count += entry.copy ? 1 : 0;
    return count;
}

std::size_t ObjectPoolBase::ParkedCount(const Template& original) const {
    std::size_t count = 0;
    for (const Parked& entry : _parked)
        count += entry.copy && entry.madeBy == original.Id() ? 1 : 0;
    return count;
}

void ObjectPoolBase::Trim() {
    // Parked in time order: nothing is idle while the oldest is not.
    const double now = Time::RealtimeSinceStartupAsDouble();
    if (_parked.empty() || now - _parked.front().since <= kIdleSeconds)
        return;
    // Reserved copies stay, as many as were reserved of their template (the
    // newest of them); those kept count as parked now and go to the back.
    std::vector<std::pair<uint64_t, std::size_t>> spare = _reserved;
    auto spareOf = [&spare](uint64_t madeBy) -> std::size_t* {
        for (auto& [id, count] : spare)
            if (id == madeBy)
                return &count;
        return nullptr;
    };
    std::vector<bool> reservedKeep(_parked.size(), false);
    for (std::size_t i = _parked.size(); i-- > 0;)
        if (std::size_t* reserved = spareOf(_parked[i].madeBy); reserved && *reserved > 0) {
            --*reserved;
            reservedKeep[i] = true;
        }
    // A few at a time, oldest first: a thousand copies destroyed in one
    // frame would be a stop of its own. The rest stay idle at the front for
    // the next call.
    std::size_t budget = kTrimmedPerCall;
    std::vector<Parked> kept;
    kept.reserve(_parked.size());
    bool idleLeft = false;
    for (std::size_t i = 0; i < _parked.size(); ++i) {
        Parked& entry = _parked[i];
        GameObject* copy = entry.copy.Get();
        if (!copy || copy->IsDestroying())
            continue;
        if (now - entry.since <= kIdleSeconds) {
            kept.push_back(entry);
        } else if (reservedKeep[i]) {
            kept.push_back({entry.copy, entry.madeBy, now});
        } else if (budget > 0) {
            --budget;
            Destroy(copy);
            ++_trimmedSinceRelease;
        } else {
            kept.push_back(entry);
            idleLeft = true;
        }
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Parked& a, const Parked& b) { return a.since < b.since; });
    _parked = std::move(kept);
    // Once the idle are all gone, what they held goes back to the system.
    if (!idleLeft && _trimmedSinceRelease >= kTrimmedBeforeRelease) {
        _trimmedSinceRelease = 0;
        Engine::Current().ReleaseHeapAfterFrees();
    }
}

void ObjectPoolBase::Reserved(const Template& original, std::size_t count) {
    for (auto& [id, reserved] : _reserved)
        if (id == original.Id()) {
            reserved = std::max(reserved, count);
            return;
        }
    _reserved.emplace_back(original.Id(), count);
}

GameObject* ObjectPoolBase::TakeParked(const Template& original, Transform* parent,
                                       std::optional<Vector3> worldPosition, float worldRotation) {
    GameObject* copy = Unpark(original);
    if (copy) {
        copy->GetTransform().SetParent(parent, false);
        original.PlaceAgain(*copy, worldPosition, worldRotation);
        copy->SetActive(true);
    }
    return copy;
}

GameObject* ObjectPoolBase::Unpark(const Template& original) {
    // Newest first: the copy most recently used is the likeliest to be warm.
    for (std::size_t i = _parked.size(); i-- > 0;) {
        GameObject* copy = _parked[i].copy.Get();
        if (copy && _parked[i].madeBy != original.Id())
            continue;
        _parked.erase(_parked.begin() + static_cast<std::ptrdiff_t>(i));
        // A copy destroyed while it waited (its scene unloaded) is dropped.
        if (!copy || copy->IsDestroying())
            continue;
        return copy;
    }
    return nullptr;
}

void ObjectPoolBase::Park(GameObject& copy) {
    copy.SetActive(false);
    Engine::Current().RenewRefs(copy);
    GameObject* holder = _holder.Get();
    if (!holder || holder->IsDestroying()) {
        holder = GameObject::Create(_holderName);
        _holder = holder;
    }
    copy.GetTransform().SetParent(&holder->GetTransform(), false);
}

void ObjectPoolBase::List(GameObject& copy) {
    _parked.push_back({Ref<GameObject>(&copy), Template::IdOf(copy), Time::RealtimeSinceStartupAsDouble()});
}

} // namespace engine
