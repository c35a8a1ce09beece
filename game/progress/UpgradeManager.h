#pragma once
// The scene's upgrades: turns the counts bought so far (kept in the player's
// record) into the five rates that the groups, the allies and the king read,
// prices the next upgrade of each kind, and carries out a purchase.
//
// A purchase changes what layers above this one hold (the groups' refresh
// cooldowns, the fighters already on the stage). Those layers fill in the
// Recompute seam, so that a purchase reaches them at once, each step where
// its rate has just changed.
#include "core/Singleton.h"
#include "engine/routine/Routine.h"
#include "game/progress/UpgradeConfig.h"

#include <array>
#include <functional>
#include <string>

namespace Clutchbound::General::Data::Save {
class UpgradeData;
}

namespace Brindlecap::BCHelpers::Methods {
template <typename T> struct EnumValues;
}

namespace Clutchbound::Gameplay {

class UpgradeManager : public Brindlecap::BCHelpers::Base::Singleton<UpgradeManager> {
public:
    enum class UpgradeType {
        RefreshRate = 0,
        MinionHealth = 1,
        MinionDamage = 2,
        PlayerHealth = 3,
        PlayerDamage = 4
    };

    // What a purchase asks of the layers above; an unset step is skipped.
    struct Recompute {
        // The group spawner recomputes every group's refresh cooldown.
        std::function<void()> RefreshCooldowns;
        // CalculateHealth / CalculateDamage on every allied minion on the stage.
        std::function<void()> AlliedMinionHealth;
        std::function<void()> AlliedMinionDamage;
        // The same on the king.
        std::function<void()> PlayerHealth;
        std::function<void()> PlayerDamage;
    };

    const UpgradeConfig& Config() const { return _config; }
    void SetConfig(const UpgradeConfig& config) { _config = config; }
    // The clip played after every purchase.
    const std::string& upgradeSuccess() const { return _upgradeSuccess; }
    void SetUpgradeSuccess(std::string clip) { _upgradeSuccess = std::move(clip); }
    void SetRecompute(Recompute recompute) { _recompute = std::move(recompute); }

    // 0 until the record has loaded.
    float RefreshRateReduceRate() const { return _refreshRateReduceRate; }
    float MinionHealthBoostRate() const { return _minionHealthBoostRate; }
    float MinionDamageBoostRate() const { return _minionDamageBoostRate; }
    float PlayerHealthBoostRate() const { return _playerHealthBoostRate; }
    float PlayerDamageBoostRate() const { return _playerDamageBoostRate; }

    // The current rate of a kind; -1 with an error for a value outside the kinds.
    float GetUpgradeValue(UpgradeType upgrade) const;
    // The price of the next upgrade of a kind; -1 with an error outside the kinds.
    int GetUpgradeCost(UpgradeType upgrade) const;
    // The rate and the next price that a record's counts give, for screens
    // outside the game scene (the home's shop and farm); the manager's own
    // rates and prices are these. -1 for a value outside the kinds.
    static float RateOf(const UpgradeConfig& config, const General::Data::Save::UpgradeData& counts,
                        UpgradeType upgrade);
    static int CostOf(const General::Data::Save::UpgradeData& counts, UpgradeType upgrade);
    // The loaded record's counts; a fresh record's (all 0) when none has loaded.
    static const General::Data::Save::UpgradeData& SavedCounts();

    // Buys one upgrade if the player can pay; whether it did. Does not save
    // the record: the caller does.
    bool TryUpgrade(UpgradeType upgrade);

    // The volume of upgradeSuccess on the UI track.
    static constexpr float kSuccessVolume = 0.4f;

protected:
    void Start() override;

private:
    engine::Routine StartUp();
    // Every step of the Recompute seam, once.
    void RecomputeAll();
    // Applies one upgrade that has been paid for.
    void Upgrade(UpgradeType upgrade);

    void CalculateRefreshRateReduceRate();
    void CalculateMinionHealthBoostRate();
    void CalculateMinionDamageBoostRate();
    void CalculatePlayerHealthBoostRate();
    void CalculatePlayerDamageBoostRate();
    void CalculateUpgrade(UpgradeType upgrade);
    void CalculateAllUpgradeRates();

    UpgradeConfig _config;
    std::string _upgradeSuccess;
    Recompute _recompute;
    float _refreshRateReduceRate = 0;
    float _minionHealthBoostRate = 0;
    float _minionDamageBoostRate = 0;
    float _playerHealthBoostRate = 0;
    float _playerDamageBoostRate = 0;
};

} // namespace Clutchbound::Gameplay

template <>
struct Brindlecap::BCHelpers::Methods::EnumValues<Clutchbound::Gameplay::UpgradeManager::UpgradeType> {
    using UpgradeType = Clutchbound::Gameplay::UpgradeManager::UpgradeType;
    static constexpr std::array values{UpgradeType::RefreshRate, UpgradeType::MinionHealth,
                                       UpgradeType::MinionDamage, UpgradeType::PlayerHealth,
                                       UpgradeType::PlayerDamage};
};
