/*
 * Each enable starts its own timed routine; when the wait ends, an object without a PooledObject
 * component is left as it is.
 */
#include "core/AddToPoolAfterSeconds.h"

#include "core/PooledObject.h"
#include "engine/scene/GameObject.h"

namespace Brindlecap::BCObjectPooler {

void AddToPoolAfterSeconds::OnEnable() {
    StartRoutine(ReturnAfterDuration());
}

engine::Routine AddToPoolAfterSeconds::ReturnAfterDuration() {
    co_await engine::TimedWait{duration};
    if (PooledObject* pooled = GetComponent<PooledObject>())
        pooled->AddToPool();
}

} // namespace Brindlecap::BCObjectPooler
