#pragma once
// The player's whole record: first-play flag, level loop and checkpoint,
// coins and bought upgrades. LocalDataManager holds it and writes it to the
// save file; nothing here touches the file, callers ask for Save().
#include "data/UpgradeData.h"

#include <memory>

namespace Brindlecap::BCLocalDataManager {

// The coin event hub lives in the game above this layer. It installs how to
// reach its current instance, so that the record can announce gains and spends.
class CoinEventHub {
public:
    virtual void InvokeOnGainCoins(int amount) = 0;
    virtual void InvokeOnSpendCoins(int amount) = 0;

    using Finder = CoinEventHub* (*)();
    // A null finder, or a finder that answers null, silences the announcements.
    static void SetFinder(Finder finder);
    static CoinEventHub* Find();

protected:
    ~CoinEventHub() = default;
};

using UpgradeDataRef = std::shared_ptr<Clutchbound::General::Data::Save::UpgradeData>;

class UserData {
public:
    explicit UserData(int version);

    // Every field as stored; for the file reader and the save tool.
    static UserData FromFields(int version, bool isFirstPlay, int loopCount, int checkPointIndex, int coins,
                               UpgradeDataRef upgradeData);

    // Resets everything but Version to the values of a new record.
    void OnInit();

    int Version() const { return _version; }
    bool IsFirstPlay() const { return _isFirstPlay; }
    void SetIsFirstPlay(bool isFirstPlay) { _isFirstPlay = isFirstPlay; }
    int LoopCount() const { return _loopCount; }
    int CheckPointIndex() const { return _checkPointIndex; }
    int Coins() const { return _coins; }
    // Shared by clones; null only in a record read from a file that stored none.
    const UpgradeDataRef& UpgradeData() const { return _upgradeData; }
    void SetUpgradeData(UpgradeDataRef upgradeData) { _upgradeData = std::move(upgradeData); }

    void SetVersion(int version) { _version = version; }
    void SetLoopCount(int loopCount) { _loopCount = loopCount; }
    void SetCheckPointIndex(int index) { _checkPointIndex = index; }

    // Adds a positive amount and announces it; 0 or less does nothing.
    void GainCoins(int amount);
    // Takes amount when the balance covers it and announces -amount.
    bool TrySpendCoins(int amount);

    // A member-wise copy: the copy shares this record's UpgradeData.
    UserData Clone() const { return *this; }

    // Same values, and upgrade counts equal (or both absent).
    bool SameValues(const UserData& other) const;

private:
    UserData() = default;

    int _version = 0;
    bool _isFirstPlay = true;
    int _loopCount = 0;
    int _checkPointIndex = 0;
    int _coins = 0;
    UpgradeDataRef _upgradeData;
};

} // namespace Brindlecap::BCLocalDataManager
