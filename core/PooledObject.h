#pragma once
// Base of every component that lives in an ObjectPooler pool.
//
// Every pooled class names itself, since the pooler finds pools by exact
// class and says which class it could not find:
//     class SoulEffect : public PooledObject {
//     public:
//         static constexpr const char* kPoolName = "Clutchbound::Gameplay::SoulEffect";
//         const char* PoolName() const override { return kPoolName; }
//         void AddToPool() override { ObjectPooler::Add<SoulEffect>(this); }
//         ...
//     };
// kPoolName is the full name (namespaces and class); the pool's parent
// object is named after the class part followed by " Pool".
#include "engine/scene/Component.h"

#include <string>

namespace Brindlecap::BCObjectPooler {

class PooledObject : public engine::Component {
public:
    // Called once the object has been taken from its pool and activated.
    virtual void OnGetFromPool() = 0;
    // Called while the object is being returned, before it is queued or destroyed.
    virtual void OnAddToPool() = 0;
    // Returns this object to its pool: ObjectPooler::Add with the concrete class.
    virtual void AddToPool() = 0;

    // The full name of the concrete class; the same text as its kPoolName.
    virtual const char* PoolName() const = 0;
    // The class part of a full name: "SoulEffect" for "Clutchbound::Gameplay::SoulEffect".
    static std::string ShortName(const std::string& fullName);
};

} // namespace Brindlecap::BCObjectPooler
