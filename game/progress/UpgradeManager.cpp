/*
 * Derives five cached rates from the purchase counts in the player's record and carries out
 * purchases against it. A rate is config ratio times count and stays as it was until its Calculate
 * method runs again, so SetConfig alone changes no rate. A purchase passes from TryUpgrade, which
 * takes the coins, to Upgrade, which raises a count, refreshes its rate and then runs the
 * recompute step that depends on it. Health and damage are each sold for allies and king together,
 * so two counts rise for one price.
 */
#include "game/progress/UpgradeManager.h"

#include "core/EnumHelper.h"
#include "core/Math.h"
#include "data/LocalDataManager.h"
#include "engine/audio/Haptics.h"
#include "engine/audio/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/services/Analytics.h"

namespace Clutchbound::Gameplay {

using Brindlecap::BCHelpers::Methods::EnumHelper;
using Brindlecap::BCHelpers::Methods::Math;
using Brindlecap::BCLocalDataManager::LocalDataManager;
using Brindlecap::BCLocalDataManager::UserData;
using Clutchbound::General::Data::Save::UpgradeData;

namespace {

// The upper bound is the last kind by number, so a kind added after PlayerDamage must replace it
// here. A cast can put any int in the enum: 5 or -1 is turned away.
bool Known(UpgradeManager::UpgradeType upgrade) {
    const int value = static_cast<int>(upgrade);
    return value >= 0 && value <= static_cast<int>(UpgradeManager::UpgradeType::PlayerDamage);
}

UserData* Record() {
    LocalDataManager* data = LocalDataManager::Instance();
    return data ? data->UserData() : nullptr;
}

// The counts of the record; a record read without any counts is given new
// ones, so that what is bought is kept.
UpgradeData* Counts() {
    UserData* record = Record();
    if (!record)
        return nullptr;
    if (!record->UpgradeData())
        record->SetUpgradeData(std::make_shared<UpgradeData>());
    return record->UpgradeData().get();
}

// Goes through Counts, so even a read gives a loaded record its missing counts object. Without a
// record an empty set is used, which makes each rate 0 and each price 1.
const UpgradeData& CountsOrNone() {
    static const UpgradeData none;
    const UpgradeData* counts = Counts();
    return counts ? *counts : none;
}

void Run(const std::function<void()>& step) {
    if (step)
        step();
}

} // namespace

void UpgradeManager::Start() {
    StartRoutine(StartUp());
}

engine::Routine UpgradeManager::StartUp() {
    co_await LocalDataManager::Wait();
    // Rates come first: the steps run below make the layers above take them, and would otherwise
    // hand on the initial 0.
    CalculateAllUpgradeRates();
    // Whatever read the rates before they were first computed (the king and
    // the groups, built before this manager in a scene entered with the
    // record already loaded) read 0 for each: they take the saved upgrades now.
    RecomputeAll();
}

void UpgradeManager::RecomputeAll() {
    // Pointers, because a braced list of the functions themselves would copy each one.
    for (const std::function<void()>* step :
         {&_recompute.RefreshCooldowns, &_recompute.AlliedMinionHealth, &_recompute.AlliedMinionDamage,
          &_recompute.PlayerHealth, &_recompute.PlayerDamage})
        Run(*step);
}

// Linear, not compounded: a ratio of 0.1 with 3 upgrades gives 0.3. Allies and king share the
// health and damage ratios, but each side multiplies its own count.
float UpgradeManager::RateOf(const UpgradeConfig& config, const UpgradeData& counts, UpgradeType upgrade) {
    switch (upgrade) {
    case UpgradeType::RefreshRate:
        return config.RefreshRateUpgradeRatio * counts.RefreshRateUpgradeAmount();
    case UpgradeType::MinionHealth:
        return config.HealthUpgradeRatio * counts.MinionHealthUpgradeAmount();
    case UpgradeType::MinionDamage:
        return config.DamageUpgradeRatio * counts.MinionDamageUpgradeAmount();
    case UpgradeType::PlayerHealth:
        return config.HealthUpgradeRatio * counts.PlayerHealthUpgradeAmount();
    case UpgradeType::PlayerDamage:
        return config.DamageUpgradeRatio * counts.PlayerDamageUpgradeAmount();
    }
    return -1;
}

// The price is one more than the count: 1 coin for the first upgrade, 4 once 3 are bought. Each
// pair of kinds has one price, read from the king's count; Upgrade raises both counts of a pair
// together, which keeps them in step.
int UpgradeManager::CostOf(const UpgradeData& counts, UpgradeType upgrade) {
    switch (upgrade) {
    case UpgradeType::RefreshRate:
        return Math::SaturatedAdd(counts.RefreshRateUpgradeAmount(), 1);
    case UpgradeType::MinionHealth:
    case UpgradeType::PlayerHealth:
        return Math::SaturatedAdd(counts.PlayerHealthUpgradeAmount(), 1);
    case UpgradeType::MinionDamage:
    case UpgradeType::PlayerDamage:
        return Math::SaturatedAdd(counts.PlayerDamageUpgradeAmount(), 1);
    }
    return -1;
}

void UpgradeManager::CalculateRefreshRateReduceRate() {
    _refreshRateReduceRate = RateOf(_config, CountsOrNone(), UpgradeType::RefreshRate);
}
void UpgradeManager::CalculateMinionHealthBoostRate() {
    _minionHealthBoostRate = RateOf(_config, CountsOrNone(), UpgradeType::MinionHealth);
}
void UpgradeManager::CalculateMinionDamageBoostRate() {
    _minionDamageBoostRate = RateOf(_config, CountsOrNone(), UpgradeType::MinionDamage);
}
void UpgradeManager::CalculatePlayerHealthBoostRate() {
    _playerHealthBoostRate = RateOf(_config, CountsOrNone(), UpgradeType::PlayerHealth);
}
void UpgradeManager::CalculatePlayerDamageBoostRate() {
    _playerDamageBoostRate = RateOf(_config, CountsOrNone(), UpgradeType::PlayerDamage);
}

void UpgradeManager::CalculateUpgrade(UpgradeType upgrade) {
    switch (upgrade) {
    case UpgradeType::RefreshRate:
        CalculateRefreshRateReduceRate();
        break;
    case UpgradeType::MinionHealth:
        CalculateMinionHealthBoostRate();
        break;
    case UpgradeType::MinionDamage:
        CalculateMinionDamageBoostRate();
        break;
    case UpgradeType::PlayerHealth:
        CalculatePlayerHealthBoostRate();
        break;
    case UpgradeType::PlayerDamage:
        CalculatePlayerDamageBoostRate();
        break;
    }
}

void UpgradeManager::CalculateAllUpgradeRates() {
    for (UpgradeType upgrade : EnumHelper::GetValues<UpgradeType>())
        CalculateUpgrade(upgrade);
}

// Reads the cached rate, so a count changed elsewhere shows only after the matching Calculate
// method has run.
float UpgradeManager::GetUpgradeValue(UpgradeType upgrade) const {
    switch (upgrade) {
    case UpgradeType::RefreshRate:
        return _refreshRateReduceRate;
    case UpgradeType::MinionHealth:
        return _minionHealthBoostRate;
    case UpgradeType::MinionDamage:
        return _minionDamageBoostRate;
    case UpgradeType::PlayerHealth:
        return _playerHealthBoostRate;
    case UpgradeType::PlayerDamage:
        return _playerDamageBoostRate;
    }
    engine::Log::Error("Upgrade type not found");
    return -1;
}

int UpgradeManager::GetUpgradeCost(UpgradeType upgrade) const {
    if (!Known(upgrade)) {
        engine::Log::Error("Upgrade type not found");
        return -1;
    }
    return CostOf(CountsOrNone(), upgrade);
}

bool UpgradeManager::TryUpgrade(UpgradeType upgrade) {
    // 1.
    const int cost = GetUpgradeCost(upgrade);
    UserData* record = Record();
    // 2. A kind outside the list has no price and is never bought.
    if (!Known(upgrade) || !record || !record->TrySpendCoins(cost)) {
        // Reached for an unknown kind, a missing record or a refused payment. The tests stand in
        // that order so that TrySpendCoins is not asked to spend the -1 of an unknown kind, nor
        // called on a null record.
        engine::Haptics::Play(engine::HapticPreset::Warning);
        return false;
    }
    // 3. The spend has already told the counter and the panel.
    Upgrade(upgrade);
    return true;
}

void UpgradeManager::Upgrade(UpgradeType upgrade) {
    // 1. Before any count changes: the price just paid.
    const int spend = GetUpgradeCost(upgrade);
    // Not null here: TryUpgrade has just spent from the record, and Counts creates the counts if
    // they are missing.
    UpgradeData& counts = *Counts();
    // 2.
    std::string name;
    int amount = 0;
    switch (upgrade) {
    case UpgradeType::RefreshRate:
        counts.SetRefreshRateUpgradeAmount(Math::SaturatedAdd(counts.RefreshRateUpgradeAmount(), 1));
        CalculateRefreshRateReduceRate();
        Run(_recompute.RefreshCooldowns);
        name = "upgrade_refresh_rate";
        amount = counts.RefreshRateUpgradeAmount();
        break;
    case UpgradeType::MinionHealth:
    case UpgradeType::PlayerHealth:
        // Either health kind raises both counts. The allies are finished before the king's count
        // moves, so during their step the king's rate is still the old one.
        counts.SetMinionHealthUpgradeAmount(Math::SaturatedAdd(counts.MinionHealthUpgradeAmount(), 1));
        CalculateMinionHealthBoostRate();
        Run(_recompute.AlliedMinionHealth);
        counts.SetPlayerHealthUpgradeAmount(Math::SaturatedAdd(counts.PlayerHealthUpgradeAmount(), 1));
        CalculatePlayerHealthBoostRate();
        Run(_recompute.PlayerHealth);
        name = "upgrade_health";
        amount = counts.MinionHealthUpgradeAmount();
        break;
    case UpgradeType::MinionDamage:
    case UpgradeType::PlayerDamage:
        counts.SetMinionDamageUpgradeAmount(Math::SaturatedAdd(counts.MinionDamageUpgradeAmount(), 1));
        CalculateMinionDamageBoostRate();
        Run(_recompute.AlliedMinionDamage);
        counts.SetPlayerDamageUpgradeAmount(Math::SaturatedAdd(counts.PlayerDamageUpgradeAmount(), 1));
        CalculatePlayerDamageBoostRate();
        Run(_recompute.PlayerDamage);
        name = "upgrade_damage";
        // With both damage counts at 2 and 10 coins, the price is 3: the event below reports
        // upgrade_amount 3, spend_coins 3 and coins_left 7, as the coins were taken before Upgrade
        // began.
        amount = counts.MinionDamageUpgradeAmount();
        break;
    }
    // 3.
    engine::Analytics::CustomEvent(
        name, {{"upgrade_amount", amount}, {"spend_coins", spend}, {"coins_left", Record()->Coins()}});
    // 4.
    if (!_upgradeSuccess.empty())
        engine::SoundManager::Play(_upgradeSuccess, kSuccessVolume, engine::SoundTrack::UI);
    engine::Haptics::Play(engine::HapticPreset::SoftImpact);
}

// Unlike CountsOrNone, this leaves the record untouched: missing counts read as 0 and no object is
// added. The result refers to the record's own counts, so a caller must not keep it longer than
// they live.
const General::Data::Save::UpgradeData& UpgradeManager::SavedCounts() {
    static const General::Data::Save::UpgradeData none;
    auto* data = Brindlecap::BCLocalDataManager::LocalDataManager::Instance();
    const auto* record = data ? data->UserData() : nullptr;
    return record && record->UpgradeData() ? *record->UpgradeData() : none;
}

} // namespace Clutchbound::Gameplay
