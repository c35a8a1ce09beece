/*
 * Keeps the player's values in memory and announces coin changes to a hub that the layer above
 * supplies. GainCoins and TrySpendCoins change the balance first and then look the hub up afresh,
 * so a listener sees the new balance and no hub pointer is kept between calls.
 */
#include "data/UserData.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Brindlecap::BCLocalDataManager {

namespace {
// Starts out null, so coins can be gained and spent silently before SetFinder is called.
CoinEventHub::Finder& FinderSlot() {
    static CoinEventHub::Finder finder = nullptr;
    return finder;
}
} // namespace

void CoinEventHub::SetFinder(Finder finder) {
    FinderSlot() = finder;
}

CoinEventHub* CoinEventHub::Find() {
    Finder finder = FinderSlot();
    return finder ? finder() : nullptr;
}

UserData::UserData(int version) : _version(version) {
    OnInit();
}

// Skips OnInit, so a null upgradeData stays null and the values are stored unchecked, a negative
// balance included.
UserData UserData::FromFields(int version, bool isFirstPlay, int loopCount, int checkPointIndex, int coins,
                              UpgradeDataRef upgradeData) {
    UserData data;
    data._version = version;
    data._isFirstPlay = isFirstPlay;
    data._loopCount = loopCount;
    data._checkPointIndex = checkPointIndex;
    data._coins = coins;
    data._upgradeData = std::move(upgradeData);
    return data;
}

void UserData::OnInit() {
    _loopCount = 0;
    _checkPointIndex = 0;
    _isFirstPlay = true;
    _coins = 0;
    // A fresh object rather than zeroed counts: clones share the old one and keep their numbers.
    _upgradeData = std::make_shared<Clutchbound::General::Data::Save::UpgradeData>();
}

// What is announced is the amount really added. With 2147483600 coins and a gain of 100 only 47
// fit, so 47 is added and announced.
void UserData::GainCoins(int amount) {
    // A balance read from a file may sit near the top; it stops there rather
    // than wrapping round to a debt.
    amount = std::min(amount, std::numeric_limits<int>::max() - std::max(_coins, 0));
    if (amount <= 0)
        return;
    _coins += amount;
    if (CoinEventHub* hub = CoinEventHub::Find())
        hub->InvokeOnGainCoins(amount);
}

bool UserData::TrySpendCoins(int amount) {
    if (_coins < amount)
        return false;
    // A negative amount (never asked by the game) must not wrap the balance.
    int64_t after = int64_t{_coins} - amount;
    // The smallest int is refused because -amount, announced below, would not fit in an int.
    if (after > std::numeric_limits<int>::max() || amount == std::numeric_limits<int>::min())
        return false;
    _coins -= amount;
    if (CoinEventHub* hub = CoinEventHub::Find())
        hub->InvokeOnSpendCoins(-amount);
    return true;
}

// Compares the counts themselves, so two records with separate but equal UpgradeData objects
// match.
bool UserData::SameValues(const UserData& other) const {
    bool sameUpgrades = _upgradeData && other._upgradeData ? *_upgradeData == *other._upgradeData
                                                           : !_upgradeData && !other._upgradeData;
    return _version == other._version && _isFirstPlay == other._isFirstPlay &&
           _loopCount == other._loopCount && _checkPointIndex == other._checkPointIndex &&
           _coins == other._coins && sameUpgrades;
}

} // namespace Brindlecap::BCLocalDataManager
