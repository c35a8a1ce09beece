#include "game/ui/GameUIManager.h"

#include "data/LocalDataManager.h"
#include "game/progress/CurrencyManager.h"
#include "game/ui/CurrencyInfo.h"

namespace Clutchbound::Gameplay {

using Brindlecap::BCLocalDataManager::LocalDataManager;

CurrencyInfo* GameUIManager::CoinInfo() const {
    return _coinInfo.Get();
}

void GameUIManager::SetCoinInfo(CurrencyInfo* info) {
    _coinInfo = info;
}

void GameUIManager::Start() {
    StartRoutine(StartSequence());
}

engine::Routine GameUIManager::StartSequence() {
    // 2.
    co_await LocalDataManager::Wait();
    // 3.
    if (CurrencyInfo* info = _coinInfo.Get()) {
        info->FetchAmount = [] {
            LocalDataManager* data = LocalDataManager::Instance();
            return data && data->UserData() ? data->UserData()->Coins() : 0;
        };
        info->Fetch(false);
    }
    if (CurrencyManager* coins = CurrencyManager::Instance())
        _fetchCoinsId = coins->OnSpendCoins.Add([this](int change) { FetchCoins(change); });
}

void GameUIManager::FetchCoins(int /*change*/) {
    if (CurrencyInfo* info = _coinInfo.Get())
        info->Fetch(true);
}

void GameUIManager::OnDestroy() {
    // The hub may be gone first when the scene unloads.
    if (_fetchCoinsId != 0)
        if (CurrencyManager* coins = CurrencyManager::Instance())
            coins->OnSpendCoins.Remove(_fetchCoinsId);
    _fetchCoinsId = 0;
}

} // namespace Clutchbound::Gameplay
