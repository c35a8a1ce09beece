#include "engine/scene/ObjectPool.h"

#include "engine/scene/Transform.h"

namespace engine {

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
    _parked.push_back({Ref<GameObject>(&copy), Template::IdOf(copy)});
}

} // namespace engine
