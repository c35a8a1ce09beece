/*
 * Turns the numbers of a play into the texts of the table. OnEnable hands the recorder's play to
 * Show, which uses the Row values as array indices and asks Value for each text, skipping a row
 * that has no text set. Label and Value use no table state, so they can be called without one. A
 * new row needs a case in both and a place before RowCount, which sizes the array and ends the
 * loop.
 */
#include "game/ui/PlayStatsTable.h"

#include "game/flow/PlayRecorder.h"

namespace Clutchbound::Gameplay {

const char* PlayStatsTable::Label(Row row) {
    switch (row) {
    case BestWave:
        return "Wave reached";
    case WavesCleared:
        return "Waves cleared";
    case Allies:
        return "Allies summoned";
    case AlliesByKind:
        return "";
    case Enemies:
        return "Enemies defeated";
    case Coins:
        return "Coins earned";
    case Upgrades:
        return "Upgrades bought";
    case Nests:
        return "Nests completed";
    case BestCombo:
        return "Best combo";
    case TimePlayed:
        return "Time played";
    // Listed so that the switch names every enumerator without a default, which lets a compiler
    // warn when a new row has no case.
    case RowCount:
        break;
    }
    return "";
}

// Two passes over the counts: the three known kinds in fixed order, then the rest in the map's own
// order. With strong 1, normal 0 and weak 3 the text is "weak 3 · strong 1".
std::string AlliesByKindText(const PlayNumbers& play) {
    std::string text;
    auto add = [&text](const std::string& kind, int count) {
        // Checked before the separator is added, so a skipped kind leaves no stray dot.
        if (count <= 0)
            return;
        text += (text.empty() ? "" : " \u00b7 ") + kind + " " + std::to_string(count);
    };
    static const char* kKinds[] = {"weak", "normal", "strong"};
    for (const char* kind : kKinds)
        if (auto it = play.AlliesSummoned.find(kind); it != play.AlliesSummoned.end())
            add(kind, it->second);
    // The known kinds are left out here, or they would be listed twice.
    for (const auto& [kind, count] : play.AlliesSummoned)
        if (kind != "weak" && kind != "normal" && kind != "strong")
            add(kind, count);
    return text.empty() ? "none" : text;
}

std::string PlayStatsTable::Value(Row row, const PlayNumbers& p) {
    switch (row) {
    case BestWave:
        return std::to_string(p.BestWave);
    case WavesCleared:
        return std::to_string(p.WavesCleared);
    case Allies:
        return std::to_string(p.Allies());
    case AlliesByKind:
        return AlliesByKindText(p);
    case Enemies:
        return std::to_string(p.EnemiesDefeated);
    case Coins:
        return std::to_string(p.CoinsEarned);
    case Upgrades:
        return std::to_string(p.UpgradesBought);
    case Nests:
        return std::to_string(p.NestsCompleted);
    case BestCombo:
        return std::to_string(p.BestCombo);
    case TimePlayed:
        return PlayTime(p.SecondsPlayed);
    case RowCount:
        break;
    }
    return "";
}

void PlayStatsTable::Show(const PlayNumbers& play, bool newBestWave) {
    for (int row = 0; row < RowCount; ++row)
        if (engine::Text* text = _values[row].Get())
            text->SetText(Value(static_cast<Row>(row), play));
    if (engine::GameObject* mark = _newBest.Get())
        mark->SetActive(newBestWave);
}

void PlayStatsTable::OnEnable() {
    // Without a recorder the texts and the mark stay as they were.
    if (PlayRecorder* record = PlayRecorder::Instance())
        Show(record->Play(), record->IsNewBestWave());
}

} // namespace Clutchbound::Gameplay
