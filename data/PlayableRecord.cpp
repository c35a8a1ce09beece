/*
 * Moves out-of-range values of a record to playable ones and reports each move. MakePlayable
 * checks the loop, checkpoint, coins and upgrade counts in that order, so the fixes it returns
 * follow the same order. NotNegative does the shared test through a getter and a setter, while the
 * upper checkpoint bound and the coins take steps of their own. A record with nothing to move
 * stays unchanged and yields an empty list.
 */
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

// The five upgrade counts by their property names.
struct Count {
    const char* field;
    int (UpgradeData::*get)() const;
    void (UpgradeData::*set)(int);
};
// MakePlayable reaches the counts only through this table, so a count without a row here would go
// unchecked.
constexpr Count kCounts[] = {
    {"RefreshRateUpgradeAmount", &UpgradeData::RefreshRateUpgradeAmount,
     &UpgradeData::SetRefreshRateUpgradeAmount},
    {"MinionHealthUpgradeAmount", &UpgradeData::MinionHealthUpgradeAmount,
     &UpgradeData::SetMinionHealthUpgradeAmount},
    {"MinionDamageUpgradeAmount", &UpgradeData::MinionDamageUpgradeAmount,
     &UpgradeData::SetMinionDamageUpgradeAmount},
    {"PlayerHealthUpgradeAmount", &UpgradeData::PlayerHealthUpgradeAmount,
     &UpgradeData::SetPlayerHealthUpgradeAmount},
    {"PlayerDamageUpgradeAmount", &UpgradeData::PlayerDamageUpgradeAmount,
     &UpgradeData::SetPlayerDamageUpgradeAmount},
};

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
    // Runs after the negative test, so a stored -1 is already 0 here and gets one fix, not two.
    // With WaveCount 5 and LastCheckPoint 3, a 7 becomes 3 and a 4 stays.
    if (bounds.WaveCount > 0 && record.CheckPointIndex() >= bounds.WaveCount) {
        fixes.push_back({"CheckPointIndex", record.CheckPointIndex(), bounds.LastCheckPoint});
        record.SetCheckPointIndex(bounds.LastCheckPoint);
    }
    if (record.Coins() < 0) {
        fixes.push_back({"Coins", record.Coins(), 0});
        // Coins change only by gains and spends: the record is remade without the debt.
        record = UserData::FromFields(record.Version(), record.IsFirstPlay(), record.LoopCount(),
                                      record.CheckPointIndex(), 0, record.UpgradeData());
    }
    // Writes go through the shared pointer, so clones sharing these counts change too. A null
    // pointer skips the loop.
    if (UpgradeData* counts = record.UpgradeData().get())
        for (const Count& count : kCounts)
            NotNegative(
                fixes, count.field, [&] { return (counts->*count.get)(); },
                [&](int v) { (counts->*count.set)(v); });
    return fixes;
}

} // namespace Brindlecap::BCLocalDataManager
