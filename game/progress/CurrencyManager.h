#pragma once
// The coin event hub of the game scene: tells listeners when coins are
// gained or spent. Only the player's record raises it (UserData::GainCoins
// and TrySpendCoins), synchronously, after it changed the balance.
//
//     auto id = CurrencyManager::Instance()->OnSpendCoins.Add([](int change) { ... });
//     CurrencyManager::Instance()->OnSpendCoins.Remove(id);
#include "core/Singleton.h"
#include "data/UserData.h"
#include "engine/base/Event.h"

namespace Clutchbound::Gameplay {

class CurrencyManager : public Brindlecap::BCHelpers::Base::Singleton<CurrencyManager>,
                        public Brindlecap::BCLocalDataManager::CoinEventHub {
public:
    CurrencyManager();

    // The number of coins gained (positive).
    engine::Event<int> OnGainCoins;
    // The change of the total: minus the number of coins spent.
    engine::Event<int> OnSpendCoins;

    void InvokeOnGainCoins(int amount) override { OnGainCoins.Invoke(amount); }
    void InvokeOnSpendCoins(int amount) override { OnSpendCoins.Invoke(amount); }
};

} // namespace Clutchbound::Gameplay
