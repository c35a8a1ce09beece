#pragma once
// The game scene's UI manager. For now it owns the coin counter: once the
// saved record is loaded it binds the counter to the saved coins, lets it
// count up from 0, and makes it jump to the new total after every spend.
// The panels, the pause button and the wave banner join it with the panels.
#include "core/Singleton.h"
#include "engine/base/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"

namespace Clutchbound::Gameplay {

class CurrencyInfo;

class GameUIManager : public Brindlecap::BCHelpers::Base::Singleton<GameUIManager> {
public:
    // The coin counter; null once it is gone.
    CurrencyInfo* CoinInfo() const;
    void SetCoinInfo(CurrencyInfo* info);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine StartSequence();
    void FetchCoins(int change);

    engine::Ref<CurrencyInfo> _coinInfo;
    // The FetchCoins subscription on the coin hub; 0 while none.
    engine::Event<int>::Id _fetchCoinsId = 0;
};

} // namespace Clutchbound::Gameplay
