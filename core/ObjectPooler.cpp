#include "core/ObjectPooler.h"

#include "engine/scene/GameObject.h"

namespace Brindlecap::BCObjectPooler {

std::map<std::string, std::shared_ptr<const PoolTemplate>>& PoolTemplates::Table() {
    static std::map<std::string, std::shared_ptr<const PoolTemplate>> table;
    return table;
}

std::shared_ptr<const PoolTemplate> PoolTemplates::Find(const std::string& name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : it->second;
}

void Pool::Read(engine::RecordReader& r) {
    std::string name = r.Required<std::string>("poolObject");
    poolObject = PoolTemplates::Find(name);
    if (!poolObject)
        r.FailAt("poolObject", "no pooled template \"" + name + "\" is registered");
    initCount = r.Optional("initCount", 0);
    if (initCount < 0)
        r.FailAt("initCount", "must be at least 0");
}

void ObjectPoolsSO::Read(engine::RecordReader& r) {
    pools = r.Array<Pool>("pools");
}

std::shared_ptr<ObjectPoolsSO> ObjectPoolsSO::Load(const std::string& name) {
    std::optional<ObjectPoolsSO> record = engine::LoadRecordNamed<ObjectPoolsSO>(name);
    return record ? std::make_shared<ObjectPoolsSO>(std::move(*record)) : nullptr;
}

// The dictionary stays null until Initialize creates it, so this catches use before that call,
// with the same message as for a class without a pool.
void ObjectPooler::RequireInit(const char* className) const {
    if (!_poolDictionary)
        throw PoolError(engine::Format("There is no {0} in pool", {className}));
}

void ObjectPooler::Initialize() {
    // 1.
    if (_isInit)
        return;
    _isInit = true;
    _poolDictionary = std::make_unique<std::unordered_map<std::type_index, PoolQueue>>();
    // 2.
    for (const auto& record : _poolsCollection) {
        if (!record)
            continue;
        for (Pool& pool : *record) {
            if (!pool.poolObject)
                continue;
            const PoolTemplate& poolTemplate = *pool.poolObject;
            // A second pool of one class is a fault of the records: it is
            // named and skipped, and the other pools are made all the same.
            if (_poolDictionary->contains(poolTemplate.Type)) {
                engine::Log::Error(
                    engine::Format("There is already a pool of {0}: the pool of \"{1}\" is not made",
                                   {poolTemplate.ClassName, poolTemplate.Name}));
                continue;
            }
            // 2.1
            PoolQueue made;
            made.kept = static_cast<std::size_t>(pool.initCount);
            Queue& queue = made.queue;
            // 2.2
            if (!pool.parent) {
                engine::GameObject* holder = engine::GameObject::Create(
                    PooledObject::ShortName(poolTemplate.ClassName) + " Pool", &GetTransform());
                pool.parent = &holder->GetTransform();
            }
            // 2.3
            for (int i = 0; i < pool.initCount; ++i) {
                engine::GameObject* copy = poolTemplate.Factory.Instantiate(pool.parent.Get(), true);
                if (!copy)
                    continue;
                copy->SetActive(false);
                queue.push_back({engine::Ref<PooledObject>(poolTemplate.Find(*copy)),
                                 engine::Time::RealtimeSinceStartupAsDouble()});
            }
            // 2.4 (the map's nodes stay put, so the trim's list can point at them)
            _trimOrder.push_back(&_poolDictionary->emplace(poolTemplate.Type, std::move(made)).first->second);
        }
    }
}

void ObjectPooler::Trim() {
    if (!_poolDictionary)
        return;
    const double now = engine::Time::RealtimeSinceStartupAsDouble();
    auto idle = [now](const PoolQueue& pool) {
        return pool.queue.size() > pool.kept &&
               now - pool.queue.front().since > engine::ObjectPoolBase::kIdleSeconds;
    };
    // A few at a time, as the engine's pools: a thousand copies destroyed in
    // one frame would be a stop of its own.
    std::size_t budget = engine::ObjectPoolBase::kTrimmedPerCall;
    bool idleLeft = false;
    for (PoolQueue* pool : _trimOrder) {
        while (budget > 0 && idle(*pool)) {
            PooledObject* object = pool->queue.front().object.Get();
            pool->queue.pop_front();
            if (!object || object->IsDestroying() || object->GetGameObject().IsDestroying())
                continue;
            // Queued twice and taken back once: it is in play, not idle.
            if (object->GetGameObject().ActiveSelf())
                continue;
            engine::Destroy(&object->GetGameObject());
            ++_trimmedSinceRelease;
            --budget;
        }
        idleLeft = idleLeft || idle(*pool);
    }
    // Once the idle are all gone, what they held goes back to the system.
    if (!idleLeft && _trimmedSinceRelease >= engine::ObjectPoolBase::kTrimmedBeforeRelease) {
        _trimmedSinceRelease = 0;
        engine::Engine::Current().ReleaseHeapAfterFrees();
    }
}

} // namespace Brindlecap::BCObjectPooler
