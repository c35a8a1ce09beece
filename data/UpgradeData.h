#pragma once
// The five upgrade counts of the player's record: how many upgrades of each
// kind were bought. Stored inside UserData; the upgrade manager gives them
// their meaning.
namespace Clutchbound::General::Data::Save {

class UpgradeData {
public:
    int RefreshRateUpgradeAmount() const { return _refreshRateUpgradeAmount; }
    void SetRefreshRateUpgradeAmount(int amount) { _refreshRateUpgradeAmount = amount; }
    int MinionHealthUpgradeAmount() const { return _minionHealthUpgradeAmount; }
    void SetMinionHealthUpgradeAmount(int amount) { _minionHealthUpgradeAmount = amount; }
    int MinionDamageUpgradeAmount() const { return _minionDamageUpgradeAmount; }
    void SetMinionDamageUpgradeAmount(int amount) { _minionDamageUpgradeAmount = amount; }
    int PlayerHealthUpgradeAmount() const { return _playerHealthUpgradeAmount; }
    void SetPlayerHealthUpgradeAmount(int amount) { _playerHealthUpgradeAmount = amount; }
    int PlayerDamageUpgradeAmount() const { return _playerDamageUpgradeAmount; }
    void SetPlayerDamageUpgradeAmount(int amount) { _playerDamageUpgradeAmount = amount; }

    bool operator==(const UpgradeData&) const = default;

private:
    int _refreshRateUpgradeAmount = 0;
    int _minionHealthUpgradeAmount = 0;
    int _minionDamageUpgradeAmount = 0;
    int _playerHealthUpgradeAmount = 0;
    int _playerDamageUpgradeAmount = 0;
};

} // namespace Clutchbound::General::Data::Save
