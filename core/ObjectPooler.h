#pragma once
// The scene's pools of reusable effect objects: per exact class, a queue of
// inactive copies of a template. The pools are declared in records under
// assets/data/pools, made by Initialize at the start of a play and grow by
// one copy whenever a queue is empty. They shrink as the engine's pools of
// fighters do: a copy queued unused for ObjectPoolBase::kIdleSeconds is
// destroyed, a few a frame, down to the pool's initCount, and once none is
// left idle after a fight's worth of them the heap they held goes back to
// the system. Queued copies are taken oldest first (the oldest has surely
// played out), so a pool keeps about a minute's worth of its steady use.
//
// Templates are built in C++, so a record names them: scene code registers
// each pooled template under a name before the records are read.
//     PoolTemplates::Register<SoulEffect>("SoulEffect", soulTemplate);
//     pooler->PoolsCollection().push_back(ObjectPoolsSO::Load("pools/battle"));
//     pooler->Initialize();
//     SoulEffect* soul = ObjectPooler::Get<SoulEffect>();
//     ObjectPooler::Add<SoulEffect>(soul);
//
// A record:  { "pools": [ { "poolObject": "SoulEffect", "initCount": 4 } ] }
//
// Asking for a class that has no pool, or using the pooler before
// Initialize, throws PoolError ("There is no {0} in pool").
#include "core/PooledObject.h"
#include "core/Singleton.h"
#include "core/VectorQueue.h"
#include "engine/base/Log.h"
#include "engine/content/Content.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Engine.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Brindlecap::BCObjectPooler {

// Raised when a class has no pool.
class PoolError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A pooled template registered by scene code: the factory and the class of
// the PooledObject component that it builds.
struct PoolTemplate {
    std::string Name;
    engine::Template Factory;
    std::type_index Type = typeid(void);
    std::string ClassName; // full name, the class's kPoolName
    // The pooled component on a copy.
    std::function<PooledObject*(engine::GameObject&)> Find;
};

// The templates that pool records may name.
class PoolTemplates {
public:
    template <typename T> static void Register(const std::string& name, engine::Template factory) {
        auto entry = std::make_shared<PoolTemplate>();
        entry->Name = name;
        entry->Factory = std::move(factory);
        entry->Type = typeid(T);
        entry->ClassName = T::kPoolName;
        entry->Find = [](engine::GameObject& go) -> PooledObject* { return go.GetComponent<T>(); };
        Table()[name] = std::move(entry);
    }
    static std::shared_ptr<const PoolTemplate> Find(const std::string& name);
    static void Clear() { Table().clear(); }

private:
    static std::map<std::string, std::shared_ptr<const PoolTemplate>>& Table();
};

// One pool of a record.
struct Pool {
    // Where the inactive copies sit; made by Initialize when missing.
    engine::Ref<engine::Transform> parent;
    std::shared_ptr<const PoolTemplate> poolObject;
    int initCount = 0;

    // Reads the template's registered name and the count.
    void Read(engine::RecordReader& r);
};

// A record of pools, in order.
struct ObjectPoolsSO {
    std::vector<Pool> pools;

    auto begin() { return pools.begin(); }
    auto end() { return pools.end(); }
    void Read(engine::RecordReader& r);
    // The record called name ("pools/battle"); logs the fault and gives null.
    static std::shared_ptr<ObjectPoolsSO> Load(const std::string& name);
};

class ObjectPooler : public BCHelpers::Base::Singleton<ObjectPooler> {
public:
    // Makes the pools; only the first call does anything.
    void Initialize();
    bool IsInit() const { return _isInit; }

    std::vector<std::shared_ptr<ObjectPoolsSO>>& PoolsCollection() { return _poolsCollection; }

    // A copy of T taken from its pool, active; null when there is no pooler.
    template <typename T> static T* Get() {
        ObjectPooler* pooler = Instance();
        if (!pooler) {
            engine::Log::Warning("There is no Instance of ObjectPooler");
            return nullptr;
        }
        T* object = pooler->GetFromPool<T>();
        if (!object)
            throw PoolError(engine::Format("There is no {0} in pool", {T::kPoolName}));
        object->OnGetFromPool();
        return object;
    }

