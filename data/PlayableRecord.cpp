#include "data/PlayableRecord.h"

namespace Brindlecap::BCLocalDataManager {

namespace {

using Clutchbound::General::Data::Save::UpgradeData;

// Moves a negative value to 0 through the record's own setter.
template <class Get, class Set>
void NotNegative(std::vector<RecordFix>& fixes, const char* field, Get get, Set set) {
    const int stored = get();
    if (stored >= 0)
        return;
    set(0);
    fixes.push_back({field, stored, 0});
}

} // namespace

std::string RecordFix::Line() const {
    return "The save record's " + Field + " " + std::to_string(Stored) +
           " is out of range; it is played as " + std::to_string(Played);
}

std::vector<RecordFix> MakePlayable(UserData& record, const PlayableBounds& bounds) {
    std::vector<RecordFix> fixes;
    NotNegative(
        fixes, "LoopCount", [&] { return record.LoopCount(); }, [&](int v) { record.SetLoopCount(v); });
    NotNegative(
        fixes, "CheckPointIndex", [&] { return record.CheckPointIndex(); },
        [&](int v) { record.SetCheckPointIndex(v); });
    if (bounds.WaveCount > 0 && record.CheckPointIndex() >= bounds.WaveCount) {
        fixes.push_back({"CheckPointIndex", record.CheckPointIndex(), bounds.LastCheckPoint});
        record.SetCheckPointIndex(bounds.LastCheckPoint);
    }
    if (record.Coins() < 0) {
        fixes.push_back({"Coins", record.Coins(), 0});
        // The record has no setter for coins: a spend of the debt brings it to 0.
        record = UserData::FromFields(record.Version(), record.IsFirstPlay(), record.LoopCount(),
                                      record.CheckPointIndex(), 0, record.UpgradeData());
    }
    if (UpgradeData* counts = record.UpgradeData().get()) {
        NotNegative(
            fixes, "RefreshRateUpgradeAmount", [&] { return counts->RefreshRateUpgradeAmount(); },
            [&](int v) { counts->SetRefreshRateUpgradeAmount(v); });
        NotNegative(
            fixes, "MinionHealthUpgradeAmount", [&] { return counts->MinionHealthUpgradeAmount(); },
            [&](int v) { counts->SetMinionHealthUpgradeAmount(v); });
        NotNegative(
            fixes, "MinionDamageUpgradeAmount", [&] { return counts->MinionDamageUpgradeAmount(); },
            [&](int v) { counts->SetMinionDamageUpgradeAmount(v); });
        NotNegative(
            fixes, "PlayerHealthUpgradeAmount", [&] { return counts->PlayerHealthUpgradeAmount(); },
            [&](int v) { counts->SetPlayerHealthUpgradeAmount(v); });
        NotNegative(
            fixes, "PlayerDamageUpgradeAmount", [&] { return counts->PlayerDamageUpgradeAmount(); },
            [&](int v) { counts->SetPlayerDamageUpgradeAmount(v); });
    }
    return fixes;
}

} // namespace Brindlecap::BCLocalDataManager
