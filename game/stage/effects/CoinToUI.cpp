#include "game/stage/effects/CoinToUI.h"

#include "core/ObjectPooler.h"
#include "engine/base/Log.h"
#include "engine/scene/Transform.h"
#include "game/stage/effects/CoinCounter.h"

namespace Clutchbound::Gameplay {

using Brindlecap::BCObjectPooler::ObjectPooler;

CoinToUI* CoinToUI::Spawn(engine::Vector3 position, std::function<void()> onTarget) {
    CoinToUI* coin = ObjectPooler::Get<CoinToUI>();
    if (!coin)
        return nullptr;
    engine::Vector3 target = position;
    if (const CoinCounter* counter = CoinCounter::Find())
        target = counter->IconWorldPosition();
    else
        engine::Log::Warning("There is no coin counter for the coin to fly to");
    coin->Setup(position, target, std::move(onTarget));
    coin->Move();
    engine::Transform& transform = coin->GetTransform();
    coin->initScale = transform.LocalScale();
    coin->_launched = true;
    coin->OnCurvedProgressToTarget().Add([coin](float progress) {
        coin->GetTransform().SetLocalScale(coin->initScale * (StartScale + (1 - StartScale) * progress));
    });
    return coin;
}

void CoinToUI::OnAddToPool() {
    // A curve that does not end on exactly 1 would otherwise leave the coin a
    // little smaller or larger, and the next launch would start from that.
    if (_launched)
        GetTransform().SetLocalScale(initScale);
    _launched = false;
}

void CoinToUI::AddToPool() {
    ObjectPooler::Add<CoinToUI>(this);
}

} // namespace Clutchbound::Gameplay