    // Returns an object to the pool of T; an object of a class without a
    // pool is destroyed instead.
    template <typename T> static void Add(T* poolObject) {
        if (!poolObject || poolObject->IsDestroying() || poolObject->GetGameObject().IsDestroying())
            return;
        ObjectPooler* pooler = Instance();
        if (!pooler) {
            engine::Log::Warning("There is no Instance of ObjectPooler");
            return;
        }
        pooler->RequireInit(T::kPoolName);
        poolObject->OnAddToPool();
        auto entry = pooler->_poolDictionary->find(typeid(T));
        if (entry == pooler->_poolDictionary->end()) {
            engine::Destroy(&poolObject->GetGameObject());
            return;
        }
        entry->second.queue.push_back(
            {engine::Ref<PooledObject>(poolObject), engine::Time::RealtimeSinceStartupAsDouble()});
        poolObject->GetGameObject().SetActive(false);
        poolObject->GetTransform().SetParent(pooler->template GetPool<T>().parent.Get());
    }

    // The same after time seconds of game time; start it on a component.
    template <typename T> static engine::Routine Add(T* poolObject, float time) {
        return AddAfter<T>(engine::Ref<T>(poolObject), time);
    }

    // The number of queued copies of T (0 when T has no pool).
    template <typename T> std::size_t QueuedCount() const {
        if (!_poolDictionary)
            return 0;
        auto entry = _poolDictionary->find(typeid(T));
        return entry == _poolDictionary->end() ? 0 : entry->second.queue.size();
    }

    // Destroys the copies queued unused for longer than the idle time
    // (oldest first, at most ObjectPoolBase::kTrimmedPerCall a call), keeping
    // each pool's initCount; Update calls it once a frame.
    void Trim();

protected:
    void Update() override { Trim(); }

private:
    struct Queued {
        engine::Ref<PooledObject> object;
        double since; // real time it was queued
    };
    // A pool cycling copies in and out reuses its queue's storage. Queued in
    // time order: the front waited longest, and is taken first.
    using Queue = BCHelpers::VectorQueue<Queued>;
    struct PoolQueue {
        Queue queue;
        std::size_t kept = 0; // the pool's initCount, which the trim leaves
    };

    template <typename T> static engine::Routine AddAfter(engine::Ref<T> poolObject, float time) {
        co_await engine::TimedWait{time};
        if (Instance())
            Add<T>(poolObject.Get());
        else
            engine::Log::Warning("There is no Instance of ObjectPooler");
    }

    template <typename T> T* GetFromPool() {
        RequireInit(T::kPoolName);
        auto entry = _poolDictionary->find(typeid(T));
        if (entry == _poolDictionary->end())
            return nullptr;
        Queue& queue = entry->second.queue;
        // A queued copy destroyed by someone else is dropped, not handed out.
        while (!queue.empty() && !queue.front().object)
            queue.pop_front();
        PooledObject* object = nullptr;
        if (queue.empty()) {
            const Pool& pool = GetPool<T>();
            engine::GameObject* copy = pool.poolObject->Factory.Instantiate();
            object = copy ? pool.poolObject->Find(*copy) : nullptr;
        } else {
            object = queue.front().object.Get();
            queue.pop_front();
        }
        if (!object)
            return nullptr;
        object->GetGameObject().SetActive(true);
        // Started at once: a flight set off in this frame makes its first
        // step in this frame's late step, whether or not the copy ran before.
        engine::Engine::Current().StartNow(object->GetGameObject());
        return static_cast<T*>(object);
    }

    // The pool made for exactly T: queues are kept by exact class, and a
    // second pool for one class is refused when the pools are made.
    template <typename T> const Pool& GetPool() const {
        for (const auto& record : _poolsCollection)
            if (record)
                for (const Pool& pool : record->pools)
                    if (pool.poolObject && pool.poolObject->Type == typeid(T))
                        return pool;
        throw PoolError(engine::Format("There is no {0} in pool", {T::kPoolName}));
    }

    void RequireInit(const char* className) const;

    bool _isInit = false;
    std::vector<std::shared_ptr<ObjectPoolsSO>> _poolsCollection;
    std::unique_ptr<std::unordered_map<std::type_index, PoolQueue>> _poolDictionary;
    std::vector<PoolQueue*> _trimOrder;   // the pools in the order they were made
    std::size_t _trimmedSinceRelease = 0; // copies destroyed since the heap was last handed back
};

} // namespace Brindlecap::BCObjectPooler
