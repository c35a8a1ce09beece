/*
 * Turns pool records into queues of inactive copies. Reading a record resolves each template name
 * on the spot, and a name not in the table fails the read. Initialize then walks the collected
 * records in order and fills one queue per exact class, from which the header's Get takes copies
 * and to which its Add returns them.
 */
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
    // Set before any pool is made, so a nested call returns at once. The collection is walked just
    // this once: records pushed later get no queue.
    _isInit = true;
    _poolDictionary = std::make_unique<std::unordered_map<std::type_index, Queue>>();
    // 2.
    for (const auto& record : _poolsCollection) {
        if (!record)
            continue;
        // Taken by reference because the parent made below must stay in the record, where GetPool
        // finds it when Add puts a copy back.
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
            Queue queue;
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
                // If Find gives null, the queued Ref is empty, and GetFromPool drops it when it
                // reaches the front.
                queue.push_back(engine::Ref<PooledObject>(poolTemplate.Find(*copy)));
            }
            // 2.4
            _poolDictionary->emplace(poolTemplate.Type, std::move(queue));
        }
    }
}

} // namespace Brindlecap::BCObjectPooler
